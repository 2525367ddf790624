#include "win32/Win32Processes.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <string>
#include <utility>

#include "winbase/Handle.h"

namespace taluma {
namespace {

using Handle = win::UniqueKernelHandle;

// CreateFile says "none" with INVALID_HANDLE_VALUE; the kernel-handle owner expects null.
Handle NullIfInvalid(HANDLE h) { return Handle(h == INVALID_HANDLE_VALUE ? nullptr : h); }

HWND Hwnd(WindowId w) { return reinterpret_cast<HWND>(w); }

WORD ShowCommand(ShowState show) {
  switch (show) {
    case ShowState::Hidden: return SW_HIDE;
    case ShowState::Maximized: return SW_SHOWMAXIMIZED;
    case ShowState::Minimized: return SW_SHOWMINIMIZED;
    default: return SW_SHOWNORMAL;
  }
}

// Reads a program's output pipe on a thread of its own with blocking reads, so the program writes at
// the speed the pipe allows while the caller waits for it. Keeps up to the capture limit and reads
// and drops the rest (the program never stalls on a full pipe), noting that it did.
class PipeReader {
 public:
  explicit PipeReader(HANDLE pipe) : pipe_(pipe) {
    thread_ = Handle(CreateThread(nullptr, 0, &PipeReader::Run, this, 0, nullptr));
    started_ = static_cast<bool>(thread_);
  }
  ~PipeReader() { Finish(); }
  PipeReader(const PipeReader&) = delete;
  PipeReader& operator=(const PipeReader&) = delete;

  bool Started() const { return started_; }

  // After the program has ended: takes what is still in the pipe, then stops, whether or not
  // programs it started keep the pipe open (they are not waited for).
  void Finish() {
    if (!thread_) return;
    const ULONGLONG start = GetTickCount64();
    while (WaitForSingleObject(thread_.Get(), 10) == WAIT_TIMEOUT) {
      // A pipe that cannot be looked into (broken, with data left) is read until the reader ends by
      // itself; a child writing on and on is cut off after a while too.
      DWORD available = 0;
      const bool empty = PeekNamedPipe(pipe_, nullptr, 0, nullptr, &available, nullptr) && available == 0;
      if (!empty && GetTickCount64() - start < kDrainLimitMs) continue;
      stop_ = true;
      CancelSynchronousIo(thread_.Get());
    }
    thread_.Reset();
  }

  std::string& Output() { return out_; }
  bool Truncated() const { return truncated_; }

 private:
  static constexpr std::size_t kChunk = std::size_t{1} << 18;
  static constexpr ULONGLONG kDrainLimitMs = 2000;

  static DWORD WINAPI Run(void* self) {
    static_cast<PipeReader*>(self)->Loop();
    return 0;
  }
  void Loop() {
    try {
      std::string chunk(kChunk, '\0');
      while (!stop_) {
        DWORD got = 0;
        if (!ReadFile(pipe_, chunk.data(), static_cast<DWORD>(chunk.size()), &got, nullptr)) return;
        const std::size_t room = kPipeCaptureLimit - std::min(out_.size(), kPipeCaptureLimit);
        if (got > room) truncated_ = true;
        out_.append(chunk.data(), std::min<std::size_t>(got, room));
      }
    } catch (...) {
      truncated_ = true;  // out of memory: what was kept stays, the rest is lost and said so
    }
  }

  HANDLE pipe_;
  Handle thread_;
  bool started_ = false;
  std::string out_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> truncated_{false};
};

// The pipe's buffer: large, so that a program writing in small pieces rarely waits for the reader.
constexpr DWORD kPipeBufferBytes = 1u << 20;

// Ends a program that outlived its time-out: a console break to its process group first, then, when
// it still runs after a grace period (or the break could not be sent), its whole job or the process.
void EndOverdue(const PROCESS_INFORMATION& pi, HANDLE job, bool ownGroup) {
  if (ownGroup && GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, pi.dwProcessId) &&
      WaitForSingleObject(pi.hProcess, 1000) == WAIT_OBJECT_0)
    return;
  if (!job || !TerminateJobObject(job, 0)) TerminateProcess(pi.hProcess, 0);
  WaitForSingleObject(pi.hProcess, 5000);
}

// A screen pixel in the 0..65535 scale of absolute mouse input. The system maps the scale back by
// multiplying with the screen's extent and dividing by 65536, so the smallest value at or above the
// pixel's own lands on it exactly; scaling by 65536 div extent would fall short by up to a few pixels.
LONG Normalised(int pixel, int extent) {
  const long long scaled = static_cast<long long>(pixel) * 65536;
  return static_cast<LONG>(pixel >= 0 ? (scaled + extent - 1) / extent : scaled / extent);
}

}  // namespace

