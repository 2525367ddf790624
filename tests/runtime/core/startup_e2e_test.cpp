// ostrel.exe as a user meets it under Wine: started from the command line, its message boxes found,
// read and pressed by this process. Scripts are packed by talpack.exe or bound here directly.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BoxReader.h"
#include "Packer.h"
#include "loader/PeResources.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The build passes Unix paths; Wine shows the Unix root as drive Z:.
std::string WinPath(std::string unix) {
  for (char& c : unix)
    if (c == '/') c = '\\';
  return "Z:" + unix;
}

const std::string kOstrel = WinPath(OSTREL_EXE);
const std::string kTalpack = WinPath(TALPACK_EXE);

Bytes ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}
void WriteAll(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<std::streamsize>(bytes.size()));
}

class Process {
 public:
  explicit Process(const std::string& commandLine) {
    STARTUPINFOA si{sizeof(si)};
    std::string cmd = commandLine;
    ok_ = CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi_) != 0;
  }
  ~Process() {
    if (!ok_) return;
    if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(pi_.hProcess, 99);
    CloseHandle(pi_.hThread);
    CloseHandle(pi_.hProcess);
  }
  bool Started() const { return ok_; }
  DWORD Id() const { return pi_.dwProcessId; }
  // Exit code, or -1 if it did not end in time.
  long Wait(DWORD ms = 20000) {
    if (WaitForSingleObject(pi_.hProcess, ms) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(pi_.hProcess, &code);
    return static_cast<long>(code);
  }

 private:
  bool ok_ = false;
  PROCESS_INFORMATION pi_{};
};

struct Expected {
  std::string text;
  std::string icon;
  std::string title = "Taluma";
};

// Reads the next box of the process, checks it and presses OK.
void ExpectBox(Process& p, const Expected& e) {
  const auto box = boxreader::WaitForBox({p.Id(), "", 15000});
  ASSERT_TRUE(box) << "no message box for: " << e.text;
  EXPECT_EQ(box->title, e.title);
  EXPECT_EQ(box->text, e.text);
  EXPECT_EQ(box->icon, e.icon);
  EXPECT_EQ(box->buttons, std::vector<std::string>{"OK"});
  ASSERT_TRUE(boxreader::Press(*box, "OK"));
  // Wait for it to go before looking for the next one.
  for (int i = 0; i < 100 && IsWindow(box->hwnd); ++i) Sleep(50);
}

class StartupE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmp[MAX_PATH];
    GetTempPathA(MAX_PATH, tmp);
    dir_ = std::string(tmp) + "ostrel_e2e_" + std::to_string(GetCurrentProcessId()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name() + "\\";
    CreateDirectoryA(dir_.c_str(), nullptr);
  }
  void TearDown() override {
    for (const std::string& f : files_) DeleteFileA(f.c_str());
    RemoveDirectoryA(dir_.c_str());
  }
  std::string File(const std::string& name) {
    files_.push_back(dir_ + name);
    return files_.back();
  }
  // A copy of the runtime with `container` bound in, made in this process.
  std::string Bind(const std::string& name, const Bytes& container) {
    const taluma::BindResult r = taluma::SetResource(ReadAll(kOstrel), "TEXT", "Script", container);
    EXPECT_EQ(r.error, "");
    const std::string path = File(name);
    WriteAll(path, r.image);
    return path;
  }

  std::string dir_;
  std::vector<std::string> files_;
};

TEST_F(StartupE2E, RuntimeWithoutScriptSaysSo) {
  Process p("\"" + kOstrel + "\"");
  ASSERT_TRUE(p.Started());
  ExpectBox(p, {"EXE is corrupt", "warning"});
  EXPECT_EQ(p.Wait(), 2);
}

TEST_F(StartupE2E, TalpackBindsAScriptThatRunsWithItsParameters) {
  const std::string script = File("setup.tlm");
  WriteAll(script, "INFO Hello from Taluma\r\n    INFO %2\r\n");
  const std::string exe = File("setup.exe");
  Process pack("\"" + kTalpack + "\" \"" + script + "\" -o \"" + exe + "\" --no-check");
  ASSERT_TRUE(pack.Started());
  ASSERT_EQ(pack.Wait(), 0);

  Process p("\"" + exe + "\" a \"b c\" d");
  ASSERT_TRUE(p.Started());
  ExpectBox(p, {"Hello from Taluma", "information"});
  ExpectBox(p, {"b c", "information"});
  EXPECT_EQ(p.Wait(), 0);

  // Binding again into the bound program replaces its script.
  WriteAll(script, "INFO Second edition\n");
  const std::string again = File("again.exe");
  Process repack("\"" + kTalpack + "\" \"" + script + "\" -o \"" + again + "\" --runtime \"" + exe + "\" --no-check");
  ASSERT_EQ(repack.Wait(), 0);
  EXPECT_LT(ReadAll(again).size(), ReadAll(exe).size() + 4096);
  Process q("\"" + again + "\"");
  ExpectBox(q, {"Second edition", "information"});
  EXPECT_EQ(q.Wait(), 0);
}

// The user's language decides; ctest runs this once more under a French locale (MORSEPACK_FRENCH=1).
TEST_F(StartupE2E, CorruptContainersInTheUsersLanguage) {
  const bool french = (GetUserDefaultLangID() & 0x3F) == 12;
  const char* wantFrench = std::getenv("MORSEPACK_FRENCH");
  ASSERT_EQ(french, wantFrench && std::string(wantFrench) == "1") << "the locale is not the one this run is for";
  const char* text = french ? "Ex\xE9" "cutable corrompu" : "EXE is corrupt";

  const std::string header = "0500" "12345678" "12345678" "12345678" "0000";
  Bytes shortLength = talpack::PackScript("INFO never\n", header).container;
  shortLength[8] = 59;
  shortLength[9] = shortLength[10] = shortLength[11] = 0;
  const Bytes badHeader = talpack::PackScript("INFO never\n", "0400" + header.substr(4)).container;

  int n = 0;
  for (const Bytes& container : {shortLength, badHeader}) {
    const std::string exe = Bind("corrupt" + std::to_string(n++) + ".exe", container);
    Process p("\"" + exe + "\"");
    ASSERT_TRUE(p.Started());
    ExpectBox(p, {text, "error"});
    EXPECT_EQ(p.Wait(), 2);
  }
}

}  // namespace
