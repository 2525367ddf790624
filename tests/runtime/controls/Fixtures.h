#pragma once
// Small things the control tests share: a form to put controls on, a message pump, a test glyph.
#include <windows.h>

#include <chrono>

#include "controls/DialogKeys.h"
#include "winbase/Handle.h"
#include "winbase/Window.h"

namespace taluma::controls::test {

// A plain top-level form; like the dialogs, it reflects its children's notifications.
class Form : public win::Window {
 public:
  bool Create(const char* title, int w, int h, int x = 40, int y = 40) {
    if (!win::RegisterWindowClass({"TalumaTestForm", CS_HREDRAW | CS_VREDRAW, nullptr, GetSysColorBrush(COLOR_BTNFACE)}))
      return false;
    RECT r{0, 0, w, h};
    AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, FALSE, 0);
    return CreateOwn("TalumaTestForm", nullptr, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0,
                     {x, y, r.right - r.left, r.bottom - r.top}, title);
  }
};

// Runs the form's messages, the dialog keys first, for about `ms` milliseconds.
inline void Pump(int ms = 50) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  do {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (TranslateDialogKey(msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    Sleep(5);
  } while (std::chrono::steady_clock::now() < end);
}

// A 16 x 16 glyph: teal background (the transparent colour, top-left) with a red 8 x 8 square in
// the middle (pixels 4..11).
inline win::UniqueBitmap MakeGlyph() {
  win::WindowDC screen(nullptr);
  win::UniqueMemoryDC dc(CreateCompatibleDC(screen.Get()));
  win::UniqueBitmap bmp(CreateCompatibleBitmap(screen.Get(), 16, 16));
  {
    win::SelectObjectRestorer keep(dc.Get(), bmp.Get());
    RECT all{0, 0, 16, 16}, square{4, 4, 12, 12};
    win::UniqueBrush teal(CreateSolidBrush(RGB(0, 128, 128))), red(CreateSolidBrush(RGB(255, 0, 0)));
    FillRect(dc.Get(), &all, teal.Get());
    FillRect(dc.Get(), &square, red.Get());
  }
  return bmp;
}

}  // namespace taluma::controls::test
