/*
 * Turns each request into a short sequence of blocking Win32 calls and reports the outcome as a
 * bool or a small enum. Two groups of methods share state held in the object. ShowHtmlHelp does
 * nothing until LoadHtmlHelp has found the viewer, whose module and entry point stay set until
 * CloseHtmlHelp. Pokes, executes and requests need a successful DdeConnect first; one conversation
 * exists at a time, while the DDE instance is reused until the destructor. Hot keys are not
 * recorded here, so the caller must keep the id it was given and hand it back.
 */
#include "win32/Win32Shell.h"

#include <windows.h>
#include <ddeml.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <vector>

#include "win32/Win32Dde.h"
#include "winbase/Handle.h"

namespace taluma {
namespace {

using win::ComPtr;

// The component system, started once for the whole run (links need it; dialogs may too).
bool ComReady() {
  static const bool ready = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) ||
                            true;  // already started in another mode still lets us create the link
  return ready;
}

// The length is passed as -1, so the count includes the terminator: "abc" gives n = 4 and a string
// of size 4 ending in a zero. Use the result through c_str(), not by its size. A failed conversion
// gives a single zero, which reads as empty text.
std::wstring Wide(const std::string& s) {
  const int n = MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, nullptr, 0);
  std::wstring w(n > 0 ? static_cast<std::size_t>(n) : 1, L'\0');
  if (n > 0) MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, w.data(), n);
  return w;
}

// A directory does not count, nor does a path whose attributes cannot be read.
bool IsExistingFile(const std::string& path) {
  const DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

constexpr COLORREF kIconKeyColour = RGB(1, 129, 129);

// A top-down 24-bit DIB section of w × h with its pixels.
struct Dib {
  HBITMAP bitmap = nullptr;
  BYTE* bits = nullptr;
  int w = 0, h = 0;
  Dib(int width, int height) : w(width), h(height) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = h;  // bottom-up, as the file stores it
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    void* p = nullptr;
    // The pixel memory belongs to the bitmap and goes with it, so bits is valid only as long as
    // this object. On failure bitmap stays null, which the caller has to test.
    bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
    bits = static_cast<BYTE*>(p);
  }
  ~Dib() {
    if (bitmap) DeleteObject(bitmap);
  }
  Dib(const Dib&) = delete;
  Dib& operator=(const Dib&) = delete;
  // DIB rows are padded to a multiple of four bytes: w = 33 gives 99 + 3 = 102, masked down to
  // 100.
  std::size_t Stride() const { return (static_cast<std::size_t>(w) * 3 + 3) & ~std::size_t{3}; }
};

bool SaveDib(const Dib& dib, const std::string& file) {
  // GDI may still hold batched drawing; it must reach the pixels before dib.bits is read directly.
  GdiFlush();
  const std::size_t dataSize = dib.Stride() * static_cast<std::size_t>(dib.h);
  BITMAPFILEHEADER fh{};
  BITMAPINFOHEADER ih{};
  ih.biSize = sizeof ih;
  ih.biWidth = dib.w;
  ih.biHeight = dib.h;
  ih.biPlanes = 1;
  ih.biBitCount = 24;
  ih.biSizeImage = static_cast<DWORD>(dataSize);
  fh.bfType = 0x4D42;  // "BM"
  // The pixels follow the two headers at 14 + 40 = 54. A 32 × 32 image has 96-byte rows, so 3072
  // bytes of pixels and a file size of 3126.
  fh.bfOffBits = sizeof fh + sizeof ih;
  fh.bfSize = static_cast<DWORD>(fh.bfOffBits + dataSize);
  win::UniqueFile out(
      CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!out) return false;
  const auto write = [&out](const void* bytes, std::size_t count) {
    DWORD done = 0;
    return WriteFile(out.Get(), bytes, static_cast<DWORD>(count), &done, nullptr) && done == count;
  };
  return write(&fh, sizeof fh) && write(&ih, sizeof ih) && write(dib.bits, dataSize);
}

// A help viewer that the system does not have must not be started: its absence is a soft failure.
bool SystemHasProgram(const char* exe) {
  char dir[MAX_PATH];
  const UINT n = GetWindowsDirectoryA(dir, MAX_PATH);
  // A return of MAX_PATH or more is the size needed, not a length written.
  if (n == 0 || n >= MAX_PATH) return false;
  return IsExistingFile(std::string(dir) + "\\" + exe);
}

