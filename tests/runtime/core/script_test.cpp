// Runs every case of the .tal files beside this test: Taluma source, a "---" line, then what the run
// must leave behind. A file holds several cases, each starting with "=== name".
//
//   var %A "value"          a variable of the top-level frame, or a global (%%name, %%#slot)
//   error 12 line 3         the final error code and top-level line counter (default: no error)
//   final "text"            the final message built from them
//   event "info Taluma|hi"  what the script asked of the system, in order (default: nothing)
//   trace "3\tOK = true..." the records of the trace file %1trace.txt, in order
//   setting fieldSep "|"    an interpreter setting
//   rng 5                   the state of the script's random generator
//   clock 1300              milliseconds the fake clock moved (only sleeping moves it)
//   list 1 0 "a|b"          numbered list 1: its current index and its items joined by "|"
//   list 2 none             numbered list 2 does not exist
//   file out.txt "a\r\n"    a file in the case's folder (%1) and its whole content
//   nofile out.txt          no such file there
#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "language/Interpreter.h"
#include "language/Lists.h"
#include "loader/Messages.h"
#include "loader/Random.h"
#include "loader/Startup.h"
#include "language/Runtime.h"
#include "ScriptHarness.h"
#include "language/Settings.h"
#include "builtins/Builtins.h"

