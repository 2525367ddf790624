#include "EncoderStart.h"

#include <windows.h>
#include <shellapi.h>

namespace wave {

void StartEncoder(const std::string& encoderPath, const std::string& parameters) {
  // Keep handling messages while waiting: the window stays responsive and the device's last
  // notifications can still arrive.
  const DWORD start = GetTickCount();
  bool quitting = false;
  while (GetTickCount() - start < 200) {
    MSG msg;
    while (!quitting && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));  // leave it for the real message loop
        quitting = true;
        break;
      }
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    Sleep(10);
  }
  ShellExecuteA(nullptr, "open", encoderPath.c_str(), parameters.c_str(), nullptr, SW_HIDE);
}

}  // namespace wave
