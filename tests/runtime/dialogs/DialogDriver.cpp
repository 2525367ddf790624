/*
 * Drives the dialogs of another process and inspects them from outside. WaitForDialog finds the
 * window, Controls takes a snapshot of its tree, FindControl picks an entry, and the input
 * functions act on the window handles; after the dialog changes, the snapshot has to be taken
 * again. Messages that carry a pointer to a control structure go through RemoteBlock, because the
 * address must be valid in the receiving process. Input is followed by a fixed pause and not by an
 * acknowledgement, so callers check the effect themselves.
 */
#include "DialogDriver.h"

#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace dlgdriver {
namespace {

std::string ClassOf(HWND h) {
  char buf[128] = {};
  GetClassNameA(h, buf, sizeof buf);
  return buf;
}

std::string TextOf(HWND h) {
  char buf[1024] = {};
  // The system carries WM_GETTEXT across processes, whereas GetWindowText does not fetch the text
  // of another process's control. A receiver that hangs costs at most two seconds and gives an
  // empty string; longer texts are cut at 1023 characters.
  SendMessageTimeoutA(h, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf), SMTO_ABORTIFHUNG, 2000, nullptr);
  return buf;
}

// Walks the tree depth first, so a control comes just before its own children.
void Collect(HWND dialog, HWND parent, std::vector<Control>& out) {
  // The runtime numbers its elements (their control id) in creation order; pictures and labels
  // stack under the other elements, so the z-order alone is not that order.
  std::vector<HWND> children;
  for (HWND h = GetWindow(parent, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) children.push_back(h);
  std::stable_sort(children.begin(), children.end(),
                   [](HWND a, HWND b) { return GetWindowLongPtrA(a, GWLP_ID) < GetWindowLongPtrA(b, GWLP_ID); });
  for (HWND h : children) {
    RECT r;
    GetWindowRect(h, &r);
    // Maps both corners at once by treating the RECT as two points. Nested controls are also
    // measured from the dialog's client area, not from their parent, which CutOff relies on.
    MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&r), 2);
    out.push_back({h, parent, ClassOf(h), TextOf(h), r.top, r.left, r.right - r.left, r.bottom - r.top,
                   IsWindowVisible(h) != FALSE, IsWindowEnabled(h) != FALSE});
    Collect(dialog, h, out);
  }
}

// A block of memory in the process owning `window`, freed when it goes.
class RemoteBlock {
 public:
  // If the process cannot be opened or the memory not reserved, at_ stays null and Write and Read
  // return false, so callers need to test only the first Write.
  RemoteBlock(HWND window, SIZE_T size) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (process_) at_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  }
  ~RemoteBlock() {
    if (at_) VirtualFreeEx(process_, at_, 0, MEM_RELEASE);
    if (process_) CloseHandle(process_);
  }
  RemoteBlock(const RemoteBlock&) = delete;
  RemoteBlock& operator=(const RemoteBlock&) = delete;
  char* At() const { return static_cast<char*>(at_); }
  bool Write(const void* from, SIZE_T n, SIZE_T offset = 0) const {
    return at_ && WriteProcessMemory(process_, At() + offset, from, n, nullptr);
  }
  bool Read(void* to, SIZE_T n, SIZE_T offset = 0) const {
    return at_ && ReadProcessMemory(process_, At() + offset, to, n, nullptr);
  }

 private:
  HANDLE process_ = nullptr;
  void* at_ = nullptr;
};

// A message that fills a RECT the caller passes (some read it first).
RECT RemoteRect(HWND h, UINT msg, int index, RECT r) {
  // The rectangle is copied over first because LVM_GETITEMRECT reads the wanted part from its left
  // field; LVIR_BOUNDS arrives that way.
  RemoteBlock block(h, sizeof(RECT));
  if (!block.Write(&r, sizeof r)) return {};
  // Sent, not posted: the call returns once the receiver has filled the block, so the read that
  // follows sees the result.
  SendMessageA(h, msg, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(block.At()));
  block.Read(&r, sizeof r);
  return r;
}

}  // namespace

