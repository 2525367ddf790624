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
//   press "No"                  the button to press on the next message box that is not answered OK
//                               (in order; a box's buttons are then shown as "[Yes/No]" after its text)
//   input "typed"               the next input box: its title and prompt shown as a box "title|input|
//                               prompt"; the text typed before OK is pressed, or "\x1b" to cancel it
//   dialog "type a.txt;ok"      the next common dialog: shown as a box "title|kind|what it shows" (kind
//                               file, colour, font or folder) and worked with these steps (see
//                               tests/support/CommonDialogReader.h; "shot x.bmp" lands in the program's
//                               folder and is kept in "screenshots" beside this program); a common
//                               dialog with no steps left is cancelled
//                               (an input box whose cancel button is not "Cancel" shows "[OK/...]")
//   {dir} in a box's text        the program's folder, with its backslash
//   reg HKCU\Software\X "N REG_DWORD 0xc"   a line of Wine's own `reg query KEY /s` after the run
//                               (blanks collapsed); "-" alone: the key must not exist
//   regexport HKCU\Software\X "\"B\"=hex:01"  a line of the file `reg export KEY` writes
//   helper taltarget.exe        a program built beside the tests, copied into the program's folder
//   samefile a.txt b.txt        two files the run must leave, with the same content
//   noprocess taltarget.exe     no process of that name may be left running after the run
//   bmp out.bmp 32 32           a 24-bit bitmap of that size whose bottom-left pixel is the icon key colour
//   filestarts out.bin "text"    a file the run must leave, beginning with these bytes
//   dir a\b                     a folder the run must leave; nodir: one it must not
//   attr f.txt "RH"             the file's R, H, S and A attribute letters, read by this process
//   stamp f.txt "03:04:04"      the file's last-write time of day (local), read by this process
//   status 1                    the program's exit status (default 0)
#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "BoxReader.h"
#include "CommonDialogReader.h"
#include "ScriptHarness.h"

