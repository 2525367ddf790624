/*
 * Drives the trainer program from outside, as a user would. A Trainer copies the executable into a
 * folder, starts it there with its own trace file and finds its main window; its methods then post
 * messages to the controls and poll for the effect, and its destructor ends the process. Since the
 * program runs in another process, nearly everything waits with a time limit through WaitUntil.
 * The free functions also serve tests that need files, child output or real key input.
 */
#include "WindowDriver.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace driver {

// Gives an empty string for a null handle, for a window that does not answer within 5 seconds and
// for one without text, so a caller cannot tell these apart.
std::string WindowText(HWND hwnd) {
  if (!hwnd) return {};
  // WM_GETTEXT is marshalled across processes; GetWindowText would not ask another process's control.
  char buf[65536] = {};
  DWORD_PTR got = 0;
  if (!SendMessageTimeoutA(hwnd, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf), SMTO_ABORTIFHUNG, 5000, &got))
    return {};
  return std::string(buf, got);
}

// The condition is tested before the clock, so it is tried at least once even with a timeout of
// zero. The steady clock keeps a change of the system time from cutting the wait short.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// Binary mode keeps CR LF as it is. A file that cannot be opened reads as empty.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary);
  out << data;
}

// Process id, counter and tick count keep the names apart between calls and runs. The result ends
// in a backslash, so file names can be appended directly.
std::string TempFolder(const std::string& prefix) {
  char tmp[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, tmp);
  static int counter = 0;
  const std::string dir = std::string(tmp) + prefix + "_" + std::to_string(GetCurrentProcessId()) + "_" +
                          std::to_string(++counter) + "_" + std::to_string(GetTickCount()) + "\\";
  CreateDirectoryA(dir.c_str(), nullptr);
  return dir;
}

std::string ExeFolder() {
  char path[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string s(path, n);
  // Keeps the last separator. Without one, npos + 1 wraps to 0 and the result is empty.
  return s.substr(0, s.find_last_of("\\/") + 1);
}

// Returns standard output and error mixed in one string. If the program does not start, the result
// is empty and exitCode is left alone.
std::string RunAndCapture(const std::string& commandLine, DWORD* exitCode) {
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  CreatePipe(&readEnd, &writeEnd, &sa, 0);
  // The child inherits handles, but needs only the write end.
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = writeEnd;
  si.hStdError = writeEnd;
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION pi{};
  std::string cmd = commandLine;
  std::string out;
  if (CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi)) {
    // Our copy of the write end must go first: the read loop ends only when no write handle is
    // left open.
    CloseHandle(writeEnd);
    writeEnd = nullptr;
    char buf[4096];
    DWORD got = 0;
    while (::ReadFile(readEnd, buf, sizeof buf, &got, nullptr) && got > 0) out.append(buf, got);
    // Waiting comes after reading, because a child that fills the pipe would block and never exit.
    WaitForSingleObject(pi.hProcess, 30000);
    if (exitCode) GetExitCodeProcess(pi.hProcess, exitCode);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
  }
  if (writeEnd) CloseHandle(writeEnd);
  CloseHandle(readEnd);
  return out;
}

// Only lines that begin with the prefix count, and they are returned without it: with prefix "a=",
// the line "a=1" and its CR give "1".
std::vector<std::string> LinesWith(const std::string& text, const std::string& prefix) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
  }
  return out;
}

// Sends real key input, which goes to whichever window has the focus, so the window must be in
// front first. Keys go down in order and up in reverse: Ctrl, A gives Ctrl down, A down, A up,
// Ctrl up.
bool PressKeys(HWND window, const std::vector<WORD>& keys) {
  SetForegroundWindow(window);
  if (!WaitUntil([&] { return GetForegroundWindow() == window; }, std::chrono::seconds(5))) return false;
  std::vector<INPUT> input;
  for (const WORD vk : keys) {
    INPUT i{};
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = vk;
    input.push_back(i);
  }
  for (auto vk = keys.rbegin(); vk != keys.rend(); ++vk) {
    INPUT i{};
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = *vk;
    i.ki.dwFlags = KEYEVENTF_KEYUP;
    input.push_back(i);
  }
  return SendInput(static_cast<UINT>(input.size()), input.data(), sizeof(INPUT)) == input.size();
}

void TypeText(HWND control, const std::string& text) {
  // Without the cast a char above 127 could be sign-extended and arrive as another code. The
  // messages are only posted, so the text may not be there yet on return.
  for (const char c : text) PostMessageA(control, WM_CHAR, static_cast<unsigned char>(c), 1);
}

namespace {

// Search terms and result for FindTopLevel. A null cls or title matches any window.
struct FindData {
  DWORD pid;
  const char* cls;
  const char* title;
  HWND found;
};

// Returning TRUE goes on to the next window, FALSE stops at the first match. The title is compared
// last because reading it sends a message to the window.
BOOL CALLBACK FindTopLevel(HWND hwnd, LPARAM lp) {
  auto* d = reinterpret_cast<FindData*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid != d->pid || !IsWindowVisible(hwnd)) return TRUE;
  char cls[256] = {};
  GetClassNameA(hwnd, cls, sizeof cls);
  if (d->cls && std::string(cls) != d->cls) return TRUE;
  if (d->title && WindowText(hwnd) != d->title) return TRUE;
  d->found = hwnd;
  return FALSE;
}