std::string ListViewText(HWND listView, int row, int column) {
  constexpr SIZE_T kText = 512;
  RemoteBlock block(listView, sizeof(LVITEMA) + kText);
  LVITEMA item{};
  item.iSubItem = column;
  // The text buffer lies right behind the LVITEMA in the same block, and pszText must be its
  // address in the other process, not here.
  item.pszText = block.At() + sizeof(LVITEMA);
  item.cchTextMax = kText;
  if (!block.Write(&item, sizeof item)) return {};
  SendMessageA(listView, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(block.At()));
  char text[kText] = {};
  // One byte less than the zeroed buffer, so the text is always terminated.
  block.Read(text, kText - 1, sizeof(LVITEMA));
  return text;
}

RECT ListViewItemRect(HWND listView, int row) {
  return RemoteRect(listView, LVM_GETITEMRECT, row, {LVIR_BOUNDS, 0, 0, 0});
}

RECT CalendarMinRect(HWND calendar) { return RemoteRect(calendar, MCM_GETMINREQRECT, 0, {}); }

RECT HeaderItemRect(HWND header, int column) { return RemoteRect(header, HDM_GETITEMRECT, column, {}); }

int CalendarDayAt(HWND calendar, int x, int y) {
  RemoteBlock block(calendar, sizeof(MCHITTESTINFO));
  MCHITTESTINFO hit{};
  hit.cbSize = MCHITTESTINFO_V1_SIZE;
  hit.pt = {x, y};
  if (!block.Write(&hit, sizeof hit)) return 0;
  const LRESULT where = SendMessageA(calendar, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(block.At()));
  block.Read(&hit, sizeof hit);
  // The test is for equality, not for a bit: days of the neighbouring months shown in the grid
  // carry extra flags and give 0, like any place that is not a date.
  return where == static_cast<LRESULT>(MCHT_CALENDARDATE) ? hit.st.wDay : 0;
}

// Looks at least once, even with a timeout of 0, and an empty title accepts any visible dialog of
// the process. The unsigned tick difference stays right when the counter wraps: from 0xFFFFFFF0 to
// 0x10 is 32 ms.
HWND WaitForDialog(DWORD pid, const std::string& title, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  do {
    for (HWND h = FindWindowExA(nullptr, nullptr, "TTLMDialog", nullptr); h;
         h = FindWindowExA(nullptr, h, "TTLMDialog", nullptr)) {
      DWORD owner = 0;
      GetWindowThreadProcessId(h, &owner);
      if (owner == pid && IsWindowVisible(h) && (title.empty() || TextOf(h) == title)) {
        Sleep(200);  // painted, as a user would see it
        return h;
      }
    }
    Sleep(50);
  } while (GetTickCount() - start < timeoutMs);
  return nullptr;
}

std::vector<Control> Controls(HWND dialog) {
  std::vector<Control> out;
  Collect(dialog, dialog, out);
  return out;
}

// An empty text or class matches everything, and the first match wins. The result points into
// `all`, so that vector must outlive it; do not pass a temporary and keep the pointer.
const Control* FindControl(const std::vector<Control>& all, const std::string& text, const std::string& cls) {
  for (const Control& c : all)
    if ((text.empty() || c.text == text) && (cls.empty() || c.cls == cls)) return &c;
  return nullptr;
}

namespace {
// The extent of `text` in the message font (bold or not): one line, or wrapped within `width` when it
// is positive. Ampersands mark mnemonics, as the controls show them.
SIZE TextExtent(const std::string& text, bool bold, int width = 0) {
  NONCLIENTMETRICSA m{};
  m.cbSize = sizeof m;
  SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0);
  if (bold) m.lfMessageFont.lfWeight = FW_BOLD;
  HFONT font = CreateFontIndirectA(&m.lfMessageFont);
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  // DT_CALCRECT changes this rectangle instead of drawing. 10000 only gives a single line room
  // enough; the measured width replaces it.
  RECT r{0, 0, width > 0 ? width : 10000, 0};
  DrawTextA(dc, text.empty() ? "X" : text.c_str(), -1, &r, DT_CALCRECT | (width > 0 ? DT_WORDBREAK : DT_SINGLELINE));
  // The font must be out of the device context before it is deleted.
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  DeleteObject(font);
  return {r.right - r.left, r.bottom - r.top};
}
}  // namespace

