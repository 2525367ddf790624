/*
 * Answers file and system queries by wrapping the ANSI Win32 calls, so names pass through in the
 * process's ANSI code page. Most methods stand alone: a call fails into false or an empty string,
 * and results go into the caller's output. A few build on others: shell operations and long names
 * first go through FullPath, and text resources are read through ReadResource, which unpacks what
 * it finds. Handles sit in owning wrappers that close them on early returns, while COM pointers
 * and the screen DC are released by hand. The process's current folder is shared state: changing
 * it alters what relative names mean in later calls.
 */
#include "win32/Win32Files.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <uxtheme.h>

#include <algorithm>
#include <cstdio>

#include "language/DateTime.h"
#include "loader/ResourceCodec.h"
#include "win32/StartupWin.h"
#include "win32/Win32Clock.h"
#include "winbase/Handle.h"

namespace taluma {
namespace {


// The shell documents only full paths as defined, so every name is made full first; wildcards in
// the last part survive this.
std::string FullPath(const std::string& path) {
  char buf[MAX_PATH * 4];
  const DWORD n = GetFullPathNameA(path.c_str(), sizeof buf, buf, nullptr);
  // On success n leaves out the NUL; when the buffer is too small it is the size needed. One test
  // against the 1040 bytes therefore catches both, and the name then comes back as it was given.
  return n == 0 || n >= sizeof buf ? path : std::string(buf, n);
}

// Names one after another, each ended by a NUL, the list ended by one more.
std::string DoubleNulList(const std::vector<std::string>& names) {
  // With C:\a and C:\b the result is C:\a, NUL, C:\b, NUL, NUL. The NULs are part of the string,
  // so its size() counts them and c_str() hands over the whole list.
  std::string out;
  for (const std::string& n : names) {
    out += FullPath(n);
    out += '\0';
  }
  out += '\0';
  return out;
}

// For a named resource the pointer is into r.name, so r must outlive its use. A numeric id travels
// as a fake pointer and must not be read as text.
LPCSTR ResourceId(const ResourceRef& r) {
  return r.isId ? MAKEINTRESOURCEA(r.id) : r.name.c_str();
}

}  // namespace

// Reads from offset to the end. An offset at or past the end is a success with empty text, not a
// failure. When the file cannot be opened or sized, out keeps its old value; after a failed read
// it may hold part of the data.
bool Win32Files::ReadWholeFile(const std::string& path, std::uint64_t offset, std::string& out) {
  win::UniqueFile f(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!f) return false;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(f.Get(), &size)) return false;
  const auto total = static_cast<std::uint64_t>(size.QuadPart);
  if (offset >= total) {
    out.clear();
    return true;
  }
  LARGE_INTEGER at{};
  at.QuadPart = static_cast<LONGLONG>(offset);
  if (!SetFilePointerEx(f.Get(), at, nullptr, FILE_BEGIN)) return false;
  out.assign(static_cast<std::size_t>(total - offset), '\0');
  std::size_t got = 0;
  while (got < out.size()) {
    DWORD n = 0;
    // At most 1 MiB is asked for at a time, which also keeps the count within a DWORD for files
    // over 4 GiB.
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(out.size() - got, 1u << 20));
    if (!ReadFile(f.Get(), out.data() + got, want, &n, nullptr)) return false;
    // The file may shrink after its size was taken, since writers are let in by the share mode.
    // The read then stops early and the resize below drops the unread zero bytes.
    if (n == 0) break;
    got += n;
  }
  out.resize(got);
  return true;
}