namespace taluma::test {
namespace {

std::string WinPath(std::string unix) {
  for (char& c : unix)
    if (c == '/') c = '\\';
  return "Z:" + unix;
}

// What to answer, in order: buttons for boxes ("" = OK) and texts for input boxes (ESC = cancel).
struct Answers {
  std::vector<std::string> presses, inputs, dialogs;
  std::size_t nextPress = 0, nextInput = 0, nextDialog = 0;
  std::string dir;  // where screenshots go
};

// The runtime's input box of process `pid`, if one is up.
HWND FindInputBox(DWORD pid) {
  for (HWND h = FindWindowExA(nullptr, nullptr, "TalumaInputBox", nullptr); h;
       h = FindWindowExA(nullptr, h, "TalumaInputBox", nullptr)) {
    DWORD owner = 0;
    GetWindowThreadProcessId(h, &owner);
    if (owner == pid && IsWindowVisible(h)) return h;
  }
  return nullptr;
}

std::string TextOf(HWND h) {
  char buf[1024] = {};
  SendMessageA(h, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf));
  return buf;
}

// Starts `commandLine` in `dir`; answers every message box (OK unless told otherwise) and input box it
// shows, keeping what they said; returns once it has ended (exit code), or -1 when it did not end
// within the time-out.
long RunReadingBoxes(const std::string& commandLine, const std::string& dir, std::vector<boxreader::Box>& boxes,
                     Answers* answers = nullptr) {
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  std::string cmd = commandLine;
  // A loaded wineserver now and then refuses a start it takes a moment later; say so, and try again.
  for (int attempt = 1; !CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si, &pi);
       ++attempt) {
    std::fprintf(stderr, "start %d of %s failed, error %lu\n", attempt, commandLine.c_str(), GetLastError());
    if (attempt == 3) return -2;
    Sleep(500);
    cmd = commandLine;
  }
  long exitCode = -1;
  for (int round = 0; round < 40; ++round) {
    if (WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0) break;
    if (auto dialog = answers ? commondlg::FindDialog(pi.dwProcessId) : std::nullopt) {
      boxes.push_back({dialog->hwnd, dialog->title, dialog->text, dialog->kind, {"OK"}});
      std::string steps =
          answers->nextDialog < answers->dialogs.size() ? answers->dialogs[answers->nextDialog++] : "cancel";
      for (std::size_t at = steps.find("shot "); at != std::string::npos; at = steps.find("shot ", at + 5))
        steps.insert(at + 5, answers->dir);
      if (!commondlg::Act(*dialog, steps)) {
        ADD_FAILURE() << "could not work the " << dialog->kind << " dialog: " << steps;
        commondlg::Act(*dialog, "cancel");
      }
      for (int i = 0; i < 100 && IsWindow(dialog->hwnd) && IsWindowVisible(dialog->hwnd) && IsWindowEnabled(dialog->hwnd);
           ++i)
        Sleep(20);
      continue;
    }
    if (HWND input = answers ? FindInputBox(pi.dwProcessId) : nullptr) {
      Sleep(200);  // painted, as a user would see it
      boxreader::Box seen{input, TextOf(input), TextOf(GetDlgItem(input, 101)), "input", {}};
      // A cancel button in another language is part of what the user sees.
      if (const std::string cancel = TextOf(GetDlgItem(input, IDCANCEL)); cancel != "Cancel")
        seen.text += " [OK/" + cancel + "]";
      boxes.push_back(seen);
      const std::string typed =
          answers->nextInput < answers->inputs.size() ? answers->inputs[answers->nextInput++] : "";
      if (typed == "\x1b") {
        SendMessageA(GetDlgItem(input, IDCANCEL), BM_CLICK, 0, 0);
      } else {
        SendMessageA(GetDlgItem(input, 100), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()));
        SendMessageA(GetDlgItem(input, IDOK), BM_CLICK, 0, 0);
      }
      for (int i = 0; i < 100 && IsWindow(input); ++i) Sleep(20);
      continue;
    }
    auto box = boxreader::WaitForBox({pi.dwProcessId, "", 500});
    if (!box) continue;
    std::string press = "OK";
    if (answers && box->buttons != std::vector<std::string>{"OK"} && answers->nextPress < answers->presses.size()) {
      const std::string wanted = answers->presses[answers->nextPress++];
      std::string shown;
      for (const std::string& b : box->buttons) {
        std::string plain;  // as the user reads it: no accelerator marks
        for (char ch : b)
          if (ch != '&') plain += ch;
        shown += (shown.empty() ? "" : "/") + plain;
        if (plain == wanted) press = b;
      }
      box->text += " [" + shown + "]";
      box->buttons = {"OK"};
    }
    boxes.push_back(*box);
    boxreader::Press(*box, press);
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

// Runs a command line to its end (at most 30 s) with its output in `out`; its exit code, or -1.
long RunCapturing(const std::string& commandLine, const std::string& dir, std::string& out) {
  // A file of its own each time: the console side of a finished program may still hold the last one.
  static int count = 0;
  const std::string file = dir + "captured" + std::to_string(++count) + ".txt";
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  HANDLE h = CreateFileA(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return -1;
  STARTUPINFOA si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = si.hStdError = h;
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION pi{};
  std::string cmd = commandLine;
  long code = -1;
  if (CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, dir.c_str(), &si, &pi)) {
    if (WaitForSingleObject(pi.hProcess, 30000) == WAIT_OBJECT_0) {
      DWORD c = 0;
      GetExitCodeProcess(pi.hProcess, &c);
      code = static_cast<long>(c);
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
  CloseHandle(h);
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  out = text.str();
  return code;
}

// Text as lines with runs of blanks and tabs made one blank; UTF-16 (what `reg export` writes)
// narrowed first.
std::vector<std::string> NormalisedLines(std::string text) {
  if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xFF && static_cast<unsigned char>(text[1]) == 0xFE) {
    std::string narrow;
    for (std::size_t i = 2; i + 1 < text.size(); i += 2) narrow += text[i];
    text = narrow;
  }
  std::vector<std::string> lines;
  std::string line;
  bool blank = false;
  for (char ch : text + "\n") {
    if (ch == '\r') continue;
    if (ch == '\n') {
      while (!line.empty() && line.back() == ' ') line.pop_back();
      lines.push_back(line);
      line.clear();
      blank = false;
    } else if (ch == ' ' || ch == '\t') {
      blank = !line.empty();
    } else {
      if (blank) line += ' ';
      blank = false;
      line += ch;
    }
  }
  return lines;
}

// A top-level window of this process that a script can find in the window list. Its own thread
// pumps messages, so that messages a script sends it are answered.
class TestWindow {
 public:
  explicit TestWindow(const std::string& title) {
    std::promise<std::pair<HWND, DWORD>> made;
    auto window = made.get_future();
    thread_ = std::thread([title, &made] {
      WNDCLASSA wc{};
      wc.lpfnWndProc = DefWindowProcA;
      wc.hInstance = GetModuleHandleA(nullptr);
      wc.lpszClassName = "TalumaE2EWindow";
      RegisterClassA(&wc);  // fails harmlessly when already registered
      HWND h = CreateWindowExA(0, "TalumaE2EWindow", title.c_str(), WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                               nullptr, wc.hInstance, nullptr);
      made.set_value({h, GetCurrentThreadId()});
      MSG msg;
      while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_APP) {
          DestroyWindow(h);
          break;
        }
        DispatchMessageA(&msg);
      }
    });
    std::tie(hwnd_, threadId_) = window.get();
  }
  ~TestWindow() {
    PostThreadMessageA(threadId_, WM_APP, 0, 0);
    thread_.join();
  }
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