// Compares the room each visible control's caption needs with its client area; an exact fit is no
// cut. `bold` lists the captions to measure in bold, matched by their whole text.
std::vector<Cut> CutOff(HWND dialog, const std::vector<std::string>& bold) {
  std::vector<Cut> cuts;
  RECT client;
  GetClientRect(dialog, &client);
  const int box = GetSystemMetrics(SM_CXMENUCHECK);
  auto cut = [&](const Control& c, int need, int have, const char* what) {
    if (need > have) cuts.push_back({c.hwnd, c.text, std::string(what) + " " + std::to_string(need) + " > " + std::to_string(have)});
  };
  for (const Control& c : Controls(dialog)) {
    if (!c.visible) continue;
    if (c.top < 0 || c.left < 0 || c.left + c.width > client.right || c.top + c.height > client.bottom)
      cuts.push_back({c.hwnd, c.text, c.cls + " outside the client area " + std::to_string(client.right) + "x" +
                                          std::to_string(client.bottom)});
    const bool heavy = std::find(bold.begin(), bold.end(), c.text) != bold.end();
    const LONG style = GetWindowLongA(c.hwnd, GWL_STYLE);
    RECT inner;
    GetClientRect(c.hwnd, &inner);
    if (c.cls == "Static" && !c.text.empty()) {
      const int line = TextExtent("X", heavy).cy;
      const SIZE need = inner.bottom >= 2 * line ? TextExtent(c.text, heavy, inner.right) : TextExtent(c.text, heavy);
      cut(c, need.cx, inner.right, "width");
      cut(c, need.cy, inner.bottom, "height");
    } else if (c.cls == "Button" && !c.text.empty()) {
      const LONG type = style & BS_TYPEMASK;
      const SIZE need = TextExtent(c.text, heavy);
      if (type == BS_OWNERDRAW) continue;
      if (type == BS_GROUPBOX) {
        cut(c, need.cx + 16, inner.right, "width");
      } else if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE ||
                 type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) {
        cut(c, need.cx + box + 4, inner.right, "width");
        cut(c, need.cy, inner.bottom, "height");
      } else {
        cut(c, need.cx + 8, inner.right, "width");
        cut(c, need.cy + 4, inner.bottom, "height");
      }
    } else if (c.cls == "Edit" && !(style & ES_MULTILINE)) {
      cut(c, TextExtent("Xg", false).cy, inner.bottom, "height");
    }
  }
  return cuts;
}

std::string Describe(const std::vector<Cut>& cuts) {
  std::string out;
  for (const Cut& c : cuts) out += "\"" + c.caption + "\": " + c.why + "\n";
  return out;
}

// Posts the click to the control's centre, (40, 12) for one of 80 by 24, without moving the
// pointer. Posting returns at once, so a click that opens a modal box does not block the test.
void Click(HWND control) {
  RECT r;
  GetClientRect(control, &r);
  const LPARAM at = MAKELPARAM(r.right / 2, r.bottom / 2);
  PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageA(control, WM_LBUTTONUP, 0, at);
  Sleep(300);
}

// Moves the pointer as well, so a control that asks for the cursor position finds the place named
// in the messages.
void ClickAt(HWND control, int x, int y) {
  POINT screen{x, y};
  ClientToScreen(control, &screen);
  SetCursorPos(screen.x, screen.y);
  Sleep(50);
  const LPARAM at = MAKELPARAM(x, y);
  PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageA(control, WM_LBUTTONUP, 0, at);
  Sleep(300);
}

// Real input goes to whatever window lies under the pointer, so the control must be uncovered at
// this point.
void MouseClick(HWND control, int x, int y) {
  POINT screen{x, y};
  ClientToScreen(control, &screen);
  SetCursorPos(screen.x, screen.y);
  Sleep(50);
  INPUT in[2]{};
  in[0].type = in[1].type = INPUT_MOUSE;
  in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, in, sizeof(INPUT));
  Sleep(300);
}

// GetFocus would see only the calling thread's focus, so the dialog's thread is asked. Null if
// nothing there has it.
HWND Focused(HWND dialog) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info);
  return info.hwndFocus;
}

