#include "Delay.h"

namespace win {
namespace {
HWND g_dialogWindow = nullptr;

void Dispatch(MSG& msg) {
  if (g_dialogWindow && IsDialogMessageA(g_dialogWindow, &msg)) return;
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
}
}  // namespace

void SetDialogWindow(HWND hwnd) { g_dialogWindow = hwnd; }

bool ProcessMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    Dispatch(msg);
  }
  return true;
}

void Delay(DWORD ms) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (!ProcessMessages()) return;
    const DWORD passed = GetTickCount() - start;
    if (passed >= ms) return;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - passed, QS_ALLINPUT);
  }
}

int RunMessageLoop() {
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) Dispatch(msg);
  return static_cast<int>(msg.wParam);
}

}  // namespace win
