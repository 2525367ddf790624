// The system side of the shared lookups, string-list fillers, timers and waits.
#include <windows.h>
#include <commdlg.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <exception>

#include "language/Events.h"
#include "language/DateTime.h"
#include "win32/Win32CorePlatform.h"
#include "winbase/Handle.h"

namespace taluma {
namespace {




// A day number with the time of day as its fraction: 06:00 is 21600 / 86400 = 0.25. A date that
// EncodeDate refuses counts as day 0, leaving only the time.
double DateTimeOf(const SYSTEMTIME& t) {
  return EncodeDate(t.wYear, t.wMonth, t.wDay).value_or(0.0) +
         (t.wHour * 3600.0 + t.wMinute * 60.0 + t.wSecond + t.wMilliseconds / 1000.0) / 86400.0;
}


// Called when the thread that started the timer dispatches its messages. `id` is the number that
// StartTimer returned.
void CALLBACK ScriptTimerProc(HWND, UINT, UINT_PTR id, DWORD) {
  try {
    TimerTick(static_cast<unsigned>(id));
  } catch (...) {
    // Nothing may unwind into the system's dispatcher.
  }
}

// The process-status library, loaded by name on first use and kept.
struct Psapi {
  using EnumProcessesFn = BOOL(WINAPI*)(DWORD*, DWORD, DWORD*);
  using EnumModulesFn = BOOL(WINAPI*)(HANDLE, HMODULE*, DWORD, DWORD*);
  using ModuleNameFn = DWORD(WINAPI*)(HANDLE, HMODULE, LPSTR, DWORD);
  // Stays loaded, because the pointers below lead into it.
  HMODULE lib = nullptr;
  EnumProcessesFn enumProcesses = nullptr;
  EnumModulesFn enumModules = nullptr;
  ModuleNameFn baseName = nullptr;
  ModuleNameFn fileName = nullptr;

  // Loads the library on the first call and only tests the pointers afterwards. A failed load is
  // tried again next time; a missing export makes this false on each call.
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

// Gets one call per font and character set, so the same name can come several times; ScreenFonts
// removes the repeats. Returning 1 continues the enumeration.
int CALLBACK CollectFont(const LOGFONTA* lf, const TEXTMETRICA*, DWORD, LPARAM param) {
  auto* names = reinterpret_cast<std::vector<std::string>*>(param);
  if (lf->lfFaceName[0] != '@') names->push_back(lf->lfFaceName);  // vertical variants are not screen fonts
  return 1;
}

// Adds each window, hidden or untitled ones included. Titles are cut to 127 characters and class
// names to 255.
BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM param) {
  auto* out = reinterpret_cast<std::vector<WindowInfo>*>(param);
  WindowInfo w;
  w.handle = reinterpret_cast<WindowId>(hwnd);
  char buf[256];
  const int n = GetWindowTextA(hwnd, buf, 128);
  w.title.assign(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
  const int c = GetClassNameA(hwnd, buf, sizeof buf);
  w.className.assign(buf, c > 0 ? static_cast<std::size_t>(c) : 0);
  out->push_back(std::move(w));
  return TRUE;
}

}  // namespace

// A negative time becomes 0; cast directly, -1 would turn into the value for an endless wait. The
// leading :: picks the system's function, where the plain name would call this method again.
void Win32CorePlatform::Sleep(int milliseconds) { ::Sleep(static_cast<DWORD>(std::max(milliseconds, 0))); }

// Local time, not UTC, to the millisecond.
double Win32CorePlatform::Now() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  return DateTimeOf(t);
}

// Without a window the system chooses the timer number itself and ignores the 0 passed in. That
// number is what StopTimer needs; 0 means that no timer was made. Ticks arrive only while the
// thread dispatches messages.
unsigned Win32CorePlatform::StartTimer(int milliseconds) {
  return static_cast<unsigned>(SetTimer(nullptr, 0, static_cast<UINT>(milliseconds), ScriptTimerProc));
}

void Win32CorePlatform::StopTimer(unsigned id) { KillTimer(nullptr, id); }

// Reads from `offset` to the end. Sharing for writing lets it open a file that another program is
// still writing.
bool Win32CorePlatform::ReadWholeFile(const std::string& path, std::uint64_t offset, std::string& out) {
  win::UniqueFile f(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!f) return false;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(f.Get(), &size)) return false;
  const auto total = static_cast<std::uint64_t>(size.QuadPart);
  // Starting at or past the end is an empty result, not an error.
  if (offset >= total) {
    out.clear();
    return true;
  }
  LARGE_INTEGER at{};
  at.QuadPart = static_cast<LONGLONG>(offset);
  if (!SetFilePointerEx(f.Get(), at, nullptr, FILE_BEGIN)) return false;
  out.assign(static_cast<std::size_t>(total - offset), '\0');
  std::size_t got = 0;
  // Reads in pieces of at most 1 MiB, which keeps each count within a DWORD. 2,500,000 bytes come
  // as 1,048,576 twice and then 402,848.
  while (got < out.size()) {
    DWORD n = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(out.size() - got, 1u << 20));
    if (!ReadFile(f.Get(), out.data() + got, want, &n, nullptr)) return false;
    // The file has become shorter since its size was taken; the resize below drops the unread
    // rest.
    if (n == 0) break;
    got += n;
  }
  out.resize(got);
  return true;
}