// Writes everything to a temporary file and then renames it, so the target holds either its old
// contents or all of the new. Each failure after the temporary file is opened deletes it again.
bool Win32Files::WriteFileReplacing(const std::string& path, const std::string& data) {
  // Beside the target, so the rename stays on one volume and replaces the old file in one step.
  const std::string temp = path + "." + std::to_string(GetCurrentProcessId()) + ".tmp";
  {
    // Opened with no sharing, so the handle has to be closed before the rename can work; the
    // enclosing block ends its life just in time.
    win::UniqueFile f(CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f) return false;
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < data.size()) {
      DWORD n = 0;
      const DWORD want = static_cast<DWORD>(std::min<std::size_t>(data.size() - done, 1u << 20));
      ok = WriteFile(f.Get(), data.data() + done, want, &n, nullptr) && n == want;
      done += n;
    }
    // The data is forced to disk before the rename, so that the new name does not come to stand
    // for contents still held in the cache.
    ok = ok && FlushFileBuffers(f.Get());
    if (!ok) {
      f.Reset();  // closed before the half-written file can be deleted
      DeleteFileA(temp.c_str());
      return false;
    }
  }
  if (!MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileA(temp.c_str());
    return false;
  }
  return true;
}

// The resource type is the name TEXT, not a number, and the bytes go through the same unpacking as
// other resources.
bool Win32Files::ReadTextResource(const std::string& name, std::string& out) {
  return ReadResource({false, 0, "TEXT"}, {false, 0, name}, out);
}

bool Win32Files::IsDirectory(const std::string& path) {
  const DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// No match and a failed search both give an empty list. The entries . and .. are kept when the
// pattern matches them, so a caller walking folders must skip them.
std::vector<DirEntry> Win32Files::FindFiles(const std::string& pattern) {
  std::vector<DirEntry> out;
  WIN32_FIND_DATAA fd;
  win::UniqueFind h(FindFirstFileA(pattern.c_str(), &fd));
  if (!h) return out;
  do {
    DirEntry e;
    e.name = fd.cFileName;
    e.attributes = fd.dwFileAttributes;
    // The size comes in two 32-bit halves: high 1 and low 5 make 4294967301. The cast before the
    // shift is needed, as a 32-bit value cannot be shifted by 32.
    e.size = (static_cast<std::uint64_t>(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow;
    FILETIME local;
    SYSTEMTIME st;
    // The stamp is stored in UTC and turned into local time; if a conversion fails the entry
    // stays, with modified at its default.
    if (FileTimeToLocalFileTime(&fd.ftLastWriteTime, &local) && FileTimeToSystemTime(&local, &st))
      e.modified = DateTimeOf(st);
    out.push_back(std::move(e));
  } while (FindNextFileA(h.Get(), &fd));
  return out;
}

// Empty when the link cannot be loaded or holds no file path. The interfaces are released before
// COM is shut down, an order that has to stay.
std::string Win32Files::ShortcutTarget(const std::string& path) {
  // S_FALSE, for COM already started on this thread, also counts as success and needs its own
  // CoUninitialize. A thread started in another mode gives an error; COM is usable there all the
  // same, so the work goes on and the closing call is left out.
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
        // Resolve's result is not looked at: when the target was not found, the path stored in the
        // link is still returned.
        char buf[MAX_PATH] = {};
        if (SUCCEEDED(link->GetPath(buf, MAX_PATH, nullptr, 0))) target = buf;
      }
      file->Release();
    }
    link->Release();
  }
  if (SUCCEEDED(init)) CoUninitialize();
  return target;
}

std::string Win32Files::ResolveDataFile(const std::string& name) { return taluma::ResolveDataFile(name); }

bool Win32Files::ShellFileOperation(ShellOp op, const std::vector<std::string>& sources, const std::string& target,
                                    unsigned flags, bool showErrors) {
  // Both lists must be locals that live until the call returns, because the request only points
  // into them.
  const std::string from = DoubleNulList(sources);
  const std::string to = op == ShellOp::Delete ? std::string() : DoubleNulList({target});
  SHFILEOPSTRUCTA request{};
  request.hwnd = showErrors ? GetActiveWindow() : nullptr;
  // The operation is passed on by value, so the numbers of ShellOp must equal the shell's FO_
  // constants.
  request.wFunc = static_cast<UINT>(op);
  request.pFrom = from.c_str();
  request.pTo = to.empty() ? nullptr : to.c_str();
  request.fFlags = static_cast<FILEOP_FLAGS>(flags);
  // A shell that cancels part of the work still answers 0: that counts as a failure too.
  return SHFileOperationA(&request) == 0 && !request.fAnyOperationsAborted;
}

