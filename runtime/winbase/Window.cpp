/*
 * Binds C++ objects to window handles and routes their messages. A window of a registered class
 * finds its object through GWLP_USERDATA, set at WM_NCCREATE; a system control gets it as subclass
 * data after creation. Both procedures lead to Dispatch, which passes messages to HandleMessage
 * and by default on to DefaultProc, but keeps WM_NCDESTROY to itself to cut the tie between object
 * and handle. DefaultProc sends a child's notifications back to that child if a window property
 * marks it as ours. Detach undoes these bindings, so a late message falls through to the system.
 */
#include "winbase/Window.h"

#include <commctrl.h>

#include <set>
#include <string>

#include "winbase/Handle.h"

namespace win {
namespace {

// Marks our windows, so that reflection and FromHandle never mistake another window's data for ours.
constexpr char kObjectProp[] = "Taluma.Window";
constexpr char kBackgroundProp[] = "Taluma.Background";
constexpr UINT_PTR kSubclassId = 0x544C4D;

// Registration and creation must use the same module, since the system looks a class up by name
// and instance.
HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

// The child a reflected notification belongs to, or null.
HWND OwnerOf(UINT msg, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      // Null when a menu or accelerator sends WM_COMMAND, or the window's own scroll bar sends the
      // scroll message, so those are not reflected.
      return reinterpret_cast<HWND>(lp);
    case WM_NOTIFY:
      return lp ? reinterpret_cast<const NMHDR*>(lp)->hwndFrom : nullptr;
    case WM_DRAWITEM:
      // A menu item has no child window; controls made without an id still have one.
      if (!lp || reinterpret_cast<const DRAWITEMSTRUCT*>(lp)->CtlType == ODT_MENU) return nullptr;
      return reinterpret_cast<const DRAWITEMSTRUCT*>(lp)->hwndItem;
    default:
      return nullptr;
  }
}

}  // namespace

bool RegisterWindowClass(const WindowClassSpec& spec) {
  static std::set<std::string> registered;
  if (registered.count(spec.name)) return true;
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = spec.style;
  wc.lpfnWndProc = &Window::OwnProc;
  wc.hInstance = Instance();
  wc.hCursor = spec.cursor ? spec.cursor : LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = spec.background;
  wc.lpszClassName = spec.name;
  if (!RegisterClassExA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
  registered.insert(spec.name);
  return true;
}

Window::~Window() {
  if (!hwnd_) return;
  // The derived part is gone already: the last messages go to the system's handling only.
  HWND hwnd = hwnd_;
  // Once detached, the window's WM_NCDESTROY no longer reaches Dispatch, so Destroyed is not
  // called on this path.
  Detach();
  DestroyWindow(hwnd);
}

Window* Window::FromHandle(HWND hwnd) {
  return hwnd ? static_cast<Window*>(GetPropA(hwnd, kObjectProp)) : nullptr;
}

void Window::Destroy() {
  if (hwnd_) DestroyWindow(hwnd_);
}

void Window::SetBounds(const Place& p) { MoveWindow(hwnd_, p.left, p.top, p.width, p.height, TRUE); }

Place Window::PlaceInParent() const {
  RECT r{};
  GetWindowRect(hwnd_, &r);
  // Both corners are mapped in one call; with no parent the target is the desktop and the result
  // stays in screen coordinates.
  MapWindowPoints(HWND_DESKTOP, GetParent(hwnd_), reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

RECT Window::ClientRect() const {
  RECT r{};
  GetClientRect(hwnd_, &r);
  return r;
}

void Window::Invalidate(bool erase) const { InvalidateRect(hwnd_, nullptr, erase ? TRUE : FALSE); }

std::string Window::Text() const {
  int n = GetWindowTextLengthA(hwnd_);
  std::string s(static_cast<size_t>(n) + 1, '\0');
  n = GetWindowTextA(hwnd_, s.data(), n + 1);
  // The reported length can exceed the text's real length, so the string is cut to what was
  // copied; a failed read gives an empty string.
  s.resize(static_cast<size_t>(n > 0 ? n : 0));
  return s;
}

void Window::SetEnabled(bool on) { EnableWindow(hwnd_, on ? TRUE : FALSE); }

bool Window::CreateOwn(const char* cls, HWND parent, DWORD style, DWORD exStyle, const Place& p,
                       const std::string& text, int id) {
  if (hwnd_) return false;
  // `this` travels in the creation parameters and is bound at WM_NCCREATE.
  HWND h = CreateWindowExA(exStyle, cls, text.c_str(), style, p.left, p.top, p.width, p.height, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance(), this);
  if (!h) return false;
  SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(DefaultGuiFont()), FALSE);
  return true;
}

bool Window::CreateSystem(const char* cls, HWND parent, DWORD style, DWORD exStyle, const Place& p,
                          const std::string& text, int id) {
  if (hwnd_) return false;
  HWND h = CreateWindowExA(exStyle, cls, text.c_str(), style, p.left, p.top, p.width, p.height, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance(), nullptr);
  if (!h) return false;
  // Installed only now, so messages sent during creation do not reach HandleMessage. Until hwnd_
  // is set below, SubclassProc also passes everything on to the control.
  if (!SetWindowSubclass(h, &Window::SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this))) {
    DestroyWindow(h);
    return false;
  }
  hwnd_ = h;
  subclassed_ = true;
  SetPropA(h, kObjectProp, this);
  SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(DefaultGuiFont()), FALSE);
  return true;
}

LRESULT Window::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) { return DefaultProc(msg, wp, lp); }