// Builds an environment block: ours plus the given NAME=value entries (which win).
std::string EnvironmentWith(const std::vector<std::string>& extra) {
  std::string block;
  char* env = GetEnvironmentStringsA();
  // The block is a row of zero-terminated strings that ends with an empty one.
  for (const char* p = env; *p; p += std::strlen(p) + 1) {
    const std::string entry = p;
    // Windows keeps entries such as "=C:=C:\dir", whose names begin with '='; searching from 1
    // finds the second one.
    const std::string name = entry.substr(0, entry.find('=', 1));
    bool replaced = false;
    for (const std::string& e : extra)
      if (_stricmp(e.substr(0, e.find('=')).c_str(), name.c_str()) == 0) replaced = true;
    if (!replaced) block += entry + '\0';
  }
  FreeEnvironmentStringsA(env);
  for (const std::string& e : extra) block += e + '\0';
  // The extra zero is the empty string that ends the block.
  block += '\0';
  return block;
}

}  // namespace

// The folder must end in a backslash, as file names are appended to it. If no window shows up in
// time, hwnd_ is null, which is how a caller sees the failure.
Trainer::Trainer(const std::string& folder, const std::vector<std::string>& extraEnv) : folder_(folder) {
  const std::string exe = folder_ + "dahdit.exe";
  CopyFileA((ExeFolder() + "dahdit.exe").c_str(), exe.c_str(), FALSE);
  std::vector<std::string> env = extraEnv;
  env.push_back("DAHDIT_TRACE=" + folder_ + "trace.log");
  std::string block = EnvironmentWith(env);
  STARTUPINFOA si{};
  si.cb = sizeof si;
  // Quoted because the folder's path may contain blanks.
  std::string cmd = "\"" + exe + "\"";
  if (!CreateProcessA(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, block.data(), folder_.c_str(), &si, &pi_))
    return;
  WaitUntil(
      [this] {
        FindData d{pi_.dwProcessId, "TMorseMain", nullptr, nullptr};
        EnumWindows(FindTopLevel, reinterpret_cast<LPARAM>(&d));
        hwnd_ = d.found;
        return hwnd_ != nullptr;
      },
      std::chrono::seconds(20));
}

// A process that is still running is asked to close and gets 20 seconds before it is ended by
// force with exit code 99. The handles are closed last, since waiting and ending need them.
Trainer::~Trainer() {
  if (pi_.hProcess) {
    if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) {
      Close(std::chrono::seconds(20));
      if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(pi_.hProcess, 99);
    }
    CloseHandle(pi_.hProcess);
    CloseHandle(pi_.hThread);
  }
}

std::string Trainer::Trace() const { return ReadFile(folder_ + "trace.log"); }

// Relies on the five type buttons having consecutive ids; -1 means that none is checked.
int Trainer::SelectedType() const {
  for (int i = 0; i < 5; ++i)
    if (Checked(kTextTypeFirstId + i)) return i;
  return -1;
}

void Trainer::PressKey(int id, WORD vk, int times) const {
  for (int i = 0; i < times; ++i) {
    PostMessageA(Control(id), WM_KEYDOWN, vk, 1);
    // The upper two bits mark a key that was down and is now being released; the low 1 is the
    // repeat count.
    PostMessageA(Control(id), WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
  }
}

// Matches by process and title, not by the owner window; a null windowClass accepts any class.
HWND Trainer::FindOwnedWindow(const std::string& title, const char* windowClass) const {
  FindData d{pi_.dwProcessId, windowClass, title.c_str(), nullptr};
  EnumWindows(FindTopLevel, reinterpret_cast<LPARAM>(&d));
  return d.found;
}

bool Trainer::ChooseTextFile(const std::string& path, std::chrono::milliseconds timeout) const {
  Click(kTextFileId);
  HWND dlg = nullptr;
  if (!WaitUntil([&] { return (dlg = FindOwnedWindow("Select text file for test")) != nullptr; }, timeout))
    return false;
  // The file name box: an edit (edt1) or a combo box (cmb13) whose edit we fill.
  HWND box = GetDlgItem(dlg, 0x480);
  if (!box) {
    HWND combo = GetDlgItem(dlg, 0x47C);
    box = combo ? FindWindowExA(combo, nullptr, "Edit", nullptr) : nullptr;
    if (!box) box = combo;
  }
  if (!box) return false;
  // The name is sent and not posted, so the box has it before OK is pressed. OK is posted, so this
  // call does not hang in the dialog's handler.
  SendMessageTimeoutA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()), SMTO_ABORTIFHUNG, 5000, nullptr);
  PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, IDOK)));
  // False if the dialog stays open, for instance because it does not accept the path.
  return WaitUntil([&] { return !IsWindow(dlg); }, timeout);
}

bool Trainer::WaitStatus(const std::string& text, std::chrono::milliseconds timeout) const {
  return WaitUntil([&] { return Status() == text; }, timeout);
}

// The close request is only posted, so success is judged by the process ending and not by the
// window going away.
bool Trainer::Close(std::chrono::milliseconds timeout) {
  if (hwnd_) PostMessageA(hwnd_, WM_CLOSE, 0, 0);
  return WaitExit(timeout);
}

bool Trainer::WaitExit(std::chrono::milliseconds timeout) {
  return pi_.hProcess && WaitForSingleObject(pi_.hProcess, static_cast<DWORD>(timeout.count())) == WAIT_OBJECT_0;
}

}  // namespace driver
