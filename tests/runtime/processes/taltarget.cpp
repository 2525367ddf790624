// A second program for the process and window cases: the runtime starts it, waits for it, pipes it,
// ends it or types into its window, and it reports what it saw.
//
//   taltarget exit N            ends with exit code N
//   taltarget sleep MS          sleeps, then ends with 0
//   taltarget print N FILE      writes N numbered lines to its standard output and the same bytes to FILE
//   taltarget spew BYTES        writes BYTES bytes of text to its standard output, 4096 at a time
//   taltarget window TITLE      a window with an edit box; when closed, writes report.txt in its folder:
//                               "rect left,top,width,height", "title <its title>" and
//                               "text <what the edit box holds>"
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

HWND gEdit = nullptr;

void WriteReport(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  char text[512] = {};
  GetWindowTextA(gEdit, text, sizeof text);
  char title[256] = {};
  GetWindowTextA(hwnd, title, sizeof title);
  char line[1000];
  std::snprintf(line, sizeof line, "rect %ld,%ld,%ld,%ld\r\ntitle %s\r\ntext %s\r\n", r.left, r.top,
                r.right - r.left, r.bottom - r.top, title, text);
  if (FILE* f = std::fopen("report.txt", "wb")) {
    std::fputs(line, f);
    std::fclose(f);
  }
}

LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      gEdit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 4, 4, 200, 24, hwnd,
                              nullptr, GetModuleHandleA(nullptr), nullptr);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wp) != WA_INACTIVE) SetFocus(gEdit);
      return 0;
    case WM_CLOSE:
      WriteReport(hwnd);
      DestroyWindow(hwnd);
      return 0;
    case WM_TIMER:  // nobody closed it: give up without a report
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

int Window(const char* title) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = WndProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = "TalumaTarget";
  RegisterClassA(&wc);
  HWND hwnd = CreateWindowExA(0, "TalumaTarget", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 240, 120, nullptr,
                              nullptr, wc.hInstance, nullptr);
  if (!hwnd) return 1;
  SetFocus(gEdit);
  SetTimer(hwnd, 1, 20000, nullptr);
  MSG m;
  while (GetMessageA(&m, nullptr, 0, 0) > 0) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
  return 0;
}

int Print(int lines, const char* file) {
  std::string all;
  char line[64];
  for (int i = 1; i <= lines; ++i) {
    std::snprintf(line, sizeof line, "line %06d of %d\r\n", i, lines);
    all += line;
  }
  if (FILE* f = std::fopen(file, "wb")) {
    std::fwrite(all.data(), 1, all.size(), f);
    std::fclose(f);
  }
  // In small pieces, as a listing program writes: the reader has to keep up with the pipe.
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  for (std::size_t at = 0; at < all.size(); at += 1000) {
    DWORD written = 0;
    const DWORD n = static_cast<DWORD>(std::min<std::size_t>(1000, all.size() - at));
    if (!WriteFile(out, all.data() + at, n, &written, nullptr)) return 2;
  }
  return 0;
}

int Spew(long long bytes) {
  char block[4096];
  for (std::size_t i = 0; i < sizeof block; ++i) block[i] = static_cast<char>(i % 64 == 63 ? '\n' : 'a' + i % 26);
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  for (long long left = bytes; left > 0;) {
    const DWORD n = static_cast<DWORD>(std::min<long long>(left, sizeof block));
    DWORD written = 0;
    if (!WriteFile(out, block, n, &written, nullptr) || written != n) return 2;
    left -= n;
  }
  return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  const int argc = __argc;
  char** argv = __argv;
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "exit" && argc > 2) return std::atoi(argv[2]);
  if (mode == "sleep" && argc > 2) {
    Sleep(static_cast<DWORD>(std::atoi(argv[2])));
    return 0;
  }
  if (mode == "print" && argc > 3) return Print(std::atoi(argv[2]), argv[3]);
  if (mode == "spew" && argc > 2) return Spew(std::atoll(argv[2]));
  if (mode == "window" && argc > 2) return Window(argv[2]);
  return 100;
}