bool Win32CorePlatform::WriteFileReplacing(const std::string& path, const std::string& data) {
  // Beside the target, so the rename stays on one volume and replaces the old file in one step.
  const std::string temp = path + "." + std::to_string(GetCurrentProcessId()) + ".tmp";
  {
    // Opened without sharing, so the handle must be closed before the rename; the enclosing block
    // sees to that.
    win::UniqueFile f(CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f) return false;
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < data.size()) {
      DWORD n = 0;
      const DWORD want = static_cast<DWORD>(std::min<std::size_t>(data.size() - done, 1u << 20));
      // A write that takes fewer bytes than asked counts as a failure.
      ok = WriteFile(f.Get(), data.data() + done, want, &n, nullptr) && n == want;
      done += n;
    }
    // The data is flushed before the rename, so that the new name does not come to stand for
    // contents still waiting in the cache.
    ok = ok && FlushFileBuffers(f.Get());
    if (!ok) {
      f.Reset();  // closed before the half-written file can be deleted
      DeleteFileA(temp.c_str());
      return false;
    }
  }
  // Until this succeeds the old file is untouched. On failure only the temporary file is removed.
  if (!MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileA(temp.c_str());
    return false;
  }
  return true;
}

bool Win32CorePlatform::IsDirectory(const std::string& path) {
  const DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Returns what the system lists for the pattern, unfiltered: directories, and the entries "." and
// ".." where they match, are included. No match gives an empty list.
std::vector<DirEntry> Win32CorePlatform::FindFiles(const std::string& pattern) {
  std::vector<DirEntry> out;
  WIN32_FIND_DATAA fd;
  win::UniqueFind h(FindFirstFileA(pattern.c_str(), &fd));
  if (!h) return out;
  do {
    DirEntry e;
    e.name = fd.cFileName;
    e.attributes = fd.dwFileAttributes;
    // The size comes in two halves: high 1 and low 0 make 4,294,967,296 bytes.
    e.size = (static_cast<std::uint64_t>(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow;
    FILETIME local;
    SYSTEMTIME st;
    // When the time cannot be converted, `modified` keeps its initial value.
    if (FileTimeToLocalFileTime(&fd.ftLastWriteTime, &local) && FileTimeToSystemTime(&local, &st))
      e.modified = DateTimeOf(st);
    out.push_back(std::move(e));
  } while (FindNextFileA(h.Get(), &fd));
  return out;
}

// Gives an empty string when any step before reading the path fails. Each interface is released on
// the way out, and both before COM is closed.
std::string Win32CorePlatform::ShortcutTarget(const std::string& path) {
  const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  std::string target;
  IShellLinkA* link = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                 reinterpret_cast<void**>(&link)))) {
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
      wchar_t wide[MAX_PATH];
      if (MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH) > 0 &&
          SUCCEEDED(file->Load(wide, STGM_READ))) {
        // Resolved without any window and without rewriting the link; a moved target is looked for
        // for at most a second.
        link->Resolve(nullptr, static_cast<DWORD>(SLR_NO_UI | SLR_NOUPDATE) | (1000u << 16));
        char buf[MAX_PATH] = {};
        // The outcome of Resolve is not tested: a target that was not found still yields the path
        // stored in the link.
        if (SUCCEEDED(link->GetPath(buf, MAX_PATH, nullptr, 0))) target = buf;
      }
      file->Release();
    }
    link->Release();
  }
  // Balances only a successful initialisation, which includes the case that COM was already
  // running in the same mode. If the thread had chosen another mode, the call failed and must not
  // be undone.
  if (SUCCEEDED(init)) CoUninitialize();
  return target;
}