using HtmlHelpFn = HWND(WINAPI*)(HWND, LPCSTR, UINT, DWORD_PTR);
constexpr UINT kHhDisplayTopic = 0x0000, kHhCloseAll = 0x0012;

// DdeInitializeA requires a callback, but the transactions here are synchronous and return their
// results directly, so it has nothing to supply.
HDDEDATA CALLBACK DdeCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) { return nullptr; }

// Long enough for a busy server, short enough that a dead one does not hang the script.
constexpr DWORD kDdeTimeoutMs = 10000;

}  // namespace

Win32Shell::~Win32Shell() {
  CloseHtmlHelp();
  // The conversation has to end before the instance it belongs to is released.
  DdeDisconnect();
  if (ddeInstance_) DdeUninitialize(ddeInstance_);
}

bool Win32Shell::CreateShortcut(const ShortcutRequest& rq) {
  if (!IsExistingFile(rq.target) || !ComReady()) return false;
  ComPtr<IShellLinkA> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, link.outVoid())))
    return false;
  link->SetPath(rq.target.c_str());
  if (!rq.icon.empty()) link->SetIconLocation(rq.icon.c_str(), 0);
  if (!rq.workDir.empty()) link->SetWorkingDirectory(rq.workDir.c_str());
  if (!rq.arguments.empty()) link->SetArguments(rq.arguments.c_str());
  // The low byte is the virtual key and the high byte the modifier flags.
  if (rq.hotKey > 0) link->SetHotkey(static_cast<WORD>(rq.hotKey));
  ComPtr<IPersistFile> file;
  if (FAILED(link->QueryInterface(IID_IPersistFile, file.outVoid()))) return false;
  // Nothing reaches the disk before this call, so an earlier failure leaves no link file behind.
  return SUCCEEDED(file->Save(Wide(rq.file).c_str(), TRUE));
}

bool Win32Shell::ClearClipboard() {
  if (!OpenClipboard(nullptr)) return false;
  const bool ok = EmptyClipboard() != FALSE;
  // Closed even when emptying failed, since an open clipboard shuts out other programs.
  CloseClipboard();
  return ok;
}

bool Win32Shell::ChangeFontResource(const std::string& file, bool add) {
  const bool ok = add ? AddFontResourceA(file.c_str()) > 0 : RemoveFontResourceA(file.c_str()) != FALSE;
  // A hung window must not hang the script: each one gets a moment, then is skipped.
  if (ok) SendMessageTimeoutA(HWND_BROADCAST, WM_FONTCHANGE, 0, 0, SMTO_ABORTIFHUNG, 1000, nullptr);
  return ok;
}

// Draws the icon at its own size over the key colour, so transparent areas take that colour, then
// writes the result directly or scales it to size × size first. NoIconFile means the file was not
// found; Failed covers every later step.
ShellPlatform::IconSave Win32Shell::SaveIconAsBitmap(const std::string& bitmapFile, const std::string& iconFile,
                                                     int index, int size) {
  char found[MAX_PATH] = {};
  if (SearchPathA(nullptr, iconFile.c_str(), nullptr, MAX_PATH, found, nullptr) == 0 || !IsExistingFile(found))
    return IconSave::NoIconFile;
  win::UniqueIcon large, small;
  if (ExtractIconExA(found, index, large.Receive(), small.Receive(), 1) == 0) return IconSave::Failed;
  const HICON icon = size < 32 && small ? small.Get() : large.Get();
  if (!icon) return IconSave::Failed;
  ICONINFO info{};
  if (!GetIconInfo(icon, &info)) return IconSave::Failed;
  BITMAP bm{};
  GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bm, &bm);
  // An icon without a colour bitmap stacks its two masks in one bitmap of double height, so 32 ×
  // 64 means a 32 × 32 icon.
  const int w = bm.bmWidth, h = info.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
  // GetIconInfo hands out copies of both bitmaps, which the caller must delete.
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  if (w <= 0 || h <= 0) return IconSave::Failed;

  const win::UniqueMemoryDC dc(CreateCompatibleDC(nullptr));
  Dib own(w, h), out(size, size);
  if (!dc || !own.bitmap || !out.bitmap) return IconSave::Failed;
  const HGDIOBJ old = SelectObject(dc.Get(), own.bitmap);
  const HBRUSH key = CreateSolidBrush(kIconKeyColour);
  const RECT all{0, 0, w, h};
  FillRect(dc.Get(), &all, key);
  DeleteObject(key);
  DrawIconEx(dc.Get(), 0, 0, icon, w, h, 0, nullptr, DI_NORMAL);
  if (w != size || h != size) {
    const win::UniqueMemoryDC target(CreateCompatibleDC(nullptr));
    if (!target) {
      // The Dib objects are destroyed before dc, and a bitmap still selected into a DC cannot be
      // deleted, so the old one goes back on every path.
      SelectObject(dc.Get(), old);
      return IconSave::Failed;
    }
    const HGDIOBJ oldTarget = SelectObject(target.Get(), out.bitmap);
    // This mode drops or repeats pixels instead of blending them, so the key colour stays exact
    // after scaling.
    SetStretchBltMode(target.Get(), COLORONCOLOR);
    StretchBlt(target.Get(), 0, 0, size, size, dc.Get(), 0, 0, w, h, SRCCOPY);
    // The lower left pixel is the first one in the bottom-up file; it is set to the key colour
    // whatever the icon drew there.
    SetPixel(target.Get(), 0, size - 1, kIconKeyColour);
    SelectObject(target.Get(), oldTarget);
    SelectObject(dc.Get(), old);
    return SaveDib(out, bitmapFile) ? IconSave::Saved : IconSave::Failed;
  }
  SetPixel(dc.Get(), 0, h - 1, kIconKeyColour);
  SelectObject(dc.Get(), old);
  return SaveDib(own, bitmapFile) ? IconSave::Saved : IconSave::Failed;
}