RunOutcome Win32Processes::RunProgram(const RunRequest& request) {
  RunOutcome outcome;
  STARTUPINFOA si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = ShowCommand(request.show);
  std::string desktop = request.desktop;
  if (!desktop.empty()) si.lpDesktop = desktop.data();

  Handle readEnd, writeEnd, input;
  DWORD flags = 0;
  if (request.capture) {
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    if (!CreatePipe(readEnd.Receive(), writeEnd.Receive(), &sa, kPipeBufferBytes)) {
      outcome.exitCode = GetLastError();
      return outcome;
    }
    SetHandleInformation(readEnd.Get(), HANDLE_FLAG_INHERIT, 0);
    // A program that reads its input sees an empty one rather than an invalid handle.
    input = NullIfInvalid(CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, OPEN_EXISTING, 0, nullptr));
    si.dwFlags |= STARTF_USESTDHANDLES;
    si.hStdInput = input.Get();
    si.hStdOutput = writeEnd.Get();
    si.hStdError = writeEnd.Get();
    flags |= CREATE_NEW_PROCESS_GROUP;
  }
  // With a time-out the program goes into a job, so what it started itself ends with it.
  Handle job;
  if (request.wait && request.timeoutMs >= 0) {
    job = Handle(CreateJobObjectA(nullptr, nullptr));
    flags |= CREATE_SUSPENDED | CREATE_NEW_PROCESS_GROUP;
  }

  std::string commandLine = request.commandLine;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, request.capture ? TRUE : FALSE, flags, nullptr,
                      nullptr, &si, &pi)) {
    outcome.exitCode = GetLastError();
    return outcome;
  }
  Handle process(pi.hProcess), thread(pi.hThread);
  outcome.started = true;
  writeEnd.Reset();  // the pipe breaks once the program and its children have gone
  input.Reset();
  if (flags & CREATE_SUSPENDED) {
    if (job && !AssignProcessToJobObject(job.Get(), pi.hProcess)) job.Reset();
    ResumeThread(pi.hThread);
  }
  if (!request.wait) return outcome;

  const ULONGLONG start = GetTickCount64();
  const auto remaining = [&]() -> DWORD {
    if (request.timeoutMs < 0) return INFINITE;
    const ULONGLONG spent = GetTickCount64() - start;
    const auto limit = static_cast<ULONGLONG>(request.timeoutMs);
    return spent >= limit ? 0 : static_cast<DWORD>(limit - spent);
  };
  std::optional<PipeReader> reader;
  if (request.capture) {
    reader.emplace(readEnd.Get());
    // Without a reader the program would block on a full pipe: it gets a broken one instead.
    if (!reader->Started()) readEnd.Reset();
  }
  const bool ended = WaitForSingleObject(pi.hProcess, remaining()) == WAIT_OBJECT_0;
  DWORD code = kStillActive;
  if (ended) GetExitCodeProcess(pi.hProcess, &code);
  else EndOverdue(pi, job.Get(), (flags & CREATE_NEW_PROCESS_GROUP) != 0);
  outcome.exitCode = ended ? code : kStillActive;
  if (reader) {
    reader->Finish();
    if (!reader->Started()) outcome.truncated = true;  // no reader thread: nothing could be kept
    outcome.output = std::move(reader->Output());
    outcome.truncated = outcome.truncated || reader->Truncated();
  }
  return outcome;
}

bool Win32Processes::ShellOpen(const std::string& verb, const std::string& file, const std::string& params,
                               const std::string& folder, PriorityClass priority, ProcessToken& process) {
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = verb.empty() ? nullptr : verb.c_str();
  info.lpFile = file.c_str();
  info.lpParameters = params.empty() ? nullptr : params.c_str();
  info.lpDirectory = folder.empty() ? nullptr : folder.c_str();
  info.nShow = SW_SHOWNORMAL;
  process = 0;
  if (!ShellExecuteExA(&info)) return false;
  if (info.hProcess) {
    process = reinterpret_cast<ProcessToken>(info.hProcess);
    DWORD cls = NORMAL_PRIORITY_CLASS;
    if (priority == PriorityClass::High) cls = HIGH_PRIORITY_CLASS;
    else if (priority == PriorityClass::Realtime) cls = REALTIME_PRIORITY_CLASS;
    else if (priority == PriorityClass::Idle) cls = IDLE_PRIORITY_CLASS;
    if (cls != NORMAL_PRIORITY_CLASS) SetPriorityClass(info.hProcess, cls);
  }
  return true;
}

bool Win32Processes::ProcessEnded(ProcessToken process, std::uint32_t& exitCode) {
  const HANDLE h = reinterpret_cast<HANDLE>(process);
  if (WaitForSingleObject(h, 0) == WAIT_TIMEOUT) return false;
  DWORD code = 0;
  GetExitCodeProcess(h, &code);
  exitCode = code;
  return true;
}

void Win32Processes::CloseProcess(ProcessToken process) { CloseHandle(reinterpret_cast<HANDLE>(process)); }

bool Win32Processes::TerminateProcessId(std::int64_t id) {
  if (id <= 0 || id > 0xFFFFFFFFLL) return false;
  Handle process(OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(id)));
  return process && TerminateProcess(process.Get(), 0);
}