std::vector<WindowInfo> Win32CorePlatform::TopLevelWindows() {
  std::vector<WindowInfo> out;
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&out));
  return out;
}

bool Win32CorePlatform::IsWindowHandle(WindowId handle) { return IsWindow(reinterpret_cast<HWND>(handle)) != FALSE; }

WindowId Win32CorePlatform::DesktopWindow() { return reinterpret_cast<WindowId>(GetDesktopWindow()); }

// Appends to `out`. Processes that cannot be opened or named are left out, so the list may be
// shorter than the system's.
bool Win32CorePlatform::Processes(std::vector<ProcessInfo>& out) {
  Psapi& ps = ProcessStatus();
  if (!ps.Ready()) return false;
  DWORD ids[1024];
  DWORD bytes = 0;
  if (!ps.enumProcesses(ids, sizeof ids, &bytes)) return false;
  // `bytes` counts bytes, not entries: 480 bytes are 120 process numbers.
  for (DWORD i = 0; i < bytes / sizeof(DWORD); ++i) {
    win::UniqueKernelHandle p(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, ids[i]));
    if (!p) continue;
    char name[MAX_PATH + 1];
    // A null module asks for the name of the process's own program file.
    const DWORD n = ps.baseName(p.Get(), nullptr, name, MAX_PATH);
    if (n == 0) continue;
    out.push_back({ids[i], std::string(name, n)});
  }
  return true;
}

// False when the process cannot be opened. When its modules cannot be listed the result is true
// and nothing is added.
bool Win32CorePlatform::Modules(std::int64_t processId, std::vector<std::string>& out) {
  Psapi& ps = ProcessStatus();
  if (!ps.Ready() || processId < 0) return false;
  win::UniqueKernelHandle p(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, static_cast<DWORD>(processId)));
  if (!p) return false;
  HMODULE modules[1024];
  DWORD bytes = 0;
  if (ps.enumModules(p.Get(), modules, sizeof modules, &bytes)) {
    // Here `bytes` is the space needed, which can exceed the array. With 8-byte handles 9600 bytes
    // would mean 1200 modules, of which only 1024 were stored.
    const DWORD count = std::min<DWORD>(bytes / sizeof(HMODULE), 1024);
    for (DWORD i = 0; i < count; ++i) {
      char name[MAX_PATH + 1];
      const DWORD n = ps.fileName(p.Get(), modules[i], name, MAX_PATH);
      if (n > 0) out.emplace_back(name, n);
    }
  }
  return true;
}

std::vector<std::string> Win32CorePlatform::ScreenFonts() {
  std::vector<std::string> names;
  HDC dc = GetDC(nullptr);
  LOGFONTA lf{};
  // With this character set and an empty face name, the enumeration covers the fonts of all
  // character sets.
  lf.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExA(dc, &lf, CollectFont, reinterpret_cast<LPARAM>(&names), 0);
  ReleaseDC(nullptr, dc);
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return lstrcmpiA(a.c_str(), b.c_str()) < 0;
  });
  // std::unique compares neighbours only, so it depends on the sort before it.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

bool Win32CorePlatform::ClipboardText(std::string& out) {
  if (!IsClipboardFormatAvailable(CF_TEXT)) return false;
  win::ClipboardOpen lock(nullptr);
  if (!lock.Opened()) return false;
  // The memory belongs to the clipboard: it is copied while the clipboard is open, then unlocked
  // but not freed.
  HANDLE data = GetClipboardData(CF_TEXT);
  const char* text = data ? static_cast<const char*>(GlobalLock(data)) : nullptr;
  if (!text) return false;
  out = text;
  GlobalUnlock(data);
  return true;
}