// Found once through the control's registration; the library stays loaded until CloseHtmlHelp.
bool Win32Shell::LoadHtmlHelp() {
  if (htmlHelpLooked_) return htmlHelpEntry_ != nullptr;
  htmlHelpLooked_ = true;
  char path[MAX_PATH] = {};
  LONG size = sizeof path;
  if (RegQueryValueA(HKEY_CLASSES_ROOT, "CLSID\\{adb880a6-d8ff-11cf-9377-00aa003b7a11}\\InprocServer32", path,
                     &size) != ERROR_SUCCESS)
    return false;
  char expanded[MAX_PATH] = {};
  // The registered path may contain variables such as %SystemRoot%, so it is expanded before the
  // file test.
  if (ExpandEnvironmentStringsA(path, expanded, MAX_PATH) == 0 || !IsExistingFile(expanded)) return false;
  const HMODULE module = LoadLibraryA(expanded);
  if (!module) return false;
  void* entry = reinterpret_cast<void*>(GetProcAddress(module, "HtmlHelpA"));
  if (!entry) {
    FreeLibrary(module);
    return false;
  }
  // Both fields are set only after every step worked, so a non-null entry implies a loaded module.
  htmlHelpModule_ = module;
  htmlHelpEntry_ = entry;
  return true;
}

// For "a.chm::/topic.htm" the file tested is "a.chm"; without "::/" the whole target is tested.
// The viewer still receives the full target.
void Win32Shell::ShowHtmlHelp(const std::string& target) {
  if (!htmlHelpEntry_) return;
  // The file part must exist: the viewer would otherwise show its own error box.
  const std::string file = target.substr(0, target.find("::/"));
  if (!IsExistingFile(file)) return;
  reinterpret_cast<HtmlHelpFn>(htmlHelpEntry_)(GetActiveWindow(), target.c_str(), kHhDisplayTopic, 0);
}

void Win32Shell::CloseHtmlHelp() {
  // The windows are closed first because their code lives in the library freed next. Clearing the
  // fields makes a second call, such as the destructor's, do nothing.
  if (htmlHelpEntry_) reinterpret_cast<HtmlHelpFn>(htmlHelpEntry_)(nullptr, nullptr, kHhCloseAll, 0);
  if (htmlHelpModule_) FreeLibrary(static_cast<HMODULE>(htmlHelpModule_));
  htmlHelpModule_ = nullptr;
  htmlHelpEntry_ = nullptr;
}

bool Win32Shell::ShowWinHelp(const std::string& file, const std::string& macro) {
  if (!IsExistingFile(file) || !(SystemHasProgram("winhlp32.exe") || SystemHasProgram("winhelp.exe"))) return false;
  const HWND owner = GetActiveWindow();
  if (!WinHelpA(owner, file.c_str(), HELP_CONTENTS, 0)) return false;
  if (macro.empty()) return true;
  // The macro goes out in a second call, after the contents page has opened the file.
  return WinHelpA(owner, file.c_str(), HELP_COMMAND, reinterpret_cast<ULONG_PTR>(macro.c_str())) != FALSE;
}