namespace taluma::test {
namespace {
namespace fs = std::filesystem;

std::string Setting(const std::string& name) {
  const Settings& s = CurrentSettings();
  const std::map<std::string, std::string> values = {
      {"appTitle", s.appTitle},
      {"language", std::to_string(s.language)},
      {"iniSection", s.iniSection},
      {"regKey", s.regKey},
      {"shortFileNames", s.shortFileNames ? "1" : "0"},
      {"regBufSize", std::to_string(s.regBufSize)},
      {"sleepTime", std::to_string(s.sleepTime)},
      {"keyDelay", std::to_string(s.keyDelay)},
      {"fieldSep", std::string(1, s.fieldSep)},
      {"shutdownLabel", s.shutdownLabel},
      {"colorModes", s.colorDisplayMode + "," + s.colorCustomMode},
      {"dialogScale", std::to_string(s.dialogScale)},
      {"fontDlgFlags", std::to_string(s.fontDlgFlags)},
      {"fontSizes", std::to_string(s.fontMinSize) + "," + std::to_string(s.fontMaxSize)},
      {"priority", std::to_string(static_cast<int>(s.priority))},
      {"centuryWindow", std::to_string(s.centuryWindow)},
      {"tipTimeMs", std::to_string(s.tipTimeMs)},
      {"decimalSep", std::string(1, s.decimalSep)},
      {"dateFormat", s.shortDateFormat},
      {"hooks", [&] {
         std::string out;
         for (const MessageHook& h : s.msgHooks)
           out += std::to_string(h.message) + ":" + h.event + (h.handled ? "!" : "") + ";";
         return out;
       }()},
  };
  const auto it = values.find(name);
  return it == values.end() ? "<no setting " + name + ">" : it->second;
}

class ScriptTest : public ::testing::TestWithParam<ScriptCase> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("taluma_" + GetParam().name + "_" + kRunTag);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    SetPlatform(&platform_);
    platform_.system.Install(true);
    CurrentSettings().language = 0;  // as start-up leaves it for an English-speaking user
  }
  void TearDown() override {
    platform_.system.Install(false);
    SetPlatform(nullptr);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  fs::path dir_;
  RecordingPlatform platform_;
};

TEST_P(ScriptTest, LeavesWhatIsExpected) {
  const ScriptCase& c = GetParam();
  SourceMapper mapper;
  LineStore lines;
  for (const std::string& s : c.source) lines.push_back(mapper.MapLine(s));

  const ProgramIdentity program{"C:\\Taluma\\setup.exe", "C:\\Taluma\\", "setup.exe", "05001234567812345678"};
  std::string tempDir = dir_.string();
  tempDir += fs::path::preferred_separator;
  InstallBuiltins();
  InitInterpreter(lines, program, {tempDir, "", "", "", "", "", "", "", ""});

  int code = 0, line = -1;
  std::vector<std::string> events, trace;
  bool checkTrace = false;
  for (const std::string& e : c.expect) {
    std::istringstream in(e);
    std::string kind, name;
    in >> kind;
    std::string rest;
    std::getline(in >> std::ws, rest);
    if (kind == "var") {
      const std::size_t space = rest.find(' ');
      name = rest.substr(0, space);
      const std::string want = Unescape(rest.substr(space + 1));
      const Runtime& rt = TheRuntime();
      std::string got;
      if (name.compare(0, 2, "%%") == 0) {
        const int slot = mapper.SlotOf(name);
        ASSERT_GE(slot, 0) << name << " is not used by the script";
        got = rt.globals[static_cast<std::size_t>(slot)];
      } else if (name.size() == 2 && name[1] >= '1' && name[1] <= '9') {
        got = rt.frames.front()[static_cast<std::size_t>(name[1] - '0')];
      } else {
        got = rt.frames.front()[static_cast<std::size_t>(name[1] - 'A' + 10)];
      }
      EXPECT_EQ(got, want) << "variable " << name;
    } else if (kind == "error") {
      std::istringstream r(rest);
      std::string word;
      r >> code >> word >> line;
    } else if (kind == "final") {
      EXPECT_EQ(RunTimeErrorText(FinalErrorCode(), FinalLine(), CurrentSettings().language), Unescape(rest));
    } else if (kind == "event") {
      events.push_back(Unescape(rest));
    } else if (kind == "trace") {
      checkTrace = true;  // a bare "trace" expects an empty trace file
      if (!rest.empty()) trace.push_back(Unescape(rest));
    } else if (kind == "setting") {
      const std::size_t space = rest.find(' ');
      EXPECT_EQ(Setting(rest.substr(0, space)), Unescape(rest.substr(space + 1))) << e;
    } else if (kind == "list") {
      std::istringstream r(rest);
      int number = 0;
      std::string index;
      r >> number >> index;
      const StringList* list = NumberedList(number);
      if (index == "none") {
        EXPECT_EQ(list, nullptr) << e;
        continue;
      }
      ASSERT_NE(list, nullptr) << e;
      std::string items;
      std::getline(r >> std::ws, items);
      std::string got;
      for (std::size_t i = 0; i < list->Count(); ++i) got += (i ? "|" : "") + list->Item(i);
      EXPECT_EQ(std::to_string(list->Index()), index) << e;
      EXPECT_EQ(got, Unescape(items)) << e;
    } else if (kind == "file" || kind == "nofile") {
      const std::size_t space = rest.find(' ');
      const fs::path path = dir_ / rest.substr(0, space);
      if (kind == "nofile") {
        EXPECT_FALSE(fs::exists(path)) << e;
      } else {
        EXPECT_EQ(ReadFile(path.string()), Unescape(rest.substr(space + 1))) << e;
      }
    } else if (kind == "clock") {
      EXPECT_EQ(platform_.ClockMs(), std::stoll(rest)) << e;
    } else if (kind == "rng") {
      EXPECT_EQ(ScriptRng().State(), static_cast<std::uint32_t>(std::stoll(rest)));
    } else {
      ADD_FAILURE() << "unknown expectation: " << e;
    }
  }
  EXPECT_FALSE(platform_.overran) << "the script did not end by itself";
  EXPECT_EQ(FinalErrorCode(), code);
  if (line >= 0) {
    EXPECT_EQ(FinalLine(), line);
  }
  EXPECT_EQ(platform_.events, events);
  if (checkTrace) {
    EXPECT_EQ(TraceRecords((dir_ / "trace.txt").string()), trace);
  }
  ReleaseInterpreter();
}

// A platform that reads a clock is asked only every so many statements, but right after a statement
// that reached files or the registry (it looks at the clock) or the user (it pumps at once).
TEST(PumpCountdown, AStatementThatReachedTheSystemMakesTheNextOneAsk) {
  struct SeldomPlatform : RecordingPlatform {
    std::vector<std::string> asks;  // %A when asked, "!" when told to pump at once
    unsigned StatementsPerPumpCheck() const override { return 1000; }
    void PumpMessagesIfDue(bool touched) override {
      asks.push_back(TheRuntime().frames.front()[10] + (touched ? "!" : ""));
    }
  } platform;
  SetPlatform(&platform);
  SourceMapper mapper;
  LineStore lines;
  for (const char* s : {"%A = 1", "%A = 2", "%F = @file(none*.txt,S)", "%A = 3", "%A = 4",
                        "%R = @regread(HCU,Software\\None,x,d)", "%A = 5", "BEEP", "%A = 6", "%A = 7"})
    lines.push_back(mapper.MapLine(s));
  InstallBuiltins();
  InitInterpreter(lines, {"C:\\Taluma\\setup.exe", "C:\\Taluma\\", "setup.exe", "05001234567812345678"},
                  {"", "", "", "", "", "", "", "", ""});
  EXPECT_EQ(FinalErrorCode(), 0);
  EXPECT_EQ(TheRuntime().frames.front()[10], "7");
  EXPECT_EQ(platform.asks, (std::vector<std::string>{"!", "2", "4", "5!"}));
  ReleaseInterpreter();
  SetPlatform(nullptr);
}

// Shut-down closes the help windows first and ends a DDE conversation the script left open, after
// the dialogs have gone.
TEST(ShutDownSteps, HelpWindowsCloseAndTheDdeLinkEnds) {
  RecordingPlatform platform;
  SetPlatform(&platform);
  platform.system.Install(true);
  SourceMapper mapper;
  LineStore lines;
  for (const char* s : {"DIALOG CREATE, Setup", "HTMLHELP app.chm", "DDE LINK, Server, Topic"})
    lines.push_back(mapper.MapLine(s));
  InstallBuiltins();
  InitInterpreter(lines, {"C:\\Taluma\\setup.exe", "C:\\Taluma\\", "setup.exe", "05001234567812345678"},
                  {"", "", "", "", "", "", "", "", ""});
  EXPECT_EQ(FinalErrorCode(), 0);
  ShutDown();
  EXPECT_EQ(platform.events, (std::vector<std::string>{"htmlhelp app.chm", "dde link Server|Topic", "htmlhelp close",
                                                       "dde end"}));
  ReleaseInterpreter();
  platform.system.Install(false);
  SetPlatform(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptTest, ::testing::ValuesIn(LoadCases(TALUMA_SCRIPT_DIR)),
                         [](const ::testing::TestParamInfo<ScriptCase>& p) { return p.param.name; });

}  // namespace
}  // namespace taluma::test
