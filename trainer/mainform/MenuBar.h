#pragma once
// The main window's menu bar, above the client area (which keeps its size): Learn (the copy check,
// instant recognition and the statistics) and Options (the settings window, the adaptive Koch level
// and the weighting). The learning commands have keyboard shortcuts, shown in the menu.
#include <windows.h>

#include "win/WinHandle.h"

namespace mainform {

// The menu for CreateWindow; the window destroys it with itself.
HMENU BuildMenuBar();
// The commands' shortcuts, for the message loop.
win::UniqueAccelerators BuildMenuShortcuts();
void SetMenuCheck(HWND window, int command, bool on);

}  // namespace mainform