 private:
  std::thread thread_;
  DWORD threadId_ = 0;
  HWND hwnd_ = nullptr;
};

// Ids of the running processes with this executable name (any case).
std::vector<DWORD> ProcessesNamed(const std::string& name) {
  std::vector<DWORD> ids;
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snap == INVALID_HANDLE_VALUE) return ids;
  PROCESSENTRY32 e{};
  e.dwSize = sizeof e;
  for (BOOL ok = Process32First(snap, &e); ok; ok = Process32Next(snap, &e))
    if (lstrcmpiA(e.szExeFile, name.c_str()) == 0) ids.push_back(e.th32ProcessID);
  CloseHandle(snap);
  return ids;
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string AttributeText(const std::string& path) {
  const DWORD a = GetFileAttributesA(path.c_str());
  if (a == INVALID_FILE_ATTRIBUTES) return "<none>";
  std::string out;
  if (a & FILE_ATTRIBUTE_READONLY) out += 'R';
  if (a & FILE_ATTRIBUTE_HIDDEN) out += 'H';
  if (a & FILE_ATTRIBUTE_SYSTEM) out += 'S';
  if (a & FILE_ATTRIBUTE_ARCHIVE) out += 'A';
  return out;
}

std::string StampText(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  FILETIME local;
  SYSTEMTIME st;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
      !FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) || !FileTimeToSystemTime(&local, &st))
    return "<none>";
  char text[32];
  snprintf(text, sizeof text, "%02u:%02u:%02u", st.wHour, st.wMinute, st.wSecond);
  return text;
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
                                WinPath(OSTREL_EXE) + "\" --no-check",
                            dir, packBoxes),
            0)
      << "talpack refused the script";

  std::string args;
  std::vector<std::string> wantBoxes, wantTrace;
  long wantStatus = 0;
  std::vector<std::unique_ptr<TestWindow>> windows;
  std::vector<std::string> fileChecks;
  Answers answers;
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
    } else if (kind == "helper") {
      EXPECT_TRUE(CopyFileA((WinPath(HELPER_DIR) + "\\" + rest).c_str(), (dir + rest).c_str(), FALSE)) << e;
    } else if (kind == "file" || kind == "filehas" || kind == "nofile" || kind == "samefile" ||
               kind == "noprocess" || kind == "reg" || kind == "regexport" || kind == "bmp" ||
               kind == "filestarts" || kind == "dir" || kind == "nodir" || kind == "attr" || kind == "stamp") {
      fileChecks.push_back(e);
    } else if (kind == "args") args = rest;
    else if (kind == "box") wantBoxes.push_back(Unescape(rest));
    else if (kind == "press") answers.presses.push_back(Unescape(rest));
    else if (kind == "input") answers.inputs.push_back(Unescape(rest));
    else if (kind == "dialog") answers.dialogs.push_back(Unescape(rest));
    else if (kind == "status") wantStatus = std::stol(rest);
    else if (kind == "trace") {
      checkTrace = true;
      if (!rest.empty()) wantTrace.push_back(Unescape(rest));
    } else ADD_FAILURE() << "unknown expectation: " << e;
  }

  for (std::string& want : wantBoxes)
    for (std::size_t at = want.find("{dir}"); at != std::string::npos; at = want.find("{dir}", at))
      want.replace(at, 5, dir);
  answers.dir = dir;
  std::vector<boxreader::Box> boxes;
  EXPECT_EQ(RunReadingBoxes("\"" + exe + "\" " + args, dir, boxes, &answers), wantStatus);
  std::vector<std::string> got;
  for (const boxreader::Box& b : boxes) {
    got.push_back(b.title + "|" + b.icon + "|" + b.text);
    if (b.icon != "input") {
      EXPECT_EQ(b.buttons, std::vector<std::string>{"OK"});
    }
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
    if (kind == "reg" || kind == "regexport") {
      const std::string key = rest.substr(0, space2), want = rest.substr(space2 + 1);
      std::string out;
      if (kind == "reg") {
        const long code = RunCapturing("reg query \"" + key + "\" /s", dir, out);
        if (want == "-") {
          EXPECT_NE(code, 0) << e << "\n" << out;
          continue;
        }
        EXPECT_EQ(code, 0) << e << "\n" << out;
      } else {
        const std::string file = dir + "export.reg";
        DeleteFileA(file.c_str());
        EXPECT_EQ(RunCapturing("reg export \"" + key + "\" \"" + file + "\" /y", dir, out), 0) << e << "\n" << out;
        out = Slurp(file);
      }
      const std::vector<std::string> lines = NormalisedLines(out);
      EXPECT_NE(std::find(lines.begin(), lines.end(), Unescape(want)), lines.end()) << e << "\n" << out;
      continue;
    }
    if (kind == "noprocess") {
      for (DWORD id : ProcessesNamed(rest)) {
        ADD_FAILURE() << rest << " still runs";
        if (HANDLE h = OpenProcess(PROCESS_TERMINATE, FALSE, id)) {
          TerminateProcess(h, 1);
          CloseHandle(h);
        }
      }
      continue;
    }
    if (kind == "samefile") {
      const std::string other = dir + rest.substr(space2 + 1);
      ASSERT_TRUE(std::filesystem::exists(path) && std::filesystem::exists(other)) << e;
      const std::string a = Slurp(path), b = Slurp(other);
      EXPECT_EQ(a.size(), b.size()) << e;
      EXPECT_TRUE(a == b) << e;
      continue;
    }
    if (kind == "bmp") {
      const std::string bmp = Slurp(path);
      ASSERT_GE(bmp.size(), 57u) << e;
      auto le32 = [&](std::size_t at) {
        return static_cast<long>(static_cast<unsigned char>(bmp[at]) | static_cast<unsigned char>(bmp[at + 1]) << 8 |
                                 static_cast<unsigned char>(bmp[at + 2]) << 16 | static_cast<unsigned char>(bmp[at + 3]) << 24);
      };
      std::istringstream size(rest.substr(space2 + 1));
      long w = 0, h = 0;
      size >> w >> h;
      EXPECT_EQ(bmp.substr(0, 2), "BM") << e;
      EXPECT_EQ(le32(18), w) << e;
      EXPECT_EQ(le32(22), h) << e;
      // Bottom-up rows: the first pixel of the data is the bottom-left one, stored blue, green, red.
      const std::size_t data = static_cast<std::size_t>(le32(10));
      ASSERT_GE(bmp.size(), data + 3) << e;
      EXPECT_EQ(bmp.substr(data, 3), std::string("\x81\x81\x01", 3)) << e;
      continue;
    }
    if (kind == "nofile" || kind == "nodir") {
      EXPECT_FALSE(std::filesystem::exists(path)) << e;
      continue;
    }
    if (kind == "dir") {
      EXPECT_TRUE(std::filesystem::is_directory(path)) << e;
      continue;
    }
    if (kind == "attr" || kind == "stamp") {
      EXPECT_EQ(kind == "attr" ? AttributeText(path) : StampText(path), Unescape(rest.substr(space2 + 1))) << e;
      continue;
    }
    ASSERT_TRUE(std::filesystem::exists(path)) << e;
    const std::string content = Slurp(path), want = Unescape(rest.substr(space2 + 1));
    if (kind == "file") EXPECT_EQ(content, want) << e;
    else if (kind == "filestarts") EXPECT_EQ(content.substr(0, want.size()), want) << e;
    else EXPECT_NE(("\r\n" + content).find("\r\n" + want + "\r\n"), std::string::npos) << e << "\n" << content;
  }
  // Screenshots outlive the run's folder: they go to "screenshots" beside this program, to be looked at.
  for (const std::string& steps : answers.dialogs)
    for (std::size_t at = steps.find("shot "); at != std::string::npos; at = steps.find("shot ", at + 5)) {
      const std::string shot = steps.substr(at + 5, steps.find(';', at) - at - 5);
      char self[MAX_PATH] = {};
      GetModuleFileNameA(nullptr, self, MAX_PATH);
      const std::filesystem::path keep = std::filesystem::path(self).parent_path() / "screenshots";
      std::error_code failed;
      std::filesystem::create_directories(keep, failed);
      std::filesystem::copy_file(dir + shot, keep / (c.name + "_" + shot),
                                 std::filesystem::copy_options::overwrite_existing, failed);
    }
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

INSTANTIATE_TEST_SUITE_P(Scripts, CoreE2E, ::testing::ValuesIn(LoadCases(TALUMA_E2E_SCRIPT_DIR)),
                         [](const ::testing::TestParamInfo<ScriptCase>& p) { return p.param.name; });

}  // namespace
}  // namespace taluma::test
