/*
 * Runs script dialogs as native windows: it creates them, fills them with elements, and turns
 * window messages into named script events. Messages first pass TranslateDialogMessage, which
 * handles hooks, design mode, shortcuts and focus keys; what remains reaches the dialog's
 * HandleMessage, which calls or posts into the dialogs layer. Win32Dialogs owns the dialogs in
 * live_ and moves a destroyed one to dead_ until the next dialog is created. An element is a
 * window handle to callers; behaviour specific to its kind comes from its factory row or from
 * testing the control's class. Menu ids, shortcuts and states share one index into the dialog's
 * menuItems.
 */
#include "win32/Win32Dialogs.h"

#include <algorithm>

#include "controls/Button.h"
#include "controls/Calendar.h"
#include "controls/ImageLists.h"
#include "controls/ListView.h"
#include "controls/Lists.h"
#include "controls/RadioGroup.h"
#include "controls/Tab.h"
#include "controls/Text.h"
#include "controls/DialogKeys.h"
#include "win32/Win32DialogExtras.h"
#include "dialogs/DialogList.h"
#include "dialogs/Elements.h"
#include "language/DialogInput.h"
#include "language/Events.h"
#include "language/Lookups.h"
#include "language/Runtime.h"
#include "win32/Win32DialogLists.h"
#include "win32/Win32Images.h"

namespace taluma {
namespace {

constexpr const char* kDialogClass = "TTLMDialog";

HWND HwndOf(ElementHandle e) { return reinterpret_cast<HWND>(e); }
// Gives null when the window's object is of another class, so callers find out an element's kind
// simply by trying the cast.
template <typename T>
T* As(ElementHandle e) {
  return dynamic_cast<T*>(win::Window::FromHandle(HwndOf(e)));
}

}  // namespace

namespace {

// The application's message hook: every message the script's thread takes, before dispatch.
bool AppMessage(const MSG& msg) {
  // With no dialog open no event is raised here and the button states stay as they were.
  if (!taluma::TheRuntime().dialogOpen) return false;
  DialogInput& in = TheRuntime().dialogInput;
  switch (msg.message) {
    // The buttons held down, for @MOUSEDOWN; never taken.
    case WM_LBUTTONDOWN: in.leftDown = true; return false;
    case WM_LBUTTONUP: in.leftDown = false; return false;
    case WM_RBUTTONDOWN: in.rightDown = true; return false;
    case WM_RBUTTONUP: in.rightDown = false; return false;
    case WM_MBUTTONDOWN: in.middleDown = true; return false;
    case WM_MBUTTONUP: in.middleDown = false; return false;
    case WM_DROPFILES: {
      auto drop = reinterpret_cast<HDROP>(msg.wParam);
      std::vector<std::string> files;
      // The index 0xFFFFFFFF asks for the number of files instead of a name.
      const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
      for (UINT i = 0; i < count; ++i) {
        // Asked for its length first: a dropped name may be longer than MAX_PATH.
        std::string path(DragQueryFileA(drop, i, nullptr, 0), '\0');
        // The size passed counts the terminator: a name of 10 characters needs 11, and the
        // string's own closing null takes the last one.
        DragQueryFileA(drop, i, path.data(), static_cast<UINT>(path.size() + 1));
        files.push_back(std::move(path));
      }
      // Read at once and released: nothing is left for the shut-down to free.
      DragFinish(drop);
      dialogs::FilesDropped(std::move(files));
      return true;
    }
    case WM_HOTKEY: return HotKeyPressed(static_cast<int>(msg.wParam));
    default: {
      bool handled = false;
      // Taken only when an event exists for the message and its handler also marked it as handled;
      // otherwise the message goes on its normal way.
      return dialogs::MessageEvent(msg.message, static_cast<std::intptr_t>(msg.wParam),
                                   static_cast<std::intptr_t>(msg.lParam), handled) &&
             handled;
    }
  }
}

}  // namespace

// True means the message has been dealt with and must not be dispatched again. The order matters:
// script hooks come before design mode, menu shortcuts before the focused control's keys, and the
// system's dialog handling comes last with whatever key is left.
bool TranslateDialogMessage(MSG& msg) {
  if (AppMessage(msg)) return true;
  if (DesignModeMessage(msg)) return true;
  // Messages outside the keyboard range end here; mouse input is only noted, so it still reaches
  // its window.
  if (!msg.hwnd || msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) {
    controls::NoteMouseMessage(msg);
    return false;
  }
  HWND root = GetAncestor(msg.hwnd, GA_ROOT);
  // Only our dialogs: other windows of the program (message boxes) run their own loops.
  auto* dialog = root ? dynamic_cast<TTLMDialog*>(win::Window::FromHandle(root)) : nullptr;
  if (!dialog) return false;
  if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)
    if (const UINT id = dialog->ShortcutCommand(msg.wParam)) {
      // The 1 in the high word marks a shortcut, as the system does for accelerators, and the zero
      // lParam sends it down the menu branch of HandleMessage. Posting lets the key handling
      // finish before the script's menu event starts.
      if (id != TTLMDialog::kNoCommand) PostMessageA(root, WM_COMMAND, MAKEWPARAM(id, 1), 0);
      return true;
    }
  // F1 with a HELP button: its event on the release, the press taken too (it would ask for help).
  if (msg.wParam == VK_F1 && dialog->helpKey && (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP)) {
    if (msg.message == WM_KEYUP) dialogs::PostDialogEvent(reinterpret_cast<DialogWindow>(root), "HELPBUTTON");
    return true;
  }
  if (controls::TranslateDialogKey(msg)) return true;
  // Tab and Shift+Tab move the focus here: the system's dialog handling of the key would also
  // restyle the push buttons after a dialog's default button id, which this window has none of,
  // and leave no button looking like the default one (the buttons themselves keep that look right).
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_TAB &&
      !(SendMessageA(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg)) &
        (DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE))) {
    // The search starts at the focused control and goes backwards while Shift is held.
    if (HWND next = GetNextDlgTabItem(root, GetFocus(), GetKeyState(VK_SHIFT) < 0)) {
      SetFocus(next);
      // A control that reports an edit selection gets all its text selected, as in system dialogs,
      // so typing replaces the old contents.
      if (SendMessageA(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageA(next, EM_SETSEL, 0, -1);
    }
    // Tab is taken even when there is no other stop to move to, so the system's handling does not
    // see it.
    return true;
  }
  return IsDialogMessageA(root, &msg) != FALSE;
}

// Packs the key and the held modifiers into one 16-bit value and looks for it among the menu
// items. Ctrl+S becomes 0x53 | 0x4000 = 0x4053. The result is the menu id, kNoCommand for a
// disabled item, or 0 when nothing matches; with duplicates the first item added wins.
UINT TTLMDialog::ShortcutCommand(WPARAM vk) const {
  // A modifier pressed alone is not a shortcut; it only counts as a bit added to another key.
  if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) return 0;
  std::uint16_t pressed = static_cast<std::uint16_t>(vk & 0xFF);
  if (GetKeyState(VK_SHIFT) < 0) pressed |= 0x2000;
  if (GetKeyState(VK_CONTROL) < 0) pressed |= 0x4000;
  if (GetKeyState(VK_MENU) < 0) pressed |= 0x8000;
  for (std::size_t i = 0; i < menuItems.size(); ++i)
    if (menuItems[i].shortcut != 0 && menuItems[i].shortcut == pressed)
      // The key is taken either way; a disabled item does nothing.
      return dialogs::MenuStateOf(menuItems[i].caption).disabled ? kNoCommand : kFirstMenuId + static_cast<UINT>(i);
  return 0;
}

