#pragma once
// The window procedure of a class whose objects each own one window: the object handed to
// CreateWindowEx is bound at WM_NCCREATE (its handle member set, the pointer kept in the window's
// user data) and gets every later message. Nothing may unwind into the system's dispatcher.
// Named inside the class, so the members may be private:
//   wc.lpfnWndProc = win::BoundWindowProc<Main, &Main::hwnd_, &Main::WndProc>;
#include <windows.h>

namespace win {

template <class T, HWND T::*Handle, LRESULT (T::*Proc)(UINT, WPARAM, LPARAM)>
LRESULT CALLBACK BoundWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  T* self = nullptr;
  if (msg == WM_NCCREATE) {
    self = static_cast<T*>(reinterpret_cast<CREATESTRUCTA*>(lp)->lpCreateParams);
    self->*Handle = hwnd;
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  } else {
    self = reinterpret_cast<T*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  }
  if (!self) return DefWindowProcA(hwnd, msg, wp, lp);
  try {
    return (self->*Proc)(msg, wp, lp);
  } catch (...) {
    return DefWindowProcA(hwnd, msg, wp, lp);
  }
}

}  // namespace win
