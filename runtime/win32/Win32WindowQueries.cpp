/*
 * Answers questions about windows, processes and the cursor by asking the system afresh on each
 * call, so results can be out of date as soon as they return. Window handles cross the interface
 * as WindowId integers, converted at the edges. The process and module lists share one lazily
 * loaded set of library entry points. Text of a single window is fetched by message with a time
 * limit, and MdiChild builds on that; the list of top-level windows uses the quicker stored
 * titles.
 */
#include "win32/Win32WindowQueries.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "winbase/Handle.h"

namespace taluma {
namespace {

HWND HwndOf(WindowId id) { return reinterpret_cast<HWND>(id); }
// A null handle becomes 0, so a query that finds no window returns 0.
WindowId Id(HWND h) { return reinterpret_cast<WindowId>(h); }

// The process-status library, loaded by name on first use and kept.
struct Psapi {
  using EnumProcessesFn = BOOL(WINAPI*)(DWORD*, DWORD, DWORD*);
  using EnumModulesFn = BOOL(WINAPI*)(HANDLE, HMODULE*, DWORD, DWORD*);
  using ModuleNameFn = DWORD(WINAPI*)(HANDLE, HMODULE, LPSTR, DWORD);
  // Never freed, because the four pointers below lead into this library.
  HMODULE lib = nullptr;
  EnumProcessesFn enumProcesses = nullptr;
  EnumModulesFn enumModules = nullptr;
  ModuleNameFn baseName = nullptr;
  ModuleNameFn fileName = nullptr;

  // A failed load is tried again on the next call. Once the library is loaded the entry points are
  // not looked up again, so one missing entry keeps the answer false.
  bool Ready() {
    if (!lib) {
      lib = LoadLibraryA("PSAPI.dll");
      if (!lib) return false;
      enumProcesses = reinterpret_cast<EnumProcessesFn>(reinterpret_cast<void*>(GetProcAddress(lib, "EnumProcesses")));
      enumModules = reinterpret_cast<EnumModulesFn>(reinterpret_cast<void*>(GetProcAddress(lib, "EnumProcessModules")));
      baseName = reinterpret_cast<ModuleNameFn>(reinterpret_cast<void*>(GetProcAddress(lib, "GetModuleBaseNameA")));
      fileName = reinterpret_cast<ModuleNameFn>(reinterpret_cast<void*>(GetProcAddress(lib, "GetModuleFileNameExA")));
    }
    return enumProcesses && enumModules && baseName && fileName;
  }
};
Psapi& ProcessStatus() {
  static Psapi p;
  return p;
}

// EnumWindows calls this for each window; TRUE keeps the enumeration going.
BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM param) {
  auto* out = reinterpret_cast<std::vector<WindowInfo>*>(param);
  WindowInfo w;
  w.handle = reinterpret_cast<WindowId>(hwnd);
  char buf[256];
  // The limit of 128 includes the terminator, so titles are cut to 127 characters. For another
  // program's window this reads the title the system keeps, so a hung program does not block the
  // list.
  const int n = GetWindowTextA(hwnd, buf, 128);
  w.title.assign(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
  const int c = GetClassNameA(hwnd, buf, sizeof buf);
  w.className.assign(buf, c > 0 ? static_cast<std::size_t>(c) : 0);
  out->push_back(std::move(w));
  return TRUE;
}

}  // namespace

std::vector<WindowInfo> Win32Windows::TopLevelWindows() {
  std::vector<WindowInfo> out;
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&out));
  return out;
}

bool Win32Windows::IsWindowHandle(WindowId handle) { return IsWindow(reinterpret_cast<HWND>(handle)) != FALSE; }

WindowId Win32Windows::DesktopWindow() { return reinterpret_cast<WindowId>(GetDesktopWindow()); }

// Appends to out without clearing it. Processes that cannot be opened or named are left out, so
// true does not mean that the list is complete.
bool Win32Windows::Processes(std::vector<ProcessInfo>& out) {
  Psapi& ps = ProcessStatus();
  if (!ps.Ready()) return false;
  DWORD ids[1024];
  DWORD bytes = 0;
  if (!ps.enumProcesses(ids, sizeof ids, &bytes)) return false;
  // bytes is the size actually filled in: 400 bytes are 100 ids. The array caps the list at 1024.
  for (DWORD i = 0; i < bytes / sizeof(DWORD); ++i) {
    win::UniqueKernelHandle p(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, ids[i]));
    if (!p) continue;
    char name[MAX_PATH + 1];
    // The null module stands for the program itself, so the name is that of its executable.
    const DWORD n = ps.baseName(p.Get(), nullptr, name, MAX_PATH);
    if (n == 0) continue;
    out.push_back({ids[i], std::string(name, n)});
  }
  return true;
}