bool Win32Files::CreateFolder(const std::string& path) { return CreateDirectoryA(path.c_str(), nullptr) != 0; }

bool Win32Files::ChangeFolder(const std::string& path) { return SetCurrentDirectoryA(path.c_str()) != 0; }

// On failure out is left as it was.
bool Win32Files::ReadAttributes(const std::string& path, std::uint32_t& out) {
  const DWORD a = GetFileAttributesA(path.c_str());
  if (a == INVALID_FILE_ATTRIBUTES) return false;
  out = a;
  return true;
}

bool Win32Files::WriteAttributes(const std::string& path, std::uint32_t attributes) {
  return SetFileAttributesA(path.c_str(), attributes) != 0;
}

bool Win32Files::FileWriteTime(const std::string& path, double& out) {
  win::UniqueFile f(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr));
  FILETIME written, local;
  SYSTEMTIME st;
  if (!f || !GetFileTime(f.Get(), nullptr, nullptr, &written) ||
      !FileTimeToLocalFileTime(&written, &local) || !FileTimeToSystemTime(&local, &st))
    return false;
  out = DateTimeOf(st);
  return true;
}

// Takes local time and stores UTC, to the whole second. A value that cannot be decoded, or that is
// no valid calendar date, fails before the file is opened.
bool Win32Files::SetFileWriteTime(const std::string& path, double localDateTime) {
  const auto parts = DecodeDateTime(localDateTime);
  if (!parts) return false;
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(parts->year);
  st.wMonth = static_cast<WORD>(parts->month);
  st.wDay = static_cast<WORD>(parts->day);
  st.wHour = static_cast<WORD>(parts->hour);
  st.wMinute = static_cast<WORD>(parts->minute);
  st.wSecond = static_cast<WORD>(parts->second);
  FILETIME local, utc;
  // This conversion uses the offset from UTC in force now, not the one on the given date, just as
  // FileTimeToLocalFileTime does when reading. The two cancel out as long as the offset has not
  // changed in between.
  if (!SystemTimeToFileTime(&st, &local) || !LocalFileTimeToFileTime(&local, &utc)) return false;
  win::UniqueFile f(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr));
  return static_cast<bool>(f) && SetFileTime(f.Get(), nullptr, nullptr, &utc) != 0;
}

// Looks in the program's own executable, which is what the null module means. The out text is
// replaced only once unpacking has succeeded.
bool Win32Files::ReadResource(const ResourceRef& type, const ResourceRef& name, std::string& out) {
  // FindResourceA wants the name before the type, the reverse of this method's parameters.
  HRSRC res = FindResourceA(nullptr, ResourceId(name), ResourceId(type));
  if (!res) return false;
  HGLOBAL data = LoadResource(nullptr, res);
  const void* bytes = data ? LockResource(data) : nullptr;
  if (!bytes) return false;
  // Files talpack embedded are deflated; a damaged one reads as missing.
  std::optional<std::string> unpacked =
      UnpackResource(std::string_view(static_cast<const char*>(bytes), SizeofResource(nullptr, res)));
  if (!unpacked) return false;
  out = std::move(*unpacked);
  return true;
}

// Windows looks the path up on disk, so a file that does not exist gives an empty string.
std::string Win32Files::ShortPathName(const std::string& path) {
  char buf[MAX_PATH * 4];
  const DWORD n = GetShortPathNameA(path.c_str(), buf, sizeof buf);
  return n == 0 || n >= sizeof buf ? std::string() : std::string(buf, n);
}