// Builds the window from the script's frame: styles first, then the outer size, then the window
// itself, and last the parts that need its handle. Returns false when the class or the window
// cannot be made.
bool TTLMDialog::Create(const DialogFrame& f) {
  const char* cls = f.className.empty() ? kDialogClass : f.className.c_str();
  if (!win::RegisterWindowClass({cls, CS_HREDRAW | CS_VREDRAW, nullptr, GetSysColorBrush(COLOR_BTNFACE)}))
    return false;
  // Leaving the children out of the dialog's own painting keeps a background erase from wiping
  // over them.
  DWORD style = WS_POPUP | WS_CLIPCHILDREN;
  DWORD ex = WS_EX_CONTROLPARENT | WS_EX_DLGMODALFRAME;
  if (!f.noTitle) {
    style |= WS_CAPTION;
    if (!f.noSys) style |= WS_SYSMENU;
    // A small caption has neither a minimise nor a maximise button, even on a resizable dialog.
    if (!f.noMin && !f.smallCap) style |= WS_MINIMIZEBOX;
    if (f.resizable) style |= WS_THICKFRAME | (f.smallCap ? 0 : WS_MAXIMIZEBOX);
    if (f.smallCap) ex |= WS_EX_TOOLWINDOW;
  }
  if (f.onTop) ex |= WS_EX_TOPMOST;
  // The script gives the client size, so the frame is added around it. With a 3 pixel border and a
  // 19 pixel caption, 300 by 200 becomes a rectangle from (-3, -22) to (303, 203), a window of 306
  // by 225.
  RECT r{0, 0, f.width, f.height};
  AdjustWindowRectEx(&r, style, FALSE, ex);
  int w = r.right - r.left, h = r.bottom - r.top, left = f.left, top = f.top;
  if (f.centred) {
    // Centring replaces the given position and uses the primary screen and the outer size: 306
    // pixels on a 1920 pixel screen start at 807.
    left = (GetSystemMetrics(SM_CXSCREEN) - w) / 2;
    top = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
  }
  if (!CreateOwn(cls, reinterpret_cast<HWND>(f.owner), style, ex, {left, top, w, h}, f.title)) return false;
  // The window only borrows icons set with WM_SETICON, so the dialog keeps both in members for as
  // long as the window may draw them.
  programIcon = ProgramIcon();
  smallIcon = ProgramIcon(GetSystemMetrics(SM_CXSMICON));
  SendMessageA(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(programIcon.Get()));
  SendMessageA(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon.Get()));
  click = f.click;
  dragDrop = f.dragDrop;
  resizeEvents = f.resizable;
  shaped = f.shaped;
  design = f.design;
  // Two flags on purpose: magnet records that the window is registered with the task bar and has
  // to be removed again, while magnetActive is the switch SetSnap turns. A design dialog gets
  // neither.
  magnet = magnetActive = f.snap && !f.design;
  if (magnet) {
    // Registering as an application bar makes the shell send kTaskBarChanged when the task bar
    // moves or changes size, so the dialog can snap to the new work area.
    APPBARDATA bar{};
    bar.cbSize = sizeof bar;
    bar.hWnd = Handle();
    bar.uCallbackMessage = kTaskBarChanged;
    SHAppBarMessage(ABM_NEW, &bar);
  }
  paintEvents = f.paint;
  // The starting size is remembered so that WM_SIZE can tell a real change from a repeated report.
  clientSize = {f.width, f.height};
  // A colour outside 0 to 0xFFFFFF means none was given; the brush of the window class then stays
  // in use.
  if (f.colour >= 0 && f.colour <= 0xFFFFFF) {
    background.Reset(CreateSolidBrush(static_cast<COLORREF>(f.colour)));
    win::SetBackgroundBrush(Handle(), background.Get());
  }
  return true;
}

// Check marks and enabled states come from the script's registry key each time a menu opens.
void TTLMDialog::ShowMenuStates(HMENU menu) {
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    const UINT id = GetMenuItemID(menu, i);
    // The unsigned arithmetic filters foreign entries: a submenu reports 0xFFFFFFFF, which is far
    // beyond the item count after the subtraction, and a separator's id of 0 lies below the first
    // menu id.
    if (id < kFirstMenuId || id - kFirstMenuId >= menuItems.size()) continue;
    const dialogs::MenuItemState state = dialogs::MenuStateOf(menuItems[id - kFirstMenuId].caption);
    CheckMenuItem(menu, id, static_cast<UINT>(MF_BYCOMMAND | (state.checked ? MF_CHECKED : MF_UNCHECKED)));
    EnableMenuItem(menu, id, static_cast<UINT>(MF_BYCOMMAND | (state.disabled ? MF_GRAYED : MF_ENABLED)));
  }
}

