// One process, two scripts in a row: whatever the first leaves behind (variables, lists, settings,
// timers and queued events, dialogs, libraries, extension commands and element types, hot keys, the
// DDE link, open binary files), the second starts from a clean runtime without anyone tidying up in
// between.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScriptHarness.h"
#include "builtins/Builtins.h"
#include "builtins/ByteSlots.h"
#include "language/DialogPlatform.h"
#include "language/Interpreter.h"
#include "language/LibraryPlatform.h"
#include "language/Runtime.h"
#include "language/ShellPlatform.h"

namespace taluma::test {
namespace {
class FakeDialogs : public DialogPlatform {
 public:
  DialogWindow CreateDialogWindow(const DialogFrame&) override { return ++windows_; }
  ElementHandle CreateElement(DialogWindow, const ElementSpec&) override { return 100 + ++elements_; }

 private:
  DialogWindow windows_ = 0;
  ElementHandle elements_ = 0;
};

// Every library loads; an extension's Init offers the command TLCMD and the element type GAUGE.
class FakeLibraries : public LibraryPlatform {
 public:
  ModuleToken OpenModule(const std::string&) override { return 7; }
  EntryPoint FindEntry(ModuleToken, const std::string& name) override {
    return name == "Init" ? 1 : name == "CommandProc" ? 2 : 0;
  }
  NativeCallResult CallEntry(EntryPoint entry, const LibArgSlots&, bool) override {
    return {false, 0, entry == 1 ? "TLCMD|~GAUGE" : ""};
  }
};

class FakeShell : public ShellPlatform {
 public:
  bool RegisterHotKey(WindowId, const std::string&, unsigned, int, int& id) override {
    id = 1;
    return true;
  }
  bool DdeConnect(const std::string&, const std::string&) override { return true; }
  bool DdePoke(const std::string&, const std::string&) override { return true; }
};

class RuntimeReset : public ::testing::Test {
 protected:
  void SetUp() override {
    SetPlatform(&platform_);
    Install(&dialogs_);
    Install(&libraries_);
    Install(&shell_);
    InstallBuiltins();
  }
  void TearDown() override {
    CloseAllByteSlots();  // the last binary file is closed before it goes
    ReleaseInterpreter();
    Install(static_cast<ShellPlatform*>(nullptr));
    Install(static_cast<LibraryPlatform*>(nullptr));
    Install(static_cast<DialogPlatform*>(nullptr));
    SetPlatform(nullptr);
    std::remove(file_.c_str());
  }
  // Runs the lines as a new script; the error it ended with.
  int Run(const std::vector<std::string>& source, LineStore& lines) {
    for (const std::string& s : source) lines.push_back(mapper_.MapLine(s));
    InitInterpreter(lines, {"C:\\setup.exe", "C:\\", "setup.exe", ""}, {});
    return FinalErrorCode();
  }
  std::string Global(const std::string& name) const {
    return TheRuntime().globals[static_cast<std::size_t>(mapper_.SlotOf(name))];
  }

  const std::string file_ = (std::filesystem::temp_directory_path() / ("taluma_reset_" + kRunTag + ".bin")).string();
  SourceMapper mapper_;
  RecordingPlatform platform_;
  FakeDialogs dialogs_;
  FakeLibraries libraries_;
  FakeShell shell_;
};

TEST_F(RuntimeReset, TheSecondOfTwoScriptsFindsNothingTheFirstLeft) {
  struct Case {
    const char* what;
    std::vector<std::string> first, second;
    int error;           // what the second ends with
    const char* result;  // %%R after it
  };
  const Case cases[] = {
      {"variables", {"%%G = carried"}, {"%%R = [%%G]"}, 0, "[]"},
      {"lists", {"LIST CREATE, 1", "LIST ADD, 1, kept"}, {"%%R = @count(1)"}, 4, ""},
      {"settings", {"OPTION FIELDSEP, ;"}, {"PARSE \"%%R;%%S\", a|b"}, 0, "a"},
      {"dialogs", {"DIALOG CREATE, One"}, {"DIALOG TITLE, Two"}, 22, ""},
      {"extension commands", {"EXTERNAL tl.dll"}, {"%%R = x", "TLCMD a"}, 1, "x"},
      {"extension element types",
       {"EXTERNAL tl.dll", "DIALOG CREATE, One", "DIALOG ADD, GAUGE, Meter"},
       {"DIALOG CREATE, Two", "DIALOG ADD, GAUGE, Meter"},
       14,
       ""},
      {"plain libraries", {"LOADLIB plain"}, {"FREELIB plain"}, 42, ""},
      {"hot keys",
       {"DIALOG CREATE, One", "HOTKEY ADD, QUIT, CTRL+Q"},
       {"DIALOG CREATE, Two", "HOTKEY REMOVE, QUIT"},
       14,
       ""},
      {"the DDE link",
       {"DIALOG CREATE, One", "DDE LINK, service, topic"},
       {"DIALOG CREATE, Two", "DDE POKE, item, data", "%%R = [@ok()]"},
       0,
       "[]"},
      {"timers", {"TIMER START, 1, CTDOWN, 0 00:00:01"}, {"WAIT EVENT, 2", "%%R = @event()"}, 0, "TIMER"},
      {"queued events", {"WAIT EVENT, 1"}, {"%%R = [@event()]"}, 0, "[]"},
      {"binary files",
       {"BINFILE OPEN, 1, " + file_ + ", CREATE", "BINFILE WRITE, 1, TEXT, abc"},
       {"%%R = [@binfile(SIZE, 1)@ok()]"},
       0,
       "[]"},
  };
  for (const Case& c : cases) {
    LineStore first, second;
    ASSERT_EQ(Run(c.first, first), 0) << c.what;
    EXPECT_EQ(Run(c.second, second), c.error) << c.what;
    EXPECT_EQ(Global("%%R"), c.result) << c.what;
  }
}

}  // namespace
}  // namespace taluma::test
