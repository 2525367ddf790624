// The yardstick for dialog_bench.sh: a plain Win32 program of our own that makes the same window
// with the same 200 common controls the script makes (argument: how many), shows it, lets it paint
// and ends. Nothing but the system's controls and one message loop.
#include <windows.h>

#include <commctrl.h>

#include <cstdlib>

namespace {

LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProcA(h, msg, wp, lp); }

}  // namespace

int WINAPI WinMain(HINSTANCE inst, HINSTANCE, LPSTR cmd, int) {
  const int count = cmd && *cmd ? std::atoi(cmd) : 200;
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&icc);
  WNDCLASSA wc{};
  wc.lpfnWndProc = Proc;
  wc.hInstance = inst;
  wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  wc.lpszClassName = "PlainBench";
  RegisterClassA(&wc);
  HWND form = CreateWindowExA(WS_EX_CONTROLPARENT, "PlainBench", "Bench", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0,
                              1000, 800, nullptr, nullptr, inst, nullptr);
  NONCLIENTMETRICSA m{};
  m.cbSize = sizeof m;
  SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0);
  HFONT font = CreateFontIndirectA(&m.lfMessageFont);
  // The script's mix, in the same places: six kinds in turn on a grid of 20 rows.
  for (int i = 0; i < count; ++i) {
    const int top = 10 + (i % 20) * 38, left = 10 + (i / 20) * 98;
    HWND c = nullptr;
    switch (i % 6) {
      case 0: c = CreateWindowExA(0, "BUTTON", "Button", WS_CHILD | WS_VISIBLE | WS_TABSTOP, left, top, 90, 24, form, nullptr, inst, nullptr); break;
      case 1: c = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "text", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, left, top, 90, 21, form, nullptr, inst, nullptr); break;
      case 2: c = CreateWindowExA(0, "BUTTON", "Check", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, left, top, 90, 18, form, nullptr, inst, nullptr); break;
      case 3: c = CreateWindowExA(0, "STATIC", "Label", WS_CHILD | WS_VISIBLE, left, top, 90, 18, form, nullptr, inst, nullptr); break;
      case 4: c = CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, left, top, 90, 24, form, nullptr, inst, nullptr); break;
      default: c = CreateWindowExA(0, TRACKBAR_CLASSA, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, left, top, 90, 24, form, nullptr, inst, nullptr); break;
    }
    SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  ShowWindow(form, SW_SHOW);
  UpdateWindow(form);
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  DestroyWindow(form);
  DeleteObject(font);
  return 0;
}
