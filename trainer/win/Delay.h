#pragma once
// Waiting on the window's thread without freezing it: these keep handling window messages.
#include <windows.h>

namespace win {

// The window whose dialog keys (Tab, arrows, Enter) the message loop hands to IsDialogMessage.
void SetDialogWindow(HWND hwnd);

// Another top-level window handled the same way, or new keyboard shortcuts for one already known;
// `shortcuts` (may be null) are tried first for every message to the window or its controls. The
// table stays the caller's. Removed again before the window goes.
void AddDialogWindow(HWND hwnd, HACCEL shortcuts = nullptr);
void RemoveDialogWindow(HWND hwnd);

// Handles every message waiting now. Returns false when a WM_QUIT was seen; it is posted again so
// the main loop still ends.
bool ProcessMessages();

// Handles messages until at least `ms` milliseconds have passed. Sleeps in the system between
// messages rather than spinning.
void Delay(DWORD ms);

// Handles messages until `done()` holds or a WM_QUIT arrives; waits for each message in between.
template <class Pred>
void ProcessMessagesUntil(Pred done) {
  while (!done()) {
    if (!ProcessMessages()) return;
    if (done()) return;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
  }
}

// The main message loop; returns the exit code of WM_QUIT.
int RunMessageLoop();

}  // namespace win