bool Win32CorePlatform::SetClipboardText(const std::string& text) {
  win::ClipboardOpen lock(nullptr);
  if (!lock.Opened() || !EmptyClipboard()) return false;
  // The clipboard requires movable memory, and CF_TEXT needs the terminating null, hence the extra
  // byte. Once SetClipboardData succeeds, the system owns the block.
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  if (!mem) return false;
  char* p = static_cast<char*>(GlobalLock(mem));
  std::copy(text.begin(), text.end(), p);
  p[text.size()] = '\0';
  GlobalUnlock(mem);
  if (!SetClipboardData(CF_TEXT, mem)) {
    GlobalFree(mem);  // still ours when the clipboard did not take it
    return false;
  }
  return true;
}

// The primary screen less the taskbar. On 1920 x 1080 with a bar at the bottom starting at 1040,
// `bottom` becomes 1040. Without a taskbar, or with one that hides itself, the whole screen is
// returned.
Rect Win32CorePlatform::WorkArea() {
  Rect r{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  APPBARDATA bar{};
  bar.cbSize = sizeof bar;
  if (!SHAppBarMessage(ABM_GETTASKBARPOS, &bar)) return r;
  const auto state = static_cast<UINT>(SHAppBarMessage(ABM_GETSTATE, &bar));
  if (state & ABS_AUTOHIDE) return r;
  switch (bar.uEdge) {
    case ABE_LEFT: r.left = bar.rc.right; break;
    case ABE_TOP: r.top = bar.rc.bottom; break;
    case ABE_RIGHT: r.right = bar.rc.left; break;
    case ABE_BOTTOM: r.bottom = bar.rc.top; break;
    default: break;
  }
  return r;
}

// Prints after the user has chosen a printer; false on Cancel or when a page or the document
// fails. An empty list still prints one blank page.
bool Win32CorePlatform::PrintLines(const std::vector<std::string>& lines, const std::string& font, int size) {
  PRINTDLGA pd{};
  pd.lStructSize = sizeof pd;
  pd.hwndOwner = GetActiveWindow();
  pd.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION;
  if (!PrintDlgA(&pd) || !pd.hDC) return false;
  HDC dc = pd.hDC;
  // The dialog allocated these two blocks for the caller. The device context does not need them
  // any longer.
  if (pd.hDevMode) GlobalFree(pd.hDevMode);
  if (pd.hDevNames) GlobalFree(pd.hDevNames);
  // Points to printer pixels: 10 points at 600 dpi are 10 * 600 / 72, rounded to 83. The minus
  // sign asks for the height of the characters without the internal leading.
  const int height = -MulDiv(size, GetDeviceCaps(dc, LOGPIXELSY), 72);
  HFONT f = CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, font.c_str());
  HGDIOBJ old = SelectObject(dc, f);
  DOCINFOA doc{};
  doc.cbSize = sizeof doc;
  doc.lpszDocName = "Taluma";
  bool ok = StartDocA(dc, &doc) > 0 && StartPage(dc) > 0;
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  const int lineHeight = tm.tmHeight + tm.tmExternalLeading;
  const int pageHeight = GetDeviceCaps(dc, VERTRES);
  int y = 0;
  for (std::size_t i = 0; ok && i < lines.size(); ++i) {
    if (y + lineHeight > pageHeight) {
      ok = EndPage(dc) > 0 && StartPage(dc) > 0;
      y = 0;
    }
    // Long lines are not wrapped; what passes the right edge is not printed.
    TextOutA(dc, 0, y, lines[i].c_str(), static_cast<int>(lines[i].size()));
    y += lineHeight;
  }
  if (ok) ok = EndPage(dc) > 0 && EndDoc(dc) > 0;
  else AbortDoc(dc);
  // The font must leave the device context before it can be deleted.
  SelectObject(dc, old);
  DeleteObject(f);
  DeleteDC(dc);
  return ok;
}

}  // namespace taluma
