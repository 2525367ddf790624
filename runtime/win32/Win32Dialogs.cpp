#include "win32/Win32Dialogs.h"

#include <algorithm>

#include "controls/Bitmap.h"
#include "controls/Button.h"
#include "controls/Edit.h"
#include "controls/Gauges.h"
#include "controls/Group.h"
#include "controls/RadioGroup.h"
#include "dialogs/DialogList.h"

namespace taluma {
namespace {

constexpr const char* kDialogClass = "TTLMDialog";

// A caption on the dialog: the system's static text, wrapping only when asked to.
class TextLabel : public controls::TTLMControl {
 public:
  bool Create(HWND parent, const std::string& text, const win::Place& p, bool wrap) {
    return CreateSystem("STATIC", parent, WS_CHILD | WS_VISIBLE | SS_NOTIFY | (wrap ? 0 : SS_LEFTNOWORDWRAP), 0, p,
                        text);
  }
};

HWND H(ElementHandle e) { return reinterpret_cast<HWND>(e); }
template <typename T>
T* As(ElementHandle e) {
  return dynamic_cast<T*>(win::Window::FromHandle(H(e)));
}

}  // namespace

bool TTLMDialog::Create(const DialogFrame& f) {
  const char* cls = f.className.empty() ? kDialogClass : f.className.c_str();
  if (!win::RegisterWindowClass({cls, CS_HREDRAW | CS_VREDRAW, nullptr, GetSysColorBrush(COLOR_BTNFACE)}))
    return false;
  DWORD style = WS_POPUP | WS_CLIPCHILDREN;
  DWORD ex = WS_EX_CONTROLPARENT | WS_EX_DLGMODALFRAME;
  if (!f.noTitle) {
    style |= WS_CAPTION;
    if (!f.noSys) style |= WS_SYSMENU;
    if (!f.noMin && !f.smallCap) style |= WS_MINIMIZEBOX;
    if (f.resizable) style |= WS_THICKFRAME | (f.smallCap ? 0 : WS_MAXIMIZEBOX);
    if (f.smallCap) ex |= WS_EX_TOOLWINDOW;
  }
  if (f.onTop) ex |= WS_EX_TOPMOST;
  RECT r{0, 0, f.width, f.height};
  AdjustWindowRectEx(&r, style, FALSE, ex);
  int w = r.right - r.left, h = r.bottom - r.top, left = f.left, top = f.top;
  if (f.centred) {
    left = (GetSystemMetrics(SM_CXSCREEN) - w) / 2;
    top = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
  }
  if (!CreateOwn(cls, reinterpret_cast<HWND>(f.owner), style, ex, {left, top, w, h}, f.title)) return false;
  click = f.click;
  return true;
}

LRESULT TTLMDialog::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  const auto self = reinterpret_cast<DialogWindow>(Handle());
  switch (msg) {
    case WM_CLOSE:
      switch (dialogs::CloseQuery(self)) {
        case dialogs::CloseAction::Keep: break;
        case dialogs::CloseAction::Hide: ShowWindow(Handle(), SW_HIDE); break;
        case dialogs::CloseAction::Free: {
          const int i = dialogs::IndexOf(self);
          if (i >= 0) dialogs::FreeDialog(i);
          break;
        }
      }
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      if (click) dialogs::PostDialogEvent(self, "CLICK");
      break;
    default: break;
  }
  return Window::HandleMessage(msg, wp, lp);
}

int Win32Dialogs::PixelsPerInch() {
  HDC dc = GetDC(nullptr);
  const int ppi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  return ppi > 0 ? ppi : 96;
}

TTLMDialog* Win32Dialogs::Find(DialogWindow w) {
  for (auto& d : live_)
    if (reinterpret_cast<DialogWindow>(d->Handle()) == w) return d.get();
  return nullptr;
}

DialogWindow Win32Dialogs::CreateDialogWindow(const DialogFrame& frame) {
  dead_.clear();  // the script runs again: no message of a freed dialog is on the stack
  auto d = std::make_unique<TTLMDialog>();
  if (!d->Create(frame)) return 0;
  const auto w = reinterpret_cast<DialogWindow>(d->Handle());
  live_.push_back(std::move(d));
  return w;
}