// Turns the dialog's window messages into script events. A branch that returns has settled the
// message; one that breaks still lets the base class do its share, such as reflecting control
// notifications or the default painting.
LRESULT TTLMDialog::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  const auto self = reinterpret_cast<DialogWindow>(Handle());
  switch (msg) {
    case WM_CLOSE:
      // The script's side decides what closing means. Returning 0 in all three cases keeps the
      // default handling from destroying the window on its own.
      switch (dialogs::CloseQuery(self)) {
        case dialogs::CloseAction::Keep: break;
        case dialogs::CloseAction::Hide: ShowWindow(Handle(), SW_HIDE); break;
        case dialogs::CloseAction::Free: {
          const int i = dialogs::IndexOf(self);
          // A dialog that is no longer in the dialogs list gives a negative index and is left
          // alone. Freeing it from here is why DestroyDialogWindow has to keep the object alive.
          if (i >= 0) dialogs::FreeDialog(i);
          break;
        }
      }
      return 0;
    case WM_COMMAND:
      if (lp != 0) break;  // a control's: reflected to it
      // Menu items and their shortcuts; the ids below are the system's (IDOK from Enter).
      if (LOWORD(wp) >= kFirstMenuId && LOWORD(wp) - kFirstMenuId < menuItems.size()) {
        // The id minus kFirstMenuId is the index AddMenu gave the item, and the event is raised
        // under its caption.
        dialogs::MenuChosen(self, menuItems[LOWORD(wp) - kFirstMenuId].caption);
        return 0;
      }
      break;
    case WM_INITMENUPOPUP: ShowMenuStates(reinterpret_cast<HMENU>(wp)); return 0;
    // Answering FALSE asks Windows not to end the session.
    case WM_QUERYENDSESSION: return dialogs::QueryEndSession() ? TRUE : FALSE;
    case WM_ENDSESSION:
      // The session really ends: the script stops where it waits and the runtime shuts down.
      if (wp) TheRuntime().stop = true;
      return 0;
    case WM_TIMECHANGE: SystemTimeChanged(); break;
    case WM_SHOWWINDOW:
      // File drops are accepted and the region is worked out when the dialog is shown, by which
      // time its elements can be in place.
      if (wp && dragDrop) DragAcceptFiles(Handle(), TRUE);
      if (wp && shaped) UpdateShapedRegion(*this);
      break;
    case WM_EXITSIZEMOVE:
    case kTaskBarChanged:
      // Runs when the user lets go after moving or sizing, and when the task bar changes, not
      // during the drag itself.
      if (magnet && magnetActive) SnapToScreenEdges(Handle());
      break;
    case WM_DESTROY:
      // The registration is undone here because the window handle is still valid during
      // WM_DESTROY. The test is on magnet, not magnetActive, so a dialog with snapping switched
      // off is removed as well.
      if (magnet) {
        APPBARDATA bar{};
        bar.cbSize = sizeof bar;
        bar.hWnd = Handle();
        SHAppBarMessage(ABM_REMOVE, &bar);
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      if (click || design)
        dialogs::ElementPressed(self, "CLICK", msg == WM_LBUTTONDOWN ? 0 : msg == WM_RBUTTONDOWN ? 1 : 2,
                                static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp)), false);
      break;
    case WM_SIZE: {
      const SIZE now{LOWORD(lp), HIWORD(lp)};
      // Minimising would report an empty client area; skipping it keeps the last real size, so
      // restoring to that same size raises no RESIZE either.
      if (wp == SIZE_MINIMIZED || (now.cx == clientSize.cx && now.cy == clientSize.cy)) break;
      clientSize = now;
      // The elements that fill the dialog are sized first, then the factory rows adjust theirs, so
      // that the region and the RESIZE event see the new layout.
      for (HWND g : fitToDialog) SetWindowPos(g, nullptr, 0, 0, now.cx, now.cy, SWP_NOZORDER | SWP_NOACTIVATE);
      for (Made& m : elements)
        if (m.factory->dialogResized) m.factory->dialogResized(*m.control);
      if (shaped && IsWindowVisible(Handle())) UpdateShapedRegion(*this);
      if (resizeEvents && IsWindowVisible(Handle())) dialogs::PostDialogEvent(self, "RESIZE");
      break;
    }
    case WM_PAINT:
      // The event is only posted: the script draws later, outside this paint message, and the base
      // class still validates the window.
      if (paintEvents) dialogs::PostDialogEvent(self, "PAINT");
      break;
    case WM_SETCURSOR:
      // The application-wide cursor wins over an element's own. Returning TRUE ends the search for
      // a cursor, or the window class would set its own again.
      if (HCURSOR all = nullptr; ApplicationCursor(all)) {
        SetCursor(all);
        return TRUE;
      }
      // For WM_SETCURSOR the wParam is the window under the pointer, which is compared with the
      // elements that were given a cursor slot.
      for (const auto& [control, slot] : cursors)
        if (reinterpret_cast<HWND>(wp) == control) {
          SetCursor(CursorOfSlot(slot));
          return TRUE;
        }
      break;
    case WM_ERASEBKGND:
      if (background) {
        RECT r;
        GetClientRect(Handle(), &r);
        FillRect(reinterpret_cast<HDC>(wp), &r, background.Get());
        // A non-zero answer tells Windows that the background is already erased.
        return 1;
      }
      break;
    default: break;
  }
  return Window::HandleMessage(msg, wp, lp);
}

// Measured on the screen's own device context; an unusable answer falls back to 96, the resolution
// at which nothing is scaled.
int Win32Dialogs::PixelsPerInch() {
  HDC dc = GetDC(nullptr);
  const int ppi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  return ppi > 0 ? ppi : 96;
}

namespace {
// A font's width (that of the 52 letters, from which dialog units take the average character width)
// and its height.
SIZE FontUnits(HFONT font) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  SIZE letters{};
  GetTextExtentPoint32A(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters);
  // The previous font goes back before the context is released, because a font must not stay
  // selected in a context that is given up.
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return {letters.cx, tm.tmHeight};
}
}  // namespace

// Gives the dialog font's width and height twice: as shown now and as it would be at 96 pixels per
// inch. The layout can take its scale from each pair.
FontScale Win32Dialogs::DialogFontScale() {
  // Measured once: the dialog font is the system's message font, made once for the program.
  static const FontScale scale = [this] {
    const int ppi = PixelsPerInch();
    LOGFONTA lf{};
    GetObjectA(win::DefaultGuiFont(), sizeof lf, &lf);
    const SIZE now = FontUnits(win::DefaultGuiFont());
    if (ppi == 96) return FontScale{now.cx, now.cx, now.cy, now.cy};
    // A height of -18 at 144 pixels per inch becomes -12 at 96. The sign, which selects character
    // height rather than cell height, survives the division.
    lf.lfHeight = MulDiv(lf.lfHeight, 96, ppi);
    lf.lfWidth = MulDiv(lf.lfWidth, 96, ppi);
    win::UniqueFont at96(CreateFontIndirectA(&lf));
    // When the smaller font cannot be made or measured, the current measure stands in for it, so
    // both halves of a pair are equal.
    const SIZE then = at96 ? FontUnits(at96.Get()) : now;
    return FontScale{now.cx, then.cx > 0 ? then.cx : now.cx, now.cy, then.cy > 0 ? then.cy : now.cy};
  }();
  return scale;
}

// Looks through live_ only, so the handle of a freed dialog gives null. The methods that take a
// dialog window rely on this and then do nothing or return an empty result.
TTLMDialog* Win32Dialogs::Find(DialogWindow w) {
  for (auto& d : live_)
    if (reinterpret_cast<DialogWindow>(d->Handle()) == w) return d.get();
  return nullptr;
}

