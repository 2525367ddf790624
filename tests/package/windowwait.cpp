// windowwait: waits for a top-level window of a class (and, if given, a title prefix) to be shown,
// prints its title, and with --close asks it to close and waits until it is gone. With --exe only a
// window of a process started from that program file counts (another copy may be running).
//   windowwait --class C [--title PREFIX] [--exe PATH] [--timeout MS] [--close]
// Exit status 0 when found (and closed), 1 otherwise.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Search {
  std::string cls, title, exe;
  HWND found = nullptr;
};

bool FromProgram(HWND hwnd, const std::string& exe) {
  if (exe.empty()) return true;
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (!process) return false;
  char path[MAX_PATH] = {};
  DWORD size = MAX_PATH;
  const bool ok = QueryFullProcessImageNameA(process, 0, path, &size) && lstrcmpiA(path, exe.c_str()) == 0;
  CloseHandle(process);
  return ok;
}

BOOL CALLBACK Visit(HWND hwnd, LPARAM param) {
  auto& s = *reinterpret_cast<Search*>(param);
  char cls[256] = {}, title[512] = {};
  GetClassNameA(hwnd, cls, sizeof cls);
  GetWindowTextA(hwnd, title, sizeof title);
  if (IsWindowVisible(hwnd) && s.cls == cls && std::string(title).rfind(s.title, 0) == 0 &&
      FromProgram(hwnd, s.exe)) {
    s.found = hwnd;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  Search s;
  DWORD timeoutMs = 20000;
  bool close = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--class" && hasValue) s.cls = argv[++i];
    else if (a == "--title" && hasValue) s.title = argv[++i];
    else if (a == "--exe" && hasValue) s.exe = argv[++i];
    else if (a == "--timeout" && hasValue) timeoutMs = static_cast<DWORD>(std::strtoul(argv[++i], nullptr, 10));
    else if (a == "--close") close = true;
    else {
      std::fprintf(stderr, "usage: windowwait --class C [--title PREFIX] [--exe PATH] [--timeout MS] [--close]\n");
      return 2;
    }
  }
  const ULONGLONG until = GetTickCount64() + timeoutMs;
  while (EnumWindows(Visit, reinterpret_cast<LPARAM>(&s)), !s.found) {
    if (GetTickCount64() > until) {
      std::fprintf(stderr, "windowwait: no window of class %s\n", s.cls.c_str());
      return 1;
    }
    Sleep(100);
  }
  char title[512] = {};
  GetWindowTextA(s.found, title, sizeof title);
  std::printf("title=%s\n", title);
  if (!close) return 0;
  PostMessageA(s.found, WM_CLOSE, 0, 0);
  while (IsWindow(s.found)) {
    if (GetTickCount64() > until) {
      std::fprintf(stderr, "windowwait: the window did not close\n");
      return 1;
    }
    Sleep(100);
  }
  return 0;
}