bool Win32Processes::EndSession(SessionEnd how) {
  Handle token;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.Receive())) return false;
  TOKEN_PRIVILEGES privileges{};
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  if (!LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid) ||
      !AdjustTokenPrivileges(token.Get(), FALSE, &privileges, 0, nullptr, nullptr) ||
      GetLastError() != ERROR_SUCCESS)
    return false;
  UINT flags = EWX_SHUTDOWN;
  switch (how) {
    case SessionEnd::Shutdown: flags = EWX_SHUTDOWN; break;
    case SessionEnd::ForceShutdown: flags = EWX_SHUTDOWN | EWX_FORCE; break;
    case SessionEnd::ForceReboot: flags = EWX_REBOOT | EWX_FORCE; break;
    case SessionEnd::Reboot: flags = EWX_REBOOT; break;
    case SessionEnd::ForceLogoff: flags = EWX_LOGOFF | EWX_FORCE; break;
    case SessionEnd::Logoff: flags = EWX_LOGOFF; break;
    case SessionEnd::ForcePoweroff: flags = EWX_POWEROFF | EWX_FORCE; break;
    case SessionEnd::Poweroff: flags = EWX_POWEROFF; break;
  }
  return ExitWindowsEx(flags, SHTDN_REASON_FLAG_PLANNED) != 0;
}

bool Win32Processes::ShowTaskbar(bool show) {
  const HWND taskbar = FindWindowA("Shell_TrayWnd", nullptr);
  if (!taskbar) return false;
  ShowWindow(taskbar, show ? SW_SHOWNA : SW_HIDE);
  return true;
}

bool Win32Processes::TakeNamedLock(const std::string& name) {
  // A mutex, so the system lets go of it however the program ends; a name without a namespace is
  // the session's own.
  const std::string full = name.find('\\') == std::string::npos ? "Local\\" + name : name;
  Handle lock(CreateMutexA(nullptr, FALSE, full.c_str()));
  if (!lock || GetLastError() == ERROR_ALREADY_EXISTS) return false;
  locks_.push_back(std::move(lock));
  return true;
}

void Win32Processes::ActivateWindow(WindowId window) {
  const HWND h = Hwnd(window);
  if (IsIconic(h)) ShowWindow(h, SW_RESTORE);
  else SetForegroundWindow(h);
}

void Win32Processes::ShowWindowAs(WindowId window, WindowShow how) {
  int command = SW_SHOWNORMAL;
  switch (how) {
    case WindowShow::Maximize: command = SW_SHOWMAXIMIZED; break;
    case WindowShow::Iconize: command = SW_SHOWMINIMIZED; break;
    case WindowShow::Normal: command = SW_SHOWNORMAL; break;
    case WindowShow::Hide: command = SW_HIDE; break;
  }
  ShowWindow(Hwnd(window), command);
}

void Win32Processes::MakeTopmost(WindowId window) {
  SetWindowPos(Hwnd(window), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW);
}

void Win32Processes::CloseWindow(WindowId window) {
  // Bounded: a hung program must not hang the script with it.
  DWORD_PTR ignored = 0;
  SendMessageTimeoutA(Hwnd(window), WM_CLOSE, 0, 0, SMTO_NORMAL, 10000, &ignored);
}

bool Win32Processes::WindowRect(WindowId window, Rect& screen) {
  RECT r;
  if (!GetWindowRect(Hwnd(window), &r)) return false;
  screen = {r.left, r.top, r.right, r.bottom};
  return true;
}

void Win32Processes::MoveWindow(WindowId window, const Rect& screen) {
  const HWND h = Hwnd(window);
  POINT topLeft{screen.left, screen.top};
  // A child window is placed in its parent's client coordinates.
  const HWND parent = (GetWindowLongPtrA(h, GWL_STYLE) & WS_CHILD) ? GetParent(h) : nullptr;
  if (parent) ScreenToClient(parent, &topLeft);
  ::MoveWindow(h, topLeft.x, topLeft.y, screen.right - screen.left, screen.bottom - screen.top, TRUE);
}

void Win32Processes::SetWindowTitle(WindowId window, const std::string& text) {
  DWORD_PTR ignored = 0;
  SendMessageTimeoutA(Hwnd(window), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_NORMAL, 10000,
                      &ignored);
}

void Win32Processes::FlashWindow(WindowId window) { ::FlashWindow(Hwnd(window), TRUE); }

int Win32Processes::KeyForChar(char c) {
  const SHORT key = VkKeyScanA(c);
  if (key == -1 || (key & 0xFF) == 0xFF) return -1;
  return key & 0x7FF;
}

void Win32Processes::SendKey(int virtualKey, bool up) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = static_cast<WORD>(virtualKey);
  in.ki.wScan = static_cast<WORD>(MapVirtualKeyA(static_cast<UINT>(virtualKey), MAPVK_VK_TO_VSC));
  in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &in, sizeof in);
}

void Win32Processes::MoveMouseTo(int x, int y) {
  const int width = std::max(1, GetSystemMetrics(SM_CXSCREEN)), height = std::max(1, GetSystemMetrics(SM_CYSCREEN));
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = Normalised(x, width);
  in.mi.dy = Normalised(y, height);
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &in, sizeof in);
}

void Win32Processes::MouseButton(bool right, bool up) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = right ? (up ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_RIGHTDOWN) : (up ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_LEFTDOWN);
  SendInput(1, &in, sizeof in);
}

}  // namespace taluma
