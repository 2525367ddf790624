#pragma once
// The one way the runtime makes window classes and routes messages to C++ objects: a window is an
// object derived from win::Window; its messages arrive in the virtual HandleMessage, whether the
// window is of a class we registered or a system control we subclassed.
#include <windows.h>

#include <string>

namespace win {

struct Place {
  int left, top, width, height;
};

// Messages a parent reflects to the child that owns them arrive at the child as kReflect + message:
// WM_COMMAND, WM_NOTIFY, WM_DRAWITEM, WM_MEASUREITEM, WM_HSCROLL, WM_VSCROLL and WM_CTLCOLOR*.
inline constexpr UINT kReflect = WM_APP + 0x1C00;

struct WindowClassSpec {
  const char* name;
  UINT style = CS_HREDRAW | CS_VREDRAW;
  HCURSOR cursor = nullptr;  // null: the arrow
  HBRUSH background = nullptr;
};

// Registers a class whose windows are served by win::Window (once per name and process; later
// calls only answer true). False when the system refuses.
bool RegisterWindowClass(const WindowClassSpec& spec);

class Window {
 public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  // Destroys the window if it still exists; a window destroyed with its parent leaves nothing to do.
  virtual ~Window();

  HWND Handle() const { return hwnd_; }
  explicit operator bool() const { return hwnd_ != nullptr; }
  // The object behind one of our windows, or null for any other window.
  static Window* FromHandle(HWND hwnd);

  void Destroy();
  void SetBounds(const Place& p);
  Place PlaceInParent() const;  // in the parent's client coordinates
  RECT ClientRect() const;
  void Invalidate(bool erase = false) const;
  void SetText(const std::string& text) const { SetWindowTextA(hwnd_, text.c_str()); }
  std::string Text() const;
  void SetVisible(bool on) const { ShowWindow(hwnd_, on ? SW_SHOWNA : SW_HIDE); }
  void SetFont(HFONT font) const { SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE); }
  HFONT Font() const { return reinterpret_cast<HFONT>(SendMessageA(hwnd_, WM_GETFONT, 0, 0)); }
  bool Enabled() const { return IsWindowEnabled(hwnd_) != FALSE; }
  virtual void SetEnabled(bool on);

 protected:
  // A window of a class registered with RegisterWindowClass.
  bool CreateOwn(const char* cls, HWND parent, DWORD style, DWORD exStyle, const Place& p,
                 const std::string& text = {}, int id = 0);
  // A system control (BUTTON, EDIT, msctls_trackbar32, ...) subclassed so that its messages reach us.
  bool CreateSystem(const char* cls, HWND parent, DWORD style, DWORD exStyle, const Place& p,
                    const std::string& text = {}, int id = 0);

  // Everything not handled goes to DefaultProc; the base version reflects a child's notifications
  // back to it and answers a reflected message the way the parent's default would have.
  virtual LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);
  // The system's handling: the control's own procedure when subclassed, DefWindowProc otherwise.
  LRESULT DefaultProc(UINT msg, WPARAM wp, LPARAM lp);
  // Called once the window is gone (its handle is already cleared).
  virtual void Destroyed() {}

 private:
  static LRESULT CALLBACK OwnProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR ref);
  LRESULT Dispatch(UINT msg, WPARAM wp, LPARAM lp);
  void Detach();
  friend bool RegisterWindowClass(const WindowClassSpec& spec);

  HWND hwnd_ = nullptr;
  bool subclassed_ = false;
  HFONT font_ = nullptr;  // for our own classes; system controls keep theirs
};

// Sends a notification the parent received to the child that owns it (as kReflect + msg), when that
// child is one of ours. True when reflected; `result` is the child's answer.
bool ReflectToChild(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

// A window's own background colour, which the static texts and check boxes inside it show when they
// have none of their own (null: it has none, its parent's shows). The window keeps the brush alive.
void SetBackgroundBrush(HWND hwnd, HBRUSH brush);
// The brush of the nearest of `hwnd`'s ancestors (itself excluded) that has one; null when none has.
HBRUSH InheritedBackground(HWND hwnd);

// The font every control starts with: the system's message font (status font on request), made once.
HFONT DefaultGuiFont();
HFONT StatusFont();

}  // namespace win