void Win32Dialogs::DestroyDialogWindow(DialogWindow w) {
  const auto it = std::find_if(live_.begin(), live_.end(),
                               [&](const auto& d) { return reinterpret_cast<DialogWindow>(d->Handle()) == w; });
  if (it == live_.end()) return;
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

void Win32Dialogs::HideDialog(DialogWindow w) {
  if (TTLMDialog* d = Find(w)) ShowWindow(d->Handle(), SW_HIDE);
}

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

void Win32Dialogs::FocusFirst(DialogWindow w) {
  TTLMDialog* d = Find(w);
  if (!d) return;
  for (const auto& e : d->elements) {
    HWND h = e->Handle();
    if ((GetWindowLongA(h, GWL_STYLE) & WS_TABSTOP) && IsWindowEnabled(h) && IsWindowVisible(h)) {
      SetFocus(h);
      return;
    }
  }
}

ElementHandle Win32Dialogs::CreateElement(DialogWindow w, const ElementSpec& s) {
  TTLMDialog* d = Find(w);
  if (!d) return 0;
  HWND parent = s.parent ? H(s.parent) : d->Handle();
  const win::Place p{s.left, s.top, s.width, s.height};
  const std::string name = s.name;
  std::unique_ptr<controls::TTLMControl> made;
  bool ok = false;
  switch (s.kind) {
    case ElementKind::Button: {
      auto b = std::make_unique<controls::TTLMButton>();
      b->SetDefault((s.flags & kElemDefault) != 0);
      b->SetCancel((s.flags & kElemCancel) != 0);
      ok = b->Create(parent, s.caption, p);
      b->OnClick = [w, name] { dialogs::PostDialogEvent(w, name + "BUTTON"); };
      made = std::move(b);
      break;
    }
    case ElementKind::Edit: {
      auto e = std::make_unique<controls::TTLMEdit>();
      ok = e->Create(parent, s.caption, p);
      if (ok) {
        if (s.flags & kElemMulti) e->SetWantReturns(true);
        if (s.flags & kElemWrap) e->SetWordWrap(true);
        if (s.flags & kElemScroll) e->SetScrollBars(true);
        e->SetWantTabs((s.flags & kElemTabs) != 0);
        if (s.flags & kElemPassword) e->SetPasswordChar('*');
        if (s.flags & kElemReadOnly) e->SetReadOnly(true);
        if (s.flags & kElemExit) e->OnExit = [w, name] { dialogs::PostDialogEvent(w, name + "EXIT"); };
      }
      made = std::move(e);
      break;
    }
    case ElementKind::Text: {
      auto t = std::make_unique<TextLabel>();
      ok = t->Create(parent, s.caption, p, (s.flags & kElemWrap) != 0);
      if (ok && (s.flags & kElemAutoSize)) {
        HDC dc = GetDC(t->Handle());
        HGDIOBJ old = SelectObject(dc, win::DefaultGuiFont());
        SIZE size{};
        GetTextExtentPoint32A(dc, s.caption.c_str(), static_cast<int>(s.caption.size()), &size);
        SelectObject(dc, old);
        ReleaseDC(t->Handle(), dc);
        SetWindowPos(t->Handle(), nullptr, 0, 0, size.cx, s.height > 0 ? s.height : size.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      made = std::move(t);
      break;
    }
    case ElementKind::Check: {
      auto c = std::make_unique<controls::TTLMCheck>();
      ok = c->Create(parent, s.caption, p);
      if (ok) c->SetChecked(s.checked);
      made = std::move(c);
      break;
    }
    case ElementKind::Radio: {
      auto r = std::make_unique<controls::TTLMRadio>();
      ok = r->Create(parent, s.caption, p);
      if (ok) {
        r->SetItems(s.items);
        r->SetItemIndex(s.selected);
      }
      made = std::move(r);
      break;
    }
    case ElementKind::Group:
    case ElementKind::Line: {
      if (s.kind == ElementKind::Group) {
        auto g = std::make_unique<controls::TTLMGroup>();
        ok = g->Create(parent, s.caption, p);
        made = std::move(g);
      } else {
        auto l = std::make_unique<controls::TTLMLine>();
        ok = l->Create(parent, p);
        made = std::move(l);
      }
      break;
    }
    case ElementKind::Progress: {
      auto g = std::make_unique<controls::TExtProgressBar>();
      ok = g->Create(parent, p, (s.flags & kElemVertical) != 0, (s.flags & kElemSmooth) != 0);
      if (ok) {
        g->SetRange(0, 100);
        g->SetPosition(s.position);
      }
      made = std::move(g);
      break;
    }
    case ElementKind::Bitmap: {
      auto b = std::make_unique<controls::TTLMBitmap>();
      ok = b->Create(parent, p);
      if (ok) {
        b->SetStretch((s.flags & kElemStretch) != 0);
        b->SetAutoSize((s.flags & kElemAutoSize) != 0);
      }
      made = std::move(b);
      break;
    }
  }
  if (!ok || !made) return 0;
  made->SetFont(win::DefaultGuiFont());
  if (s.kind != ElementKind::Button && (s.flags & kElemClick))
    made->OnClick = [w, name] { dialogs::PostDialogEvent(w, name + "CLICK"); };
  if (s.flags & kElemMouseOver) {
    made->OnMouseEnter = [w, name] { dialogs::PostDialogEvent(w, name + "ENTER", false); };
    made->OnMouseLeave = [w, name] { dialogs::PostDialogEvent(w, name + "LEAVE", false); };
  }
  const auto handle = reinterpret_cast<ElementHandle>(made->Handle());
  d->elements.push_back(std::move(made));
  return handle;
}

ElementPlace Win32Dialogs::PlaceOf(ElementHandle e) {
  if (!IsWindow(H(e))) return {};
  RECT r;
  GetWindowRect(H(e), &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(H(e)), reinterpret_cast<POINT*>(&r), 2);
  return {r.top, r.left, r.right - r.left, r.bottom - r.top};
}

void Win32Dialogs::SetElementText(ElementHandle e, const std::string& text) { SetWindowTextA(H(e), text.c_str()); }

std::string Win32Dialogs::ElementText(ElementHandle e) {
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(H(e))) + 1, '\0');
  text.resize(static_cast<std::size_t>(GetWindowTextA(H(e), text.data(), static_cast<int>(text.size()))));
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

int Win32Dialogs::RadioIndex(ElementHandle e) {
  auto* r = As<controls::TTLMRadio>(e);
  return r ? r->ItemIndex() : -1;
}

void Win32Dialogs::SetGaugePosition(ElementHandle e, int position) {
  if (auto* g = As<controls::TExtProgressBar>(e)) g->SetPosition(position);
}

bool Win32Dialogs::LoadPicture(ElementHandle e, const std::string& file) {
  auto* b = As<controls::TTLMBitmap>(e);
  if (!b) return false;
  if (file.empty()) {
    b->SetPicture(win::UniqueBitmap());
    return true;
  }
  HANDLE h = LoadImageA(nullptr, file.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
  if (!h) return false;
  b->SetPicture(win::UniqueBitmap(static_cast<HBITMAP>(h)));
  return true;
}

}  // namespace taluma