bool Win32Windows::Modules(std::int64_t processId, std::vector<std::string>& out) {
  Psapi& ps = ProcessStatus();
  // A negative id is refused before the cast, which would turn -1 into 4294967295.
  if (!ps.Ready() || processId < 0) return false;
  win::UniqueKernelHandle p(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, static_cast<DWORD>(processId)));
  if (!p) return false;
  HMODULE modules[1024];
  DWORD bytes = 0;
  if (ps.enumModules(p.Get(), modules, sizeof modules, &bytes)) {
    // Here bytes is the size needed for all modules, which may exceed the array: 1500 modules with
    // 8-byte handles report 12000 bytes, and the count is held to 1024.
    const DWORD count = std::min<DWORD>(bytes / sizeof(HMODULE), 1024);
    for (DWORD i = 0; i < count; ++i) {
      char name[MAX_PATH + 1];
      const DWORD n = ps.fileName(p.Get(), modules[i], name, MAX_PATH);
      if (n > 0) out.emplace_back(name, n);
    }
  }
  // Still true when the modules could not be listed; false is kept for a process that could not be
  // opened, a negative id or a missing library.
  return true;
}


WindowId Win32WindowQueries::ForegroundWindow() { return Id(GetForegroundWindow()); }

std::string Win32WindowQueries::WindowText(WindowId window) {
  // Asked with the message, so that any length comes back (and controls of other programs answer);
  // a window whose program does not answer gives the title the system keeps instead of a hang.
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutA(HwndOf(window), WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length)) {
    char title[512];
    const int n = GetWindowTextA(HwndOf(window), title, sizeof title);
    return std::string(title, n > 0 ? static_cast<std::size_t>(n) : 0);
  }
  if (length == 0) return {};
  // WM_GETTEXT counts the terminator in the buffer size but not in its answer: a title of 7
  // characters needs 8 bytes and reports 7.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  DWORD_PTR got = 0;
  if (!SendMessageTimeoutA(HwndOf(window), WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                           2000, &got))
    got = 0;
  // The text may have changed between the two messages, so the length follows the second answer,
  // held to the buffer. A timeout there gives an empty string.
  text.resize(std::min<std::size_t>(static_cast<std::size_t>(got), text.size()));
  return text;
}

std::string Win32WindowQueries::WindowClass(WindowId window) {
  char name[128];
  const int n = GetClassNameA(HwndOf(window), name, sizeof name);
  return n > 0 ? std::string(name, static_cast<std::size_t>(n)) : std::string();
}

// First, last, previous and next refer to windows on the same level, in front-to-back order.
WindowId Win32WindowQueries::RelatedWindow(WindowId window, WindowRelation relation) {
  switch (relation) {
    case WindowRelation::Child: return Id(GetWindow(HwndOf(window), GW_CHILD));
    case WindowRelation::Owner: return Id(GetWindow(HwndOf(window), GW_OWNER));
    case WindowRelation::First: return Id(GetWindow(HwndOf(window), GW_HWNDFIRST));
    case WindowRelation::Last: return Id(GetWindow(HwndOf(window), GW_HWNDLAST));
    case WindowRelation::Prev: return Id(GetWindow(HwndOf(window), GW_HWNDPREV));
    case WindowRelation::Next: return Id(GetWindow(HwndOf(window), GW_HWNDNEXT));
  }
  return 0;
}

// Looks for the client area directly below the frame, then walks its children from the front. The
// title must match exactly, case included, and the first match wins. Each comparison fetches the
// text by message, so unresponsive children can slow it down.
WindowId Win32WindowQueries::MdiChild(WindowId window, const std::string& title) {
  const HWND client = FindWindowExA(HwndOf(window), nullptr, "MDIClient", nullptr);
  if (!client) return 0;
  for (HWND child = GetWindow(client, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (WindowText(Id(child)) == title) return Id(child);
  return 0;
}

WindowId Win32WindowQueries::WindowAtPoint(int x, int y) { return Id(WindowFromPoint(POINT{x, y})); }

bool Win32WindowQueries::WindowPlacement(WindowId window, Rect& screen, int& showState) {
  RECT r;
  if (!GetWindowRect(HwndOf(window), &r)) return false;
  screen = {r.left, r.top, r.right, r.bottom};
  // Minimised gives 2, maximised 3 and anything else 1; the minimised test comes first.
  showState = IsIconic(HwndOf(window)) ? 2 : IsZoomed(HwndOf(window)) ? 3 : 1;
  return true;
}

std::int64_t Win32WindowQueries::SendWindowMessage(WindowId window, unsigned message, const MessageParam& w,
                                                   const MessageParam& l) {
  // Text goes as the address of a private copy with room for what a receiver may append; what it
  // writes there is not read back.
  auto buffer = [](const MessageParam& p) {
    std::vector<char> b(p.text.begin(), p.text.end());
    // "abc" becomes 7 bytes, and even an empty text has 4, so data() points to a terminated
    // string.
    b.resize(b.size() + 4, '\0');
    return b;
  };
  std::vector<char> wText = buffer(w), lText = buffer(l);
  const WPARAM wp = w.isText ? reinterpret_cast<WPARAM>(wText.data()) : static_cast<WPARAM>(w.value);
  const LPARAM lp = l.isText ? reinterpret_cast<LPARAM>(lText.data()) : static_cast<LPARAM>(l.value);
  // SendMessageA returns only after the receiver has handled the message, so both buffers outlive
  // their use.
  return static_cast<std::int64_t>(SendMessageA(HwndOf(window), message, wp, lp));
}

// On failure x and y keep their previous values.
bool Win32WindowQueries::CursorPos(int& x, int& y) {
  POINT p;
  if (!GetCursorPos(&p)) return false;
  x = p.x;
  y = p.y;
  return true;
}

}  // namespace taluma
