// The language core inside the real program: each case's source is packed by talpack.exe into a copy
// of ostrel.exe, which runs under Wine in a folder of its own; this process reads and presses its
// message boxes and reads back the trace file it leaves there.
//
//   args a "b c"               the command line after the program's name
//   box "Title|icon|text"      the next message box (icon: information, warning, error)
//   trace "1\tOK = true\t..."  the records of trace.txt in the program's folder, in order
//   tree sub\a.txt "text"       a file made in the program's folder before the run
//   before reg add HKCU\...     a command run (and waited for) before the run
//   window Title                a window of class TalumaE2EWindow this process holds open meanwhile
//   file out.txt "text"          a file the run must leave, with its whole content
//   filehas out.txt "line"       a file the run must leave, with this line in it
//   nofile out.txt              a file the run must not leave
//   status 1                    the program's exit status (default 0)
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BoxReader.h"
#include "ScriptHarness.h"

namespace taluma::test {
namespace {

std::string WinPath(std::string unix) {
  for (char& c : unix)
    if (c == '/') c = '\\';
  return "Z:" + unix;
}

// Starts `commandLine` in `dir`; presses OK on every message box it shows, keeping what they said;
// returns once it has ended (exit code), or -1 when it did not end within the time-out.
long RunReadingBoxes(const std::string& commandLine, const std::string& dir, std::vector<boxreader::Box>& boxes) {
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  std::string cmd = commandLine;
  if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si, &pi)) return -2;
  long exitCode = -1;
  for (int round = 0; round < 40; ++round) {
    if (WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0) break;
    const auto box = boxreader::WaitForBox({pi.dwProcessId, "", 500});
    if (!box) continue;
    boxes.push_back(*box);
    boxreader::Press(*box, "OK");
    for (int i = 0; i < 100 && IsWindow(box->hwnd); ++i) Sleep(20);
  }
  if (WaitForSingleObject(pi.hProcess, 5000) == WAIT_OBJECT_0) {
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    exitCode = static_cast<long>(code);
  } else {
    TerminateProcess(pi.hProcess, 99);
  }
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return exitCode;
}

// Runs a command line to its end (at most 30 s) without reading boxes.
void RunAndWait(const std::string& commandLine, const std::string& dir) {
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  std::string cmd = commandLine;
  if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, dir.c_str(), &si, &pi)) {
    ADD_FAILURE() << "cannot run " << commandLine;
    return;
  }
  WaitForSingleObject(pi.hProcess, 30000);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}

// A top-level window of this process that a script can find in the window list.
class TestWindow {
 public:
  explicit TestWindow(const std::string& title) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "TalumaE2EWindow";
    RegisterClassA(&wc);  // fails harmlessly when already registered
    hwnd_ = CreateWindowExA(0, "TalumaE2EWindow", title.c_str(), WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                            nullptr, wc.hInstance, nullptr);
  }
  ~TestWindow() {
    if (hwnd_) DestroyWindow(hwnd_);
  }
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

 private:
  HWND hwnd_ = nullptr;
};

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class CoreE2E : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(CoreE2E, PackedScriptLeavesWhatIsExpected) {
  const ScriptCase& c = GetParam();
  char tmp[MAX_PATH];
  GetTempPathA(MAX_PATH, tmp);
  const std::string dir = std::string(tmp) + "core_e2e_" + c.name + "\\";
  CreateDirectoryA(dir.c_str(), nullptr);
  DeleteFileA((dir + "trace.txt").c_str());

  std::string source;
  for (const std::string& line : c.source) source += line + "\r\n";
  const std::string script = dir + "setup.tlm", exe = dir + "setup.exe";
  HANDLE f = CreateFileA(script.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(f, source.data(), static_cast<DWORD>(source.size()), &written, nullptr);
  CloseHandle(f);

  std::vector<boxreader::Box> packBoxes;
  ASSERT_EQ(RunReadingBoxes("\"" + WinPath(TALPACK_EXE) + "\" \"" + script + "\" -o \"" + exe + "\" --runtime \"" +
                                WinPath(OSTREL_EXE) + "\"",
                            dir, packBoxes),
            0)
      << "talpack refused the script";

  std::string args;
  std::vector<std::string> wantBoxes, wantTrace;
  long wantStatus = 0;
  std::vector<std::unique_ptr<TestWindow>> windows;
  std::vector<std::string> fileChecks;
  bool checkTrace = false;
  for (const std::string& e : c.expect) {
    const std::size_t space = e.find(' ');
    const std::string kind = e.substr(0, space), rest = space == std::string::npos ? "" : e.substr(space + 1);
    const std::size_t space2 = rest.find(' ');
    const std::string name = rest.substr(0, space2);
    if (kind == "tree") {
      const std::filesystem::path path = dir + name;
      std::filesystem::create_directories(path.parent_path());
      std::ofstream(path, std::ios::binary) << Unescape(rest.substr(space2 + 1));
    } else if (kind == "before") {
      RunAndWait(rest, dir);
    } else if (kind == "window") {
      windows.push_back(std::make_unique<TestWindow>(rest));
    } else if (kind == "file" || kind == "filehas" || kind == "nofile") {
      fileChecks.push_back(e);
    } else if (kind == "args") args = rest;
    else if (kind == "box") wantBoxes.push_back(Unescape(rest));
    else if (kind == "status") wantStatus = std::stol(rest);
    else if (kind == "trace") {
      checkTrace = true;
      if (!rest.empty()) wantTrace.push_back(Unescape(rest));
    } else ADD_FAILURE() << "unknown expectation: " << e;
  }

  std::vector<boxreader::Box> boxes;
  EXPECT_EQ(RunReadingBoxes("\"" + exe + "\" " + args, dir, boxes), wantStatus);
  std::vector<std::string> got;
  for (const boxreader::Box& b : boxes) {
    got.push_back(b.title + "|" + b.icon + "|" + b.text);
    EXPECT_EQ(b.buttons, std::vector<std::string>{"OK"});
  }
  EXPECT_EQ(got, wantBoxes);

  if (checkTrace) {
    EXPECT_EQ(TraceRecords(dir + "trace.txt"), wantTrace);
  }
  for (const std::string& e : fileChecks) {
    const std::size_t space = e.find(' ');
    const std::string kind = e.substr(0, space), rest = e.substr(space + 1);
    const std::size_t space2 = rest.find(' ');
    const std::string path = dir + rest.substr(0, space2);
    if (kind == "nofile") {
      EXPECT_FALSE(std::filesystem::exists(path)) << e;
      continue;
    }
    ASSERT_TRUE(std::filesystem::exists(path)) << e;
    const std::string content = Slurp(path), want = Unescape(rest.substr(space2 + 1));
    if (kind == "file") EXPECT_EQ(content, want) << e;
    else EXPECT_NE(("\r\n" + content).find("\r\n" + want + "\r\n"), std::string::npos) << e << "\n" << content;
  }
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

INSTANTIATE_TEST_SUITE_P(Scripts, CoreE2E, ::testing::ValuesIn(LoadCases(TALUMA_E2E_SCRIPT_DIR)),
                         [](const ::testing::TestParamInfo<ScriptCase>& p) { return p.param.name; });

}  // namespace
}  // namespace taluma::test
