#include "winbase/Handle.h"

namespace win {

bool WindowTimer::Start(HWND hwnd, UINT_PTR id, UINT ms) {
  Stop();
  if (!SetTimer(hwnd, id, ms, nullptr)) return false;
  hwnd_ = hwnd;
  id_ = id;
  return true;
}

void WindowTimer::Stop() {
  // A timer dies with its window; KillTimer on a destroyed window is harmless.
  if (hwnd_) KillTimer(hwnd_, id_);
  hwnd_ = nullptr;
}

}  // namespace win
