/*
 * Runs a top-level window from class registration to its last message. Create passes `this` to
 * CreateWindowExA and never sets hwnd_ itself; the bound window procedure is given that member and
 * routes messages to Dispatch. Dispatch keeps creation, closing and destruction to itself and
 * passes the rest to OnMessage. hwnd_ is the shared state: non-null means open, and WM_NCDESTROY
 * clears it so that Create can run again.
 */
#include "Form.h"

#include <algorithm>

#include "BoundWindowProc.h"
#include "Delay.h"

namespace win {

// The window goes while messageFont_ and shortcuts_ still exist, because members are destroyed
// after this body.
Form::~Form() { Destroy(); }

void Form::Destroy() {
  if (hwnd_) DestroyWindow(hwnd_);
}

bool Form::Create(HWND owner, const char* className, const std::string& title, int clientWidth, int clientHeight) {
  if (hwnd_) return true;
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = BoundWindowProc<Form, &Form::hwnd_, &Form::Dispatch>;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hIcon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
  wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = className;
  if (!RegisterClassExA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;

  NONCLIENTMETRICSA ncm{};
  ncm.cbSize = sizeof ncm;
  if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0))
    messageFont_.Reset(CreateFontIndirectA(&ncm.lfMessageFont));

  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  RECT r{0, 0, clientWidth, clientHeight};
  // Grows the client rectangle by caption and borders. Its left and top turn negative, so the
  // outer size is a difference: left -3 and right 303 give 306.
  AdjustWindowRectEx(&r, style, FALSE, WS_EX_CONTROLPARENT);
  const int width = r.right - r.left, height = r.bottom - r.top;
  // Beside the owner where the screen has room, else below it, else over its lower part: the
  // owner's text and status stay in sight where they can.
  int x = CW_USEDEFAULT, y = CW_USEDEFAULT;
  RECT o{}, work{};
  if (owner && GetWindowRect(owner, &o) && SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) {
    if (o.right + width <= work.right) {
      x = o.right;
      y = o.top;
    } else if (o.bottom + height <= work.bottom) {
      x = o.left;
      y = o.bottom;
    } else {
      x = o.left + 48;
      y = o.top + 48;
    }
    // The upper limit is applied first, so a window larger than the work area keeps its left edge
    // visible. With a work area of 0 to 1920 and width 400, x = 1700 becomes 1520.
    x = std::max(static_cast<int>(work.left), std::min(x, static_cast<int>(work.right) - width));
    y = std::max(static_cast<int>(work.top), std::min(y, static_cast<int>(work.bottom) - height));
  }
  if (!CreateWindowExA(WS_EX_CONTROLPARENT, className, title.c_str(), style, x, y, width, height, owner, nullptr,
                       wc.hInstance, this))
    return false;
  AddDialogWindow(hwnd_, shortcuts_.Get());
  return true;
}

void Form::Bring() const {
  if (!hwnd_) return;
  ShowWindow(hwnd_, IsIconic(hwnd_) ? SW_RESTORE : SW_SHOW);
  SetForegroundWindow(hwnd_);
}

void Form::SetShortcuts(UniqueAccelerators shortcuts) {
  shortcuts_ = std::move(shortcuts);
  // The assignment above destroyed the old table, so an open window must be registered again with
  // the new handle.
  if (hwnd_) AddDialogWindow(hwnd_, shortcuts_.Get());
}

void Form::ApplyMessageFont() const {
  const HFONT font = MessageFont();
  if (!font) return;
  SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  for (HWND child = GetWindow(hwnd_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

LRESULT Form::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_CTLCOLORSTATIC) {
    // A read-only edit asks as a static does: it keeps the window colour, labels the face colour.
    char cls[16] = {};
    GetClassNameA(reinterpret_cast<HWND>(lp), cls, sizeof cls);
    const bool edit = lstrcmpiA(cls, "Edit") == 0;
    const HDC dc = reinterpret_cast<HDC>(wp);
    SetBkColor(dc, GetSysColor(edit ? COLOR_WINDOW : COLOR_BTNFACE));
    if (edit) SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(edit ? COLOR_WINDOW : COLOR_BTNFACE));
  }
  return DefWindowProcA(hwnd_, msg, wp, lp);
}

LRESULT Form::Dispatch(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      OnCreate();
      return 0;
    case WM_CLOSE:
      DestroyWindow(hwnd_);
      return 0;
    case WM_DESTROY:
      // Child controls still exist during WM_DESTROY, so OnDestroy can read them.
      OnDestroy();
      RemoveDialogWindow(hwnd_);
      return 0;
    case WM_NCDESTROY: {
      // Copied because DefWindowProcA still needs the handle after hwnd_ is cleared.
      const HWND hwnd = hwnd_;
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
      hwnd_ = nullptr;
      return DefWindowProcA(hwnd, msg, wp, lp);
    }
    default:
      return OnMessage(msg, wp, lp);
  }
}

}  // namespace win