std::string Win32Files::FullPathName(const std::string& path) {
  const std::string full = FullPath(path);
  // The longest part that exists is asked for its long form; the rest is kept as written.
  std::string head = full, tail;
  for (;;) {
    char buf[MAX_PATH * 4];
    const DWORD n = GetLongPathNameA(head.c_str(), buf, sizeof buf);
    if (n > 0 && n < sizeof buf) return std::string(buf, n) + tail;
    const std::size_t cut = head.find_last_of('\\');
    // Ends the search with the plain full path when nothing is left to cut: no backslash, one at
    // the very end as in C:\, or only the leading pair of a network name.
    if (cut == std::string::npos || cut + 1 >= head.size() || cut < 2) return full;
    tail = head.substr(cut) + tail;
    head.resize(cut == 2 ? 3 : cut);  // "C:\" keeps its backslash: "C:" alone is a current folder
    // The root kept its backslash, so the tail gives up its own; otherwise the joined path would
    // have two.
    if (cut == 2) tail = tail.substr(1);
  }
}

// The character @ stands for the process's current folder; otherwise a drive letter is expected.
std::string Win32Files::CurrentFolder(char drive) {
  char buf[MAX_PATH * 4];
  DWORD n = 0;
  if (drive == '@') {
    n = GetCurrentDirectoryA(sizeof buf, buf);
  } else {
    // "X:" alone is that drive's current folder.
    const char relative[3] = {drive, ':', '\0'};
    n = GetFullPathNameA(relative, sizeof buf, buf, nullptr);
  }
  return n == 0 || n >= sizeof buf ? std::string() : std::string(buf, n);
}

std::string Win32SystemInfo::WindowsFolder() {
  char buf[MAX_PATH];
  const UINT n = GetWindowsDirectoryA(buf, MAX_PATH);
  return n == 0 || n >= MAX_PATH ? std::string() : std::string(buf, n);
}

std::string Win32SystemInfo::SystemFolder() {
  char buf[MAX_PATH];
  const UINT n = GetSystemDirectoryA(buf, MAX_PATH);
  return n == 0 || n >= MAX_PATH ? std::string() : std::string(buf, n);
}

// The path ends in a backslash, unlike the Windows folder's, and Windows does not check that it
// exists.
std::string Win32SystemInfo::TempFolder() {
  char buf[MAX_PATH + 1];
  const DWORD n = GetTempPathA(sizeof buf, buf);
  return n == 0 || n >= sizeof buf ? std::string() : std::string(buf, n);
}

