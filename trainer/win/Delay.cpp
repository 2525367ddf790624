/*
 * Pumps window messages until the queue is empty, for a given time, or until the program quits.
 * Each way passes messages to Dispatch, which offers those of registered windows to their
 * shortcuts and dialog keys before normal delivery.
 */
#include "Delay.h"

#include <vector>

namespace win {
namespace {

struct DialogWindow {
  HWND hwnd;
  HACCEL shortcuts;
};
HWND g_dialogWindow = nullptr;
std::vector<DialogWindow> g_dialogWindows;

void Dispatch(MSG& msg) {
  if (msg.hwnd && !g_dialogWindows.empty()) {
    // Keys arrive at the focused child, while registration is by top-level window.
    const HWND root = GetAncestor(msg.hwnd, GA_ROOT);
    for (const DialogWindow& d : g_dialogWindows) {
      if (d.hwnd != root) continue;
      // Shortcuts go first, because dialog handling may consume the same key.
      if (d.shortcuts && TranslateAcceleratorA(root, d.shortcuts, &msg)) return;
      if (IsDialogMessageA(root, &msg)) return;
      break;
    }
  }
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
}
}  // namespace

void SetDialogWindow(HWND hwnd) {
  if (g_dialogWindow) RemoveDialogWindow(g_dialogWindow);
  g_dialogWindow = hwnd;
  if (hwnd) AddDialogWindow(hwnd);
}

void AddDialogWindow(HWND hwnd, HACCEL shortcuts) {
  for (DialogWindow& d : g_dialogWindows) {
    if (d.hwnd != hwnd) continue;
    if (shortcuts) d.shortcuts = shortcuts;
    return;
  }
  g_dialogWindows.push_back({hwnd, shortcuts});
}

void RemoveDialogWindow(HWND hwnd) {
  std::erase_if(g_dialogWindows, [hwnd](const DialogWindow& d) { return d.hwnd == hwnd; });
}

bool ProcessMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // Posted again because PeekMessage removed it and the outer loop must still see it.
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
    // Unsigned subtraction survives the counter's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
    const DWORD passed = GetTickCount() - start;
    if (passed >= ms) return;
    // Sleeps for the remaining time at most, waking early for new messages.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - passed, QS_ALLINPUT);
  }
}

int RunMessageLoop() {
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) Dispatch(msg);
  return static_cast<int>(msg.wParam);
}

}  // namespace win