LRESULT Window::DefaultProc(UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT result = 0;
  if (ReflectToChild(msg, wp, lp, result)) return result;
  // A reflected message nobody handled gets the answer the parent's default handling would give;
  // texts and buttons show the colour of what they sit on.
  if (msg == kReflect + WM_CTLCOLORSTATIC || msg == kReflect + WM_CTLCOLORBTN)
    if (HBRUSH back = InheritedBackground(hwnd_)) {
      LOGBRUSH lb{};
      GetObjectA(back, sizeof lb, &lb);
      // The text background must match the brush, or a label would show a box of another colour
      // behind its letters; the brush's own colour is read back for that.
      SetBkColor(reinterpret_cast<HDC>(wp), lb.lbColor);
      return reinterpret_cast<LRESULT>(back);
    }
  if (msg >= kReflect + WM_CTLCOLORMSGBOX && msg <= kReflect + WM_CTLCOLORSTATIC)
    return DefWindowProcA(GetParent(hwnd_), msg - kReflect, wp, lp);
  // kReflect is 0x9C00, so this takes in 0x9C00 to 0x9FFF: a reflected WM_COMMAND (0x111) arrives
  // as 0x9D11 and, if unhandled, answers 0.
  if (msg >= kReflect && msg < kReflect + 0x400) return 0;
  // DefWindowProc keeps no font, so our own classes store the handle here; it is not owned and
  // must outlive its use by the window.
  if (!subclassed_ && msg == WM_SETFONT) {
    font_ = reinterpret_cast<HFONT>(wp);
    if (LOWORD(lp)) InvalidateRect(hwnd_, nullptr, TRUE);
    return 0;
  }
  if (!subclassed_ && msg == WM_GETFONT) return reinterpret_cast<LRESULT>(font_);
  return subclassed_ ? DefSubclassProc(hwnd_, msg, wp, lp) : DefWindowProcA(hwnd_, msg, wp, lp);
}

void Window::Detach() {
  if (!hwnd_) return;
  RemovePropA(hwnd_, kObjectProp);
  RemovePropA(hwnd_, kBackgroundProp);
  if (subclassed_) RemoveWindowSubclass(hwnd_, &Window::SubclassProc, kSubclassId);
  else SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
  hwnd_ = nullptr;
  subclassed_ = false;
}

LRESULT Window::Dispatch(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCDESTROY) {
    // Copied first because Detach clears both members, and the system still needs this last
    // message. Nothing here reads the object after Destroyed returns.
    HWND hwnd = hwnd_;
    bool sub = subclassed_;
    Detach();
    LRESULT r = sub ? DefSubclassProc(hwnd, msg, wp, lp) : DefWindowProcA(hwnd, msg, wp, lp);
    Destroyed();
    return r;
  }
  return HandleMessage(msg, wp, lp);
}

LRESULT CALLBACK Window::OwnProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* self = reinterpret_cast<Window*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (!self && msg == WM_NCCREATE) {
    self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTA*>(lp)->lpCreateParams);
    if (self) {
      self->hwnd_ = hwnd;
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
      SetPropA(hwnd, kObjectProp, self);
    }
  }
  // Some messages, such as WM_GETMINMAXINFO, can arrive before WM_NCCREATE, and more may come
  // after Detach.
  if (!self) return DefWindowProcA(hwnd, msg, wp, lp);
  // No exception may unwind into the system's code.
  try {
    return self->Dispatch(msg, wp, lp);
  } catch (...) {
    return DefWindowProcA(hwnd, msg, wp, lp);
  }
}

LRESULT CALLBACK Window::SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref) {
  auto* self = reinterpret_cast<Window*>(ref);
  if (!self || self->hwnd_ != hwnd) return DefSubclassProc(hwnd, msg, wp, lp);
  try {
    return self->Dispatch(msg, wp, lp);
  } catch (...) {
    return DefSubclassProc(hwnd, msg, wp, lp);
  }
}

bool ReflectToChild(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  HWND child = OwnerOf(msg, lp);
  if (!child || !Window::FromHandle(child)) return false;
  result = SendMessageA(child, kReflect + msg, wp, lp);
  return true;
}

void SetBackgroundBrush(HWND hwnd, HBRUSH brush) {
  // Only the handle is stored; nothing is repainted here, and Detach removes the entry without
  // deleting the brush.
  if (brush) SetPropA(hwnd, kBackgroundProp, brush);
  else RemovePropA(hwnd, kBackgroundProp);
}

HBRUSH InheritedBackground(HWND hwnd) {
  // The walk stops after the first window that is not a child, because GetParent would then give
  // its owner, whose background does not lie behind it.
  for (HWND h = GetParent(hwnd); h; h = (GetWindowLongA(h, GWL_STYLE) & WS_CHILD) ? GetParent(h) : nullptr)
    if (auto brush = static_cast<HBRUSH>(GetPropA(h, kBackgroundProp))) return brush;
  return nullptr;
}

HFONT DefaultGuiFont() {
  // Callers share this handle and must not delete it. If the font cannot be created, the stock GUI
  // font stands in.
  static UniqueFont font = [] {
    NONCLIENTMETRICSA m{};
    m.cbSize = sizeof m;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0);
    return UniqueFont(CreateFontIndirectA(&m.lfMessageFont));
  }();
  return font ? font.Get() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

HFONT StatusFont() {
  static UniqueFont font = [] {
    NONCLIENTMETRICSA m{};
    m.cbSize = sizeof m;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0);
    return UniqueFont(CreateFontIndirectA(&m.lfStatusFont));
  }();
  return font ? font.Get() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

}  // namespace win