void Type(HWND control, const std::string& text) {
  // Without the unsigned cast a code such as 0xE9 would be sign-extended instead of arriving as
  // 233. No key-down messages are sent.
  for (char ch : text) PostMessageA(control, WM_CHAR, static_cast<unsigned char>(ch), 1);
  Sleep(300);
}

// Goes to the window that has the keyboard focus, whichever it is. Modifiers are released in
// reverse order: with shift and ctrl it sends shift down, ctrl down, key down, key up, ctrl up,
// shift up.
void Key(WORD vk, bool shift, bool alt, bool ctrl) {
  std::vector<INPUT> in;
  auto add = [&](WORD k, bool up) {
    INPUT i{};
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = k;
    i.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    in.push_back(i);
  };
  if (shift) add(VK_SHIFT, false);
  if (alt) add(VK_MENU, false);
  if (ctrl) add(VK_CONTROL, false);
  add(vk, false);
  add(vk, true);
  if (ctrl) add(VK_CONTROL, true);
  if (alt) add(VK_MENU, true);
  if (shift) add(VK_SHIFT, true);
  SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
  Sleep(300);
}

bool DropFiles(HWND window, const std::vector<std::string>& paths, POINT at) {
  // The names follow the header, each closed by a zero byte: "a" and "bc" take 2 + 3 bytes, plus
  // one for the end of the list. pFiles is the offset from the header to the first name.
  std::string block(sizeof(DROPFILES), '\0');
  DROPFILES header{};
  header.pFiles = sizeof(DROPFILES);
  header.pt = at;
  header.fWide = FALSE;
  std::memcpy(block.data(), &header, sizeof header);
  for (const std::string& p : paths) block.append(p).push_back('\0');
  block.push_back('\0');  // the list ends with an empty name
  // A global-memory handle of this process means nothing in the receiver, and this system does not
  // carry it across with the message: the block is written into the receiver's memory instead, where
  // its address is the fixed-memory form of a drop handle. Left there: the receiver's DragFinish
  // cannot free memory it did not allocate, and the block goes with the process.
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, pid);
  if (!process) return false;
  void* remote = VirtualAllocEx(process, nullptr, block.size(), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  const bool written = remote && WriteProcessMemory(process, remote, block.data(), block.size(), nullptr);
  CloseHandle(process);
  // True means the message was posted, not that the drop was handled.
  return written && PostMessageA(window, WM_DROPFILES, reinterpret_cast<WPARAM>(remote), 0);
}

void CloseBox(HWND dialog) {
  PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
  Sleep(300);
}

// Taken by value because CreateProcessA wants a writable buffer.
Process::Process(std::string commandLine) {
  STARTUPINFOA si{};
  si.cb = sizeof si;
  started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi) != 0;
}

Process::~Process() {
  if (!started) return;
  WaitForExit(pi.hProcess, 100);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}

// Returns -1 for a process that had to be killed, not the 99 it was ended with. Termination is not
// immediate, hence the second wait, after which its files are normally released.
long WaitForExit(HANDLE process, DWORD timeoutMs) {
  if (WaitForSingleObject(process, timeoutMs) != WAIT_OBJECT_0) {
    TerminateProcess(process, 99);
    WaitForSingleObject(process, 2000);
    return -1;
  }
  DWORD code = 0;
  GetExitCodeProcess(process, &code);
  return static_cast<long>(code);
}

// Expects an absolute path, since the drive is simply put in front: /tmp/a becomes Z:\tmp\a.
std::string WinPath(std::string unixPath) {
  for (char& c : unixPath)
    if (c == '/') c = '\\';
  return "Z:" + unixPath;
}

// Accepts both line endings; a final newline adds no empty line, and a file that cannot be opened
// gives an empty list.
std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> out;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

// `dir` is the child's working directory. -2 means it did not start, -1 that it was killed after
// 30 seconds.
long RunAndWait(std::string cmd, const std::string& dir) {
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si, &pi)) return -2;
  CloseHandle(pi.hThread);
  const long code = WaitForExit(pi.hProcess, 30000);
  CloseHandle(pi.hProcess);
  return code;
}

}  // namespace dlgdriver