DialogWindow Win32Dialogs::CreateDialogWindow(const DialogFrame& frame) {
  dead_.clear();  // the script runs again: no message of a freed dialog is on the stack
  // The first dialog starts the visual styles when the program carries their manifest.
  if (live_.empty()) controls::SetThemesActive(controls::VisualStylesAvailable());
  // The dialog joins live_ only once its window exists; until then a failure simply drops the
  // object and returns 0.
  auto d = std::make_unique<TTLMDialog>();
  if (!d->Create(frame)) return 0;
  const auto w = reinterpret_cast<DialogWindow>(d->Handle());
  if (!frame.ddeTopic.empty()) {
    d->dde = std::make_unique<DdeServer>();
    // A DDE server that does not start is dropped, and the dialog goes on without one.
    if (!d->dde->Start(w, frame.ddeTopic)) d->dde.reset();
  }
  live_.push_back(std::move(d));
  return w;
}

// Destroys the window but not yet its object. A free may come from inside the dialog's own
// HandleMessage, for example on WM_CLOSE, and that call still has to return through the object; so
// it is parked in dead_ until CreateDialogWindow runs next.
void Win32Dialogs::DestroyDialogWindow(DialogWindow w) {
  const auto it = std::find_if(live_.begin(), live_.end(),
                               [&](const auto& d) { return reinterpret_cast<DialogWindow>(d->Handle()) == w; });
  if (it == live_.end()) return;
  (*it)->dde.reset();  // its clients are cut off with the window
  (*it)->Destroy();
  dead_.push_back(std::move(*it));
  live_.erase(it);
}

void Win32Dialogs::ShowDialog(DialogWindow w) {
  if (TTLMDialog* d = Find(w)) {
    ShowWindow(d->Handle(), SW_SHOW);
    SetForegroundWindow(d->Handle());
  }
}

// Puts the dialog's single design handle on an element. The handle is made at first use and stored
// only after its window was created, so a failed attempt is repeated on the next call.
void Win32Dialogs::AttachHandle(DialogWindow w, ElementHandle e) {
  TTLMDialog* d = Find(w);
  if (!d) return;
  if (!d->designHandle) {
    auto h = std::make_unique<controls::TTLMHandle>();
    // The callbacks hold a plain pointer to the handle. That holds because the handle owns them,
    // so they cannot outlive it.
    if (!h->Create(d->Handle())) return;
    // Moved or sized with the mouse, or nudged with an arrow key: the element changed.
    h->OnMouseUp = [w, raw = h.get()](int, int, int) {
      if (raw->Child()) dialogs::PostDialogEvent(w, dialogs::ElementNameOf(w, reinterpret_cast<ElementHandle>(raw->Child())) + "CHANGE");
    };
    h->OnKeyUp = [w, raw = h.get()](WPARAM key) {
      // The codes of the four arrow keys are consecutive, from VK_LEFT to VK_DOWN, so one range
      // test covers them.
      if (raw->Child() && key >= VK_LEFT && key <= VK_DOWN)
        dialogs::PostDialogEvent(w, dialogs::ElementNameOf(w, reinterpret_cast<ElementHandle>(raw->Child())) + "CHANGE");
    };
    d->designHandle = std::move(h);
  }
  d->designHandle->AttachTo(HwndOf(e));
}

void Win32Dialogs::DetachHandle(DialogWindow w) {
  TTLMDialog* d = Find(w);
  if (d && d->designHandle) d->designHandle->Detach();
}

void Win32Dialogs::SetAppCursor(int slot, const std::string& file) { SetApplicationCursor(slot, file); }

// Has an effect only on a dialog created with snapping, since HandleMessage asks for both flags.
// The window is not moved by this call; the next move or task bar change does that.
void Win32Dialogs::SetSnap(DialogWindow w, bool on) {
  if (TTLMDialog* d = Find(w)) d->magnetActive = on;
}

void Win32Dialogs::HideDialog(DialogWindow w) {
  if (TTLMDialog* d = Find(w)) ShowWindow(d->Handle(), SW_HIDE);
}

// Sent, not posted: the close decision in HandleMessage has been carried out when this returns.
void Win32Dialogs::RequestClose(DialogWindow w) {
  if (TTLMDialog* d = Find(w)) SendMessageA(d->Handle(), WM_CLOSE, 0, 0);
}

void Win32Dialogs::SetCaption(DialogWindow w, const std::string& text) {
  if (TTLMDialog* d = Find(w)) d->SetText(text);
}

std::string Win32Dialogs::Caption(DialogWindow w) {
  TTLMDialog* d = Find(w);
  return d ? d->Text() : std::string();
}

// Goes through the elements in the order of their creation and takes the first tab stop that is
// both enabled and visible. With none, the focus stays where it is.
void Win32Dialogs::FocusFirst(DialogWindow w) {
  TTLMDialog* d = Find(w);
  if (!d) return;
  for (const auto& e : d->elements) {
    HWND h = e.control->Handle();
    if ((GetWindowLongA(h, GWL_STYLE) & WS_TABSTOP) && IsWindowEnabled(h) && IsWindowVisible(h)) {
      SetFocus(h);
      return;
    }
  }
}

namespace {

// What every kind's control gets once made: the clicks its row does not wire itself, and MOUSEOVER.
void WireClicks(controls::TTLMControl& made, Clicks clicks, DialogWindow w, const ElementSpec& s) {
  const std::string& name = s.name;
  const bool click = (s.flags & kElemClick) != 0, design = (s.flags & kElemDesign) != 0;
  switch (clicks) {
    case Clicks::Own: break;
    case Clicks::Button:
      if (design) made.OnClick = [w, name] { dialogs::ControlClicked(w, name + "CLICK"); };  // selects, presses nothing
      break;
    case Clicks::Press:
      if (click && !design) {
        // The mouse press, with the button and the point.
        made.OnMouseDown = [w, name](int button, int x, int y) {
          dialogs::ElementPressed(w, name + "CLICK", button, x, y, false);
        };
        break;
      }
      [[fallthrough]];
    case Clicks::OnClick:
      // The extra argument tells whether the right button is down at the moment of the click.
      if (click) made.OnClick = [w, name] { dialogs::ControlClicked(w, name + "CLICK", GetKeyState(VK_RBUTTON) < 0); };
      break;
  }
  if (s.flags & kElemMouseOver) {
    made.OnMouseEnter = [w, name] { dialogs::PostDialogEvent(w, name + "ENTER", false); };
    made.OnMouseLeave = [w, name] { dialogs::PostDialogEvent(w, name + "LEAVE", false); };
  }
}

}  // namespace