bool Win32SystemInfo::Environment(const std::string& name, std::string& out) {
  std::string buf(256, '\0');
  DWORD n = GetEnvironmentVariableA(name.c_str(), buf.data(), static_cast<DWORD>(buf.size()));
  // When the buffer is too small the answer is the size needed with the NUL. A value of 300
  // characters gives 301, and the second call then returns 300.
  if (n >= buf.size()) {
    buf.resize(n);
    n = GetEnvironmentVariableA(name.c_str(), buf.data(), static_cast<DWORD>(buf.size()));
  }
  if (n == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return false;
  buf.resize(n < buf.size() ? n : buf.size());
  out = buf;
  return true;
}

// The first call only measures, and its count includes the NUL. Names that are not defined stay in
// the text as %NAME%.
bool Win32SystemInfo::ExpandEnvironment(const std::string& text, std::string& out) {
  const DWORD size = ExpandEnvironmentStringsA(text.c_str(), nullptr, 0);
  if (size == 0) return false;
  std::string buf(size, '\0');
  const DWORD n = ExpandEnvironmentStringsA(text.c_str(), buf.data(), size);
  if (n == 0 || n > size) return false;
  buf.resize(n - 1);  // without its NUL
  out = buf;
  return true;
}

std::string Win32SystemInfo::CommandLine() { return GetCommandLineA(); }

bool Win32SystemInfo::VolumeSpace(const std::string& root, std::uint64_t& freeBytes, std::uint64_t& total) {
  ULARGE_INTEGER available, all, free;
  if (!GetDiskFreeSpaceExA(root.c_str(), &available, &all, &free)) return false;
  // The space open to the calling user, which a disk quota can make smaller than the volume's free
  // space held in the third value.
  freeBytes = available.QuadPart;
  total = all.QuadPart;
  return true;
}

bool Win32SystemInfo::VolumeNames(const std::string& root, std::string& label, std::string& fileSystem,
                                  std::uint32_t& serial) {
  char name[MAX_PATH + 1] = {}, system[MAX_PATH + 1] = {};
  DWORD number = 0, maxLength = 0, flags = 0;
  if (!GetVolumeInformationA(root.c_str(), name, sizeof name, &number, &maxLength, &flags, system, sizeof system))
    return false;
  label = name;
  fileSystem = system;
  serial = number;
  return true;
}

// The DRIVE_ constants pass through unchanged; a fixed disk is 3.
int Win32SystemInfo::DriveType(const std::string& root) { return static_cast<int>(GetDriveTypeA(root.c_str())); }

// Returns false when the file has no version block or no translation entry. A single missing
// string does not fail the call: its slot in out keeps what the caller had there.
bool Win32SystemInfo::ReadVersionStrings(const std::string& path, VersionStrings& out) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
  if (size == 0) return false;
  std::string block(size, '\0');
  if (!GetFileVersionInfoA(path.c_str(), 0, size, block.data())) return false;
  struct Translation {
    WORD language, codePage;
  };
  // Points into block after the query, as the string values below do, so block must stay alive and
  // unresized until they are copied.
  Translation* translations = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations), &length) ||
      length < sizeof(Translation))
    return false;
  // The position here is the index in out, so the order must agree with the one callers use for
  // the version fields.
  static const char* const kNames[kVersionFieldCount] = {"CompanyName",    "OriginalFilename", "FileVersion",
                                                         "ProductName",    "FileDescription",  "ProductVersion",
                                                         "LegalCopyright"};
  char prefix[64];
  // Strings are filed under language and code page as eight hex digits: 0x0409 and 0x04B0 give
  // \StringFileInfo\040904B0\. Just the first translation is looked at.
  std::snprintf(prefix, sizeof prefix, "\\StringFileInfo\\%04X%04X\\", translations[0].language,
                translations[0].codePage);
  for (int i = 0; i < kVersionFieldCount; ++i) {
    char* value = nullptr;
    UINT n = 0;
    const std::string query = std::string(prefix) + kNames[i];
    if (VerQueryValueA(block.data(), query.c_str(), reinterpret_cast<void**>(&value), &n) && value && n > 0)
      out[static_cast<std::size_t>(i)] = std::string(value, strnlen(value, n));
  }
  return true;
}

SystemFacts Win32SystemInfo::Facts() {
  SystemFacts f;
  OSVERSIONINFOA version{};
  // Windows tells the structure's version by this size and fails the call if it is not set; the
  // memory query below has the same rule.
  version.dwOSVersionInfoSize = sizeof version;
  // From Windows 8.1 on, the version reported depends on what the program's manifest declares and
  // can be lower than the real one.
  if (GetVersionExA(&version)) {
    f.major = static_cast<int>(version.dwMajorVersion);
    f.minor = static_cast<int>(version.dwMinorVersion);
    f.build = version.dwBuildNumber;
    f.isNt = version.dwPlatformId == VER_PLATFORM_WIN32_NT;
    f.servicePack = version.szCSDVersion;
  }
  f.screenWidth = GetSystemMetrics(SM_CXSCREEN);
  f.screenHeight = GetSystemMetrics(SM_CYSCREEN);
  if (HDC dc = GetDC(nullptr)) {
    f.pixelsPerInch = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
  }
  // Available physical memory is clipped to 32 bits: with 8 GiB free the field reads 4294967295
  // instead of wrapping to 0.
  MEMORYSTATUSEX memory{};
  memory.dwLength = sizeof memory;
  if (GlobalMemoryStatusEx(&memory))
    f.freeMemoryBytes = static_cast<std::uint32_t>(memory.ullAvailPhys > 0xFFFFFFFFull ? 0xFFFFFFFFull : memory.ullAvailPhys);
  f.upMilliseconds = GetTickCount64();
  // Both are asked because a theme can be active on the desktop while this program is drawn
  // without one.
  f.themed = IsAppThemed() && IsThemeActive();
  return f;
}

}  // namespace taluma