// The global atom made from atomName doubles as the hot key id. On failure id is 0 and the atom
// reference is given back, so the caller has nothing to undo.
bool Win32Shell::RegisterHotKey(WindowId window, const std::string& atomName, unsigned modifiers, int virtualKey,
                                int& id) {
  const ATOM atom = GlobalAddAtomA(atomName.c_str());
  id = atom;
  if (!atom) return false;
  if (::RegisterHotKey(reinterpret_cast<HWND>(window), atom, modifiers, static_cast<UINT>(virtualKey))) return true;
  GlobalDeleteAtom(atom);
  id = 0;
  return false;
}

void Win32Shell::UnregisterHotKey(WindowId window, int id) {
  ::UnregisterHotKey(reinterpret_cast<HWND>(window), id);
  // Drops the reference that RegisterHotKey added; without this the atom would outlive the hot
  // key.
  GlobalDeleteAtom(static_cast<ATOM>(id));
}

bool Win32Shell::DdeConnect(const std::string& service, const std::string& topic) {
  // An earlier conversation is ended even if the new connection then fails.
  DdeDisconnect();
  if (!ddeInstance_) {
    DWORD instance = 0;
    if (DdeInitializeA(&instance, DdeCallback, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR) return false;
    ddeInstance_ = instance;
  }
  const DdeString s(ddeInstance_, service), t(ddeInstance_, topic);
  conversation_ = ::DdeConnect(ddeInstance_, s.get(), t.get(), nullptr);
  return conversation_ != nullptr;
}

bool Win32Shell::DdePoke(const std::string& item, const std::string& data) {
  if (!conversation_) return false;
  const DdeString i(ddeInstance_, item);
  std::vector<BYTE> bytes(data.begin(), data.end());
  // CF_TEXT data carries its terminator, so "ab" is sent as 3 bytes.
  bytes.push_back(0);
  // The server's answer: a poke it could not take comes back as a transaction without DDE_FACK.
  DWORD answer = 0;
  return DdeClientTransaction(bytes.data(), static_cast<DWORD>(bytes.size()), static_cast<HCONV>(conversation_),
                              i.get(), CF_TEXT, XTYP_POKE, kDdeTimeoutMs, &answer) != nullptr &&
         (answer & DDE_FACK);
}

// Busy is kept apart from Refused so that the caller can try again; no retry happens here.
ShellPlatform::DdeAnswer Win32Shell::DdeExecute(const std::string& macro) {
  if (!conversation_) return DdeAnswer::Refused;
  std::vector<BYTE> bytes(macro.begin(), macro.end());
  bytes.push_back(0);
  // The server's answer: a macro it did not take comes back without DDE_FACK.
  DWORD answer = 0;
  if (DdeClientTransaction(bytes.data(), static_cast<DWORD>(bytes.size()), static_cast<HCONV>(conversation_), nullptr,
                           0, XTYP_EXECUTE, kDdeTimeoutMs, &answer) &&
      (answer & DDE_FACK))
    return DdeAnswer::Accepted;
  // A server that answers "busy" did not take the macro and may take it later.
  return (answer & DDE_FBUSY) || DdeGetLastError(ddeInstance_) == DMLERR_BUSY ? DdeAnswer::Busy : DdeAnswer::Refused;
}

bool Win32Shell::DdeRequest(const std::string& item, std::string& out) {
  if (!conversation_) return false;
  const DdeString i(ddeInstance_, item);
  const HDDEDATA data = DdeClientTransaction(nullptr, 0, static_cast<HCONV>(conversation_), i.get(), CF_TEXT,
                                             XTYP_REQUEST, kDdeTimeoutMs, nullptr);
  if (!data) return false;
  out = DdeText(data);
  // The client owns the data handle of a synchronous request, so it is freed once the text has
  // been taken out.
  DdeFreeDataHandle(data);
  return true;
}

void Win32Shell::DdeDisconnect() {
  if (conversation_) ::DdeDisconnect(static_cast<HCONV>(conversation_));
  conversation_ = nullptr;
}

}  // namespace taluma