// Makes an element through its kind's factory row, then applies font, stacking, style and events
// in that order. The dialog font goes on before ApplyElementStyle so that a named style can
// replace it. Returns 0 for an unknown dialog or kind, or when the control cannot be made.
ElementHandle Win32Dialogs::CreateElement(DialogWindow w, const ElementSpec& s) {
  TTLMDialog* d = Find(w);
  const ElementFactory* f = FactoryOf(s.kind);
  if (!d || !f) return 0;
  HWND parent = s.parent ? HwndOf(s.parent) : d->Handle();
  MadeControl made = f->make({*d, w, s, parent, {s.left, s.top, s.width, s.height}});
  if (!made) return 0;
  if (f->dialogFont) made->SetFont(win::DefaultGuiFont());
  // Overlapping elements paint in their stacking order, each only where none lies above it.
  HWND h = made->Handle();
  // Only a control whose maker left the id at 0 gets a number. The numbering stops at 0xFFFF
  // because WM_COMMAND carries the id in 16 bits.
  if (GetWindowLongPtrA(h, GWLP_ID) == 0 && d->nextElementId <= 0xFFFF) SetWindowLongPtrA(h, GWLP_ID, d->nextElementId++);
  SetWindowLongPtrA(h, GWL_STYLE, GetWindowLongPtrA(h, GWL_STYLE) | WS_CLIPSIBLINGS);
  if (!(s.flags & kElemFitToDialog)) {
    // Under every windowed element of its parent that exists, over every graphic one.
    HWND after = HWND_TOP;
    // Walks the siblings from top to bottom, so the last one noted is the lowest that is not
    // graphic. With an edit, a button and a shape in that order, the new element goes directly
    // under the button and stays above the shape. Windows that no factory made count as windowed.
    for (HWND sibling = GetWindow(h, GW_HWNDFIRST); sibling; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
      if (sibling == h) continue;
      const TTLMDialog::Made* other = FindMade(reinterpret_cast<ElementHandle>(sibling));
      if (!other || !other->factory->graphic) after = sibling;
    }
    SetWindowPos(h, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  ApplyElementStyle(*d, *made, s);
  WireClicks(*made, f->clicks, w, s);
  if (s.flags & kElemHelp) d->helpKey = true;
  const auto handle = reinterpret_cast<ElementHandle>(made->Handle());
  // The handle was read beforehand because the control is moved away here; from now on the
  // dialog's list owns it.
  d->elements.push_back({std::move(made), f});
  if (!s.hint.empty() && f->hintTip) SetTip(w, handle, s.hint);
  return handle;
}

// Finds the record of an element by its window handle across all live dialogs. The pointer leads
// into the dialog's element list, so use it before elements are added or removed. The owner is
// written only when the element is found.
TTLMDialog::Made* Win32Dialogs::FindMade(ElementHandle e, TTLMDialog** owner) {
  HWND h = HwndOf(e);
  for (auto& d : live_)
    for (TTLMDialog::Made& m : d->elements)
      if (m.control->Handle() == h) {
        if (owner) *owner = d.get();
        return &m;
      }
  return nullptr;
}

ElementPlace Win32Dialogs::WindowBounds(DialogWindow w) {
  TTLMDialog* d = Find(w);
  if (!d) return {};
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  GetWindowPlacement(d->Handle(), &wp);
  // The normal bounds, whatever the state; without a window manager these are screen coordinates.
  const RECT& r = wp.rcNormalPosition;
  return {r.top, r.left, r.right - r.left, r.bottom - r.top};
}

// Takes the four numbers unchanged as the outer window bounds. SetDialogPlace differs: it works
// with the client size and lets values be left out.
void Win32Dialogs::SetWindowBounds(DialogWindow w, const ElementPlace& p) {
  if (TTLMDialog* d = Find(w))
    SetWindowPos(d->Handle(), nullptr, p.left, p.top, p.width, p.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Gives 2 for maximised, 1 for minimised and 0 for normal or an unknown dialog.
int Win32Dialogs::WindowState(DialogWindow w) {
  TTLMDialog* d = Find(w);
  if (!d) return 0;
  return IsZoomed(d->Handle()) ? 2 : IsIconic(d->Handle()) ? 1 : 0;
}

void Win32Dialogs::Maximise(DialogWindow w) {
  if (TTLMDialog* d = Find(w)) ShowWindow(d->Handle(), SW_MAXIMIZE);
}

int Win32Dialogs::ScreenWidth() { return GetSystemMetrics(SM_CXSCREEN); }

// Adds one entry to the menu bar, making the bar on the first call. A menu without items becomes a
// clickable title; otherwise the items go into a popup. At the end the window grows by the room
// the bar took, so that the elements keep their client area.
void Win32Dialogs::AddMenu(DialogWindow w, const MenuSpec& menu) {
  TTLMDialog* d = Find(w);
  if (!d) return;
  RECT before;
  GetClientRect(d->Handle(), &before);
  const bool first = d->menuBar == nullptr;
  if (first) d->menuBar = CreateMenu();
  // The id is the first menu id plus the item's index, and the other menu code subtracts it again.
  // Items must therefore keep their index in menuItems once added.
  auto add = [&](const MenuSpec::Item& item) {
    d->menuItems.push_back(item);
    return TTLMDialog::kFirstMenuId + static_cast<UINT>(d->menuItems.size() - 1);
  };
  if (menu.items.empty()) {
    AppendMenuA(d->menuBar, MF_STRING, add({menu.title, 0}), menu.title.c_str());
  } else {
    HMENU popup = CreatePopupMenu();
    for (const MenuSpec::Item& item : menu.items) {
      // A separator gets no entry in menuItems, so it uses up no id.
      if (item.caption == "-") {
        AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
        continue;
      }
      // The tab character moves the shortcut into the menu's right-hand column. The stored caption
      // stays without it, since states and events are looked up by the plain caption.
      const std::string text = item.shortcut ? item.caption + "\t" + TextFromShortcut(item.shortcut) : item.caption;
      AppendMenuA(popup, MF_STRING, add(item), text.c_str());
    }
    AppendMenuA(d->menuBar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), menu.title.c_str());
  }
  if (first) SetMenu(d->Handle(), d->menuBar);
  DrawMenuBar(d->Handle());
  // The menu bar takes its room from the window, not from the client area.
  RECT after;
  GetClientRect(d->Handle(), &after);
  // A client height of 200 that fell to 180 makes the window 20 pixels taller. Comparing on every
  // call also covers a bar that wraps onto another row.
  if (after.bottom != before.bottom) {
    RECT r;
    GetWindowRect(d->Handle(), &r);
    SetWindowPos(d->Handle(), nullptr, 0, 0, r.right - r.left, r.bottom - r.top + before.bottom - after.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  Ui().PumpMessages();
}

// Shows a one-time menu, waits for the choice and reports its caption. A negative x places it at
// the mouse pointer, whatever y says.
void Win32Dialogs::PopupMenu(DialogWindow w, const std::vector<std::string>& captions, int x, int y) {
  TTLMDialog* d = Find(w);
  if (!d) return;
  HMENU menu = CreatePopupMenu();
  // Ids are the index plus 1, because TrackPopupMenu returns 0 when nothing was chosen: the second
  // caption comes back as 2 and is read from captions[1].
  for (std::size_t i = 0; i < captions.size(); ++i)
    AppendMenuA(menu, captions[i] == "-" ? MF_SEPARATOR : MF_STRING, i + 1, captions[i].c_str());
  POINT at{x, y};
  if (x < 0) GetCursorPos(&at);
  // The window must be in the foreground for a click elsewhere to close the menu; the empty
  // message posted afterwards completes the switch back, as Windows asks of such menus.
  SetForegroundWindow(d->Handle());
  const int chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, d->Handle(), nullptr);
  PostMessageA(d->Handle(), WM_NULL, 0, 0);
  DestroyMenu(menu);
  if (chosen > 0) dialogs::MenuChosen(w, captions[static_cast<std::size_t>(chosen - 1)]);
}

// Shows the dialog and keeps pumping messages until it is hidden or destroyed, or the script
// stops. The loop uses the saved window handle, because an event may free the dialog while it
// runs.
void Win32Dialogs::ShowModal(DialogWindow w) {
  TTLMDialog* d = Find(w);
  if (!d) return;
  HWND h = d->Handle();
  // The other dialogs wait while this one is up, as the system's modal dialogs make their owners wait.
  std::vector<HWND> disabled;
  // Only dialogs that were enabled are noted, so one already disabled, for instance by an outer
  // modal dialog, stays disabled afterwards.
  for (const auto& other : live_)
    if (other.get() != d && IsWindowEnabled(other->Handle())) {
      EnableWindow(other->Handle(), FALSE);
      disabled.push_back(other->Handle());
    }
  ShowWindow(h, SW_SHOW);
  SetForegroundWindow(h);
  FocusFirst(w);
  while (IsWindow(h) && IsWindowVisible(h) && !TheRuntime().stop) {
    // Waits for input but no longer than 50 milliseconds, so the loop notices a stop or a hidden
    // window even when no message arrives.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    Ui().PumpMessages();
  }
  // A dialog may have been freed during the wait, so each handle is tested before use.
  for (HWND other : disabled)
    if (IsWindow(other)) EnableWindow(other, TRUE);
}

// Mixes two measures on purpose: the position is that of the outer window on the screen, the size
// that of the client area. SetDialogPlace takes the same mixture back.
ElementPlace Win32Dialogs::DialogPlace(DialogWindow w) {
  TTLMDialog* d = Find(w);
  if (!d) return {};
  RECT r, c;
  GetWindowRect(d->Handle(), &r);
  GetClientRect(d->Handle(), &c);
  return {r.top, r.left, c.right, c.bottom};
}

void Win32Dialogs::SetDialogPlace(DialogWindow w, const ElementPlace& p) {
  TTLMDialog* d = Find(w);
  if (!d) return;
  HWND h = d->Handle();
  RECT r, c;
  GetWindowRect(h, &r);
  GetClientRect(h, &c);
  // The frame is the outer size minus the client size. For a window of 306 by 225 around a client
  // area of 300 by 200 it is 6 by 25, so asking for a width of 400 and a height of 0 gives 406 by
  // 225.
  const int frameW = (r.right - r.left) - c.right, frameH = (r.bottom - r.top) - c.bottom;
  // A negative coordinate keeps the present one, which also means that a dialog cannot be placed
  // at negative screen positions through this call.
  const int top = p.top >= 0 ? p.top : r.top, left = p.left >= 0 ? p.left : r.left;
  const int width = (p.width > 0 ? p.width : c.right) + frameW, height = (p.height > 0 ? p.height : c.bottom) + frameH;
  SetWindowPos(h, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Returns 0 when the focus is outside this dialog. The handle may be that of a window inside an
// element, such as a combo box's edit field, and ParentOf then leads to the element.
ElementHandle Win32Dialogs::FocusedWindow(DialogWindow w) {
  TTLMDialog* d = Find(w);
  HWND f = GetFocus();
  return d && f && IsChild(d->Handle(), f) ? reinterpret_cast<ElementHandle>(f) : 0;
}

ElementHandle Win32Dialogs::ParentOf(ElementHandle e) { return reinterpret_cast<ElementHandle>(GetParent(HwndOf(e))); }

void Win32Dialogs::SetPlace(ElementHandle e, const ElementPlace& p) {
  if (!IsWindow(HwndOf(e))) return;
  // The current place, in the parent's coordinates, fills in for negative positions and for sizes
  // of 0 or less.
  const ElementPlace now = PlaceOf(e);
  SetWindowPos(HwndOf(e), nullptr, p.left >= 0 ? p.left : now.left, p.top >= 0 ? p.top : now.top,
               p.width > 0 ? p.width : now.width, p.height > 0 ? p.height : now.height,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Dialogs::DestroyElement(DialogWindow w, ElementHandle e) {
  TTLMDialog* d = Find(w);
  if (!d) return;
  // Its own object first, then those of the elements inside it, whose windows went with it.
  HWND gone = HwndOf(e);
  std::erase_if(d->elements, [&](const TTLMDialog::Made& m) {
    HWND h = m.control->Handle();
    return h == gone || (h && IsChild(gone, h));
  });
}

// Shown without activation, so making an element visible does not move the focus.
void Win32Dialogs::SetVisible(ElementHandle e, bool on) { ShowWindow(HwndOf(e), on ? SW_SHOWNA : SW_HIDE); }

void Win32Dialogs::SetEnabled(ElementHandle e, bool on) {
  // A factory row with its own enable part comes first; a tray icon, for example, is shown or
  // removed there. Otherwise the control's class is asked, and a window without an object gets the
  // plain system call.
  if (TTLMDialog::Made* m = FindMade(e); m && m->factory->enable) return m->factory->enable(*m->control, on);
  if (auto* c = dynamic_cast<win::Window*>(win::Window::FromHandle(HwndOf(e)))) c->SetEnabled(on);
  else EnableWindow(HwndOf(e), on);
}

bool Win32Dialogs::Focus(ElementHandle e) {
  HWND h = HwndOf(e);
  // Setting the focus to a hidden or disabled window would leave the keyboard without a usable
  // target, so that is refused and reported.
  if (!IsWindow(h) || !IsWindowVisible(h) || !IsWindowEnabled(h)) return false;
  SetFocus(h);
  return true;
}

void Win32Dialogs::SetTip(DialogWindow w, ElementHandle e, const std::string& tip) {
  TTLMDialog* d = Find(w);
  if (!d) return;
  // One hint window serves the whole dialog and is made when the first tip is set.
  if (!d->tips) {
    d->tips = std::make_unique<controls::TTLMHintWindow>();
    if (!d->tips->Create(d->Handle())) return;
  }
  d->tips->Add(HwndOf(e), tip);
}

int Win32Dialogs::GaugePosition(ElementHandle e) {
  TTLMDialog::Made* m = FindMade(e);
  // A kind whose factory row has no read part reports 0, the same as an unknown element.
  return m && m->factory->read ? m->factory->read(*m->control) : 0;
}

void Win32Dialogs::SetPanelTexts(ElementHandle e, const std::vector<std::string>& texts) {
  auto* b = As<controls::TTLMStatus>(e);
  if (!b) return;
  if (texts.size() == 1) {  // a status bar without panels
    b->SetSimpleText(texts[0]);
    return;
  }
  for (std::size_t i = 0; i < texts.size(); ++i) b->SetPanelText(static_cast<int>(i), texts[i]);
}

namespace {
bool IsCombo(ElementHandle e) { return As<controls::TTLMBitCombo>(e) || As<controls::TTLMCombo>(e); }
controls::TTLMListView* AsTable(ElementHandle e) { return As<controls::TTLMListView>(e); }
// A table row's text: its caption and sub-items separated by TAB characters.
std::vector<std::string> Cells(const std::string& text) {
  std::vector<std::string> cells;
  std::size_t from = 0;
  for (std::size_t tab; (tab = text.find('\t', from)) != std::string::npos; from = tab + 1)
    cells.push_back(text.substr(from, tab - from));
  cells.push_back(text.substr(from));
  return cells;
}
// List boxes and combo boxes use different message numbers for the same request; this picks the
// right one, so the item methods can share their code.
UINT ListMsg(ElementHandle e, UINT list, UINT combo) { return IsCombo(e) ? combo : list; }
}  // namespace

int Win32Dialogs::ItemCount(ElementHandle e) {
  if (auto* t = AsTable(e)) return t->Count();
  return static_cast<int>(SendMessageA(HwndOf(e), ListMsg(e, LB_GETCOUNT, CB_GETCOUNT), 0, 0));
}

// For a table a column of 0 or more gives one cell, while a negative column joins the row with
// tabs, in the form Cells splits again. Lists and combo boxes ignore the column.
std::string Win32Dialogs::ItemText(ElementHandle e, int i, int column) {
  if (auto* t = AsTable(e)) {
    if (i < 0 || i >= t->Count()) return {};
    if (column >= 0) return t->Cell(i, column);
    const std::vector<std::string> row = t->Row(i);
    std::string text;
    for (std::size_t k = 0; k < row.size(); ++k) text += (k ? "\t" : "") + row[k];
    return text;
  }
  const LRESULT n = SendMessageA(HwndOf(e), ListMsg(e, LB_GETTEXTLEN, CB_GETLBTEXTLEN), static_cast<WPARAM>(i), 0);
  if (n < 0) return {};  // LB_ERR: no such item
  // One character more than the length makes room for the terminator the control writes; it is cut
  // off again below.
  std::string text(static_cast<std::size_t>(n) + 1, '\0');
  SendMessageA(HwndOf(e), ListMsg(e, LB_GETTEXT, CB_GETLBTEXT), static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(n));
  return text;
}

// Gives -1 when nothing is selected. In a multi-selection list only the caret item counts: if it
// is not selected itself, the answer is -1 even when other items are.
int Win32Dialogs::ItemIndex(ElementHandle e) {
  if (auto* t = AsTable(e)) return t->ItemIndex();
  // A multi-selection list answers with its caret item; LB_ERR (-1) when there is none.
  if (!IsCombo(e) && MultiSelect(e)) {
    const int caret = static_cast<int>(SendMessageA(HwndOf(e), LB_GETCARETINDEX, 0, 0));
    return caret >= 0 && ItemSelected(e, caret) ? caret : -1;
  }
  return static_cast<int>(SendMessageA(HwndOf(e), ListMsg(e, LB_GETCURSEL, CB_GETCURSEL), 0, 0));
}

void Win32Dialogs::SetItemIndex(ElementHandle e, int i) {
  if (auto* t = AsTable(e)) return t->SetItemIndex(i);
  if (!IsCombo(e) && MultiSelect(e)) {
    // The index -1 addresses all items, so the old selection is cleared first; a negative i then
    // leaves the list with nothing selected.
    SendMessageA(HwndOf(e), LB_SETSEL, FALSE, -1);
    if (i >= 0) {
      SendMessageA(HwndOf(e), LB_SETSEL, TRUE, i);
      SendMessageA(HwndOf(e), LB_SETCARETINDEX, static_cast<WPARAM>(i), FALSE);
    }
    return;
  }
  SendMessageA(HwndOf(e), ListMsg(e, LB_SETCURSEL, CB_SETCURSEL), static_cast<WPARAM>(i), 0);
}

// A negative index adds the item through the control's own add method, any other inserts it at
// that position. The text is split into cells for a table only, and plain lists and combo boxes
// ignore the image.
void Win32Dialogs::InsertItem(ElementHandle e, int i, const std::string& text, int image) {
  if (auto* t = AsTable(e)) {
    if (i < 0) t->AddRow(Cells(text), image);
    else t->InsertRow(i, Cells(text), image);
    return;
  }
  if (auto* l = As<controls::TTLMList>(e)) {
    if (i < 0) l->Add(text);
    else l->Insert(i, text);
    return;
  }
  if (auto* c = As<controls::TTLMCombo>(e)) {
    if (i < 0) c->Add(text);
    else c->Insert(i, text);
    return;
  }
  // Covers the remaining item controls, those that carry an image with each item; other elements
  // are left unchanged.
  auto* items = As<controls::TItemImages>(e);
  if (!items) return;
  if (i < 0) items->AddItem(text, image);
  else items->InsertItem(i, text, image);
}

void Win32Dialogs::DeleteItem(ElementHandle e, int i) {
  if (auto* t = AsTable(e)) return t->DeleteRow(i);
  SendMessageA(HwndOf(e), ListMsg(e, LB_DELETESTRING, CB_DELETESTRING), static_cast<WPARAM>(i), 0);
}

void Win32Dialogs::ClearItems(ElementHandle e) {
  if (auto* t = AsTable(e)) return t->Clear();
  SendMessageA(HwndOf(e), ListMsg(e, LB_RESETCONTENT, CB_RESETCONTENT), 0, 0);
}

bool Win32Dialogs::MultiSelect(ElementHandle e) {
  // The table's style bit has the opposite sense: it is set when only a single row may be
  // selected.
  if (AsTable(e)) return !(GetWindowLongA(HwndOf(e), GWL_STYLE) & LVS_SINGLESEL);
  return !IsCombo(e) && (GetWindowLongA(HwndOf(e), GWL_STYLE) & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)) != 0;
}

// This and ItemIndex call each other, but without a loop: ItemIndex asks here only for
// multi-selection lists, and the call back happens only for the others.
bool Win32Dialogs::ItemSelected(ElementHandle e, int i) {
  if (auto* t = AsTable(e)) return t->Selected(i);
  if (!MultiSelect(e)) return i >= 0 && i == ItemIndex(e);
  // An index that does not exist answers with -1, so the test is for a positive value rather than
  // for non-zero.
  return SendMessageA(HwndOf(e), LB_GETSEL, static_cast<WPARAM>(i), 0) > 0;
}

// The direction is stored for the table sort as well as passed along, and it is set before sorting
// starts. Elements other than tables are not sorted.
void Win32Dialogs::SortItems(ElementHandle e, int column, bool descending) {
  if (auto* t = AsTable(e)) {
    controls::SetTableSortDescending(descending);
    t->SortByColumn(column, descending);
  }
}

std::string Win32Dialogs::PanelText(ElementHandle e, int panel) {
  char buf[512] = {};
  // SB_GETTEXTA takes no buffer size, so the length is asked for first. A text of 511 characters
  // still fits with its terminator; one of 512 gives an empty result.
  if (SendMessageA(HwndOf(e), SB_GETTEXTLENGTHA, static_cast<WPARAM>(panel), 0) >= static_cast<LRESULT>(sizeof buf)) return {};
  SendMessageA(HwndOf(e), SB_GETTEXTA, static_cast<WPARAM>(panel), reinterpret_cast<LPARAM>(buf));
  return buf;
}

ElementPlace Win32Dialogs::PlaceOf(ElementHandle e) {
  if (!IsWindow(HwndOf(e))) return {};
  RECT r;
  GetWindowRect(HwndOf(e), &r);
  // Converts both corners of the rectangle from screen to parent client coordinates, the system
  // SetPlace works in. An element without a window gives an empty place.
  MapWindowPoints(HWND_DESKTOP, GetParent(HwndOf(e)), reinterpret_cast<POINT*>(&r), 2);
  return {r.top, r.left, r.right - r.left, r.bottom - r.top};
}

void Win32Dialogs::SetElementText(ElementHandle e, const std::string& text) {
  if (auto* t = As<controls::TTLMText>(e)) return t->SetCaption(text);  // an auto-sized text fits the new one
  SetWindowTextA(HwndOf(e), text.c_str());
}

std::string Win32Dialogs::ElementText(ElementHandle e) {
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(HwndOf(e))) + 1, '\0');
  // The length asked for is only an upper bound, so the string is cut to the number of characters
  // really copied.
  text.resize(static_cast<std::size_t>(GetWindowTextA(HwndOf(e), text.data(), static_cast<int>(text.size()))));
  return text;
}

void Win32Dialogs::SetChecked(ElementHandle e, bool on) {
  if (auto* c = As<controls::TTLMCheck>(e)) c->SetChecked(on);
}

bool Win32Dialogs::Checked(ElementHandle e) {
  auto* c = As<controls::TTLMCheck>(e);
  return c && c->Checked();
}

void Win32Dialogs::SetRadioIndex(ElementHandle e, int index) {
  if (auto* r = As<controls::TTLMRadio>(e)) r->SetItemIndex(index);
}

// Gives -1 for an element that is not a radio group.
int Win32Dialogs::RadioIndex(ElementHandle e) {
  auto* r = As<controls::TTLMRadio>(e);
  return r ? r->ItemIndex() : -1;
}

void Win32Dialogs::SetGaugePosition(ElementHandle e, int position) {
  // Kinds without a write part in their factory row ignore the call.
  if (TTLMDialog::Made* m = FindMade(e); m && m->factory->write) m->factory->write(*m->control, position);
}

void Win32Dialogs::SetTabIndex(ElementHandle e, int index) {
  if (auto* t = As<controls::TTLMTab>(e)) t->SetTabIndex(index);
}

int Win32Dialogs::TabIndex(ElementHandle e) {
  auto* t = As<controls::TTLMTab>(e);
  return t ? t->TabIndex() : -1;
}

// A year of 0 stands for today, and the month and day are then ignored. Returns false for an
// element that is not a calendar; otherwise the calendar itself decides.
bool Win32Dialogs::SetDate(ElementHandle e, int year, int month, int day) {
  auto* c = As<controls::TTLMCalendar>(e);
  if (!c) return false;
  if (year == 0) {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return c->SetDate(now.wYear, now.wMonth, now.wDay);
  }
  return c->SetDate(year, month, day);
}

void Win32Dialogs::DateOf(ElementHandle e, int& year, int& month, int& day) {
  // Cleared first, so the caller gets zeros for an element that is not a calendar.
  year = month = day = 0;
  if (auto* c = As<controls::TTLMCalendar>(e)) {
    year = c->Year();
    month = c->Month();
    day = c->Day();
  }
}

PictureLoad Win32Dialogs::LoadPicture(ElementHandle e, const std::string& source) {
  TTLMDialog* d = nullptr;
  // The owning dialog is looked up along with the element because the picture part needs both. A
  // kind without such a part answers NotFound.
  TTLMDialog::Made* m = FindMade(e, &d);
  return m && m->factory->picture ? m->factory->picture(*d, *m->control, source) : PictureLoad::NotFound;
}

namespace {
// Item images are 16 pixels square at 96 pixels per inch and grow with the layout.
int ItemImageSize() { return dialogs::ScaleToScreen(16, dialogs::Axis::Across); }
}  // namespace

// Made on first request and then shared by the dialog's lists and tables. The image size is fixed
// at that moment, and AddItemImage loads its pictures in the size given by the same function.
HIMAGELIST TTLMDialog::ItemImages() {
  if (!itemImages) itemImages.Reset(ImageList_Create(ItemImageSize(), ItemImageSize(), ILC_COLOR24 | ILC_MASK, 4, 4));
  return itemImages.Get();
}

// Loads one picture into the dialog's shared image list and returns its index there, or -1 when
// the dialog or the picture is missing.
int Win32Dialogs::AddItemImage(DialogWindow w, const std::string& source, int index) {
  TTLMDialog* d = Find(w);
  if (!d) return -1;
  const int size = ItemImageSize();
  win::UniqueBitmap image = LoadItemImage(source, index, size);
  if (!image) return -1;
  // Its own transparent colour: the bottom-left pixel's.
  COLORREF transparent = CLR_INVALID;
  {
    // The inner block ends the bitmap's selection before the image list uses it, because a bitmap
    // still selected in a device context cannot be added.
    win::UniqueMemoryDC probe(CreateCompatibleDC(nullptr));
    win::SelectObjectRestorer keep(probe.Get(), image.Get());
    // Row size - 1 is the bottom one: for a 16 pixel image the pixel read is (0, 15).
    transparent = GetPixel(probe.Get(), 0, size - 1);
  }
  const int added = ImageList_AddMasked(d->ItemImages(), image.Get(), transparent);
  // Every element that shows item images repaints with the new one.
  for (const TTLMDialog::Made& m : d->elements) InvalidateRect(m.control->Handle(), nullptr, FALSE);
  return added;
}

void Win32Dialogs::SetFigure(ElementHandle e, std::int64_t colour1, std::int64_t colour2, int variant, unsigned flags) {
  SetExtraFigure(e, colour1, colour2, variant, flags);
}

void Win32Dialogs::SetTrayTip(ElementHandle e, const std::string& tip) { SetExtraTrayTip(e, tip); }

}  // namespace taluma
