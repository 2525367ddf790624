// Start-up without the system: parameters, names, messages and the LoadScript sequence with a
// recording platform in place of Win32.

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "loader/CommandLine.h"
#include "loader/Messages.h"
#include "Packer.h"
#include "loader/ProgramNames.h"
#include "loader/Startup.h"

namespace taluma {
namespace {

using Params = std::array<std::string, 9>;

// Params has nine fixed slots, so those a case leaves out are empty strings and the comparison
// also checks that nothing landed there. The first word is the program and gives no parameter; a
// tenth parameter is dropped.
TEST(CommandLine, Words) {
  struct Case {
    const char* line;
    Params params;
  };
  const Case cases[] = {
      {R"(prog a "b c" d)", {"a", "b c", "d"}},
      {"prog", {}},
      {"prog   ", {}},
      {R"("C:\Program Files\setup.exe" /s)", {"/s"}},
      {"prog 1 2 3 4 5 6 7 8 9 10", {"1", "2", "3", "4", "5", "6", "7", "8", "9"}},
      {R"(prog "" a)", {"a"}},                     // an empty pair of quotes is skipped
      {R"(prog x"y z"w)", {"xy zw"}},              // quotes inside a word
      {"prog\ta\x01" "b", {"a", "b"}},             // any code 1..32 separates
      {R"(prog "open ended)", {"open ended"}},
      {"prog \xE9t\xE9", {"\xE9t\xE9"}},           // codes above 127 are word characters
  };
  for (const Case& c : cases) EXPECT_EQ(SplitParams(c.line), c.params) << c.line;
}

TEST(ProgramNames, FromThePath) {
  EXPECT_EQ(ProgramDir("C:\\Apps\\Dahdit\\setup.exe"), "C:\\Apps\\Dahdit\\");
  EXPECT_EQ(ProgramFileName("C:\\Apps\\Dahdit\\setup.exe"), "setup.exe");
  EXPECT_EQ(ScriptRegistryKey("setup.exe"), "Software\\Norvane\\TLM\\5.0\\UserScripts\\setup");
  EXPECT_EQ(IniSectionPrefix("setup.exe"), "Program\\setup");
  // The key drops four characters, the section cuts at the first dot.
  EXPECT_EQ(ScriptRegistryKey("my.setup.exe"), "Software\\Norvane\\TLM\\5.0\\UserScripts\\my.setup");
  EXPECT_EQ(IniSectionPrefix("my.setup.exe"), "Program\\my");
  // A name shorter than the four characters to drop leaves nothing, so the key ends at its
  // backslash.
  EXPECT_EQ(ScriptRegistryKey("abc"), "Software\\Norvane\\TLM\\5.0\\UserScripts\\");
}

TEST(ProgramNames, ResolveDataFile) {
  std::vector<std::string> existing;
  auto exists = [&](const std::string& p) { return std::find(existing.begin(), existing.end(), p) != existing.end(); };
  auto full = [](const std::string& p) { return "C:\\cwd\\" + p; };
  // The lookups go from lowest rank to highest: found nowhere, the bare name comes back; found
  // beside the program, that path; found under the bare name, its full path, even though the
  // program directory has one too.
  EXPECT_EQ(ResolveDataFile("TL16.INI", "C:\\prog\\", exists, full), "TL16.INI");
  existing = {"C:\\prog\\TL16.INI"};
  EXPECT_EQ(ResolveDataFile("TL16.INI", "C:\\prog\\", exists, full), "C:\\prog\\TL16.INI");
  existing.push_back("TL16.INI");
  EXPECT_EQ(ResolveDataFile("TL16.INI", "C:\\prog\\", exists, full), "C:\\cwd\\TL16.INI");
}

TEST(Messages, BothLanguages) {
  struct Row {
    MessageId id;
    const char* english;
    const char* french;
  };
  // The accented French texts, byte for byte in Windows-1252.
  const Row rows[] = {
      {MessageId::kCorrupt, "EXE is corrupt", "Ex\xE9" "cutable corrompu"},
      {MessageId::kRunTimeError, "Run time error %3d\rat line %3d", "Erreur Run time %3d\r\xE0 la ligne %3d"},
      {MessageId::kSelectFolder, "Select a folder", "S\xE9lectionnez un dossier"},
  };
  for (const Row& r : rows) {
    EXPECT_STREQ(RuntimeMessage(r.id, 9), r.english);
    EXPECT_STREQ(RuntimeMessage(r.id, 0), r.english);
    EXPECT_STREQ(RuntimeMessage(r.id, kLanguageFrench), r.french);
  }
  // The %3d fields pad to three places but do not cut: 9 becomes two spaces and a 9, while 1234
  // keeps its four digits.
  EXPECT_EQ(RunTimeErrorText(9, 7, 9), "Run time error   9\rat line   7");
  EXPECT_EQ(RunTimeErrorText(1234, 5, kLanguageFrench), "Erreur Run time 1234\r\xE0 la ligne   5");
  // The %s inside the message must come out as it went in, so the exception text may not itself
  // serve as a format.
  EXPECT_EQ(ExceptionText("boom %s", 9), "Exception \"boom %s\"");
}

struct Shown {
  std::string text, title;
  MessageIcon icon;
};

// Keeps a record for the tests in place of showing or running anything. The fields up to body are
// inputs, set before LoadScript or changed from body; those after it are filled during the run.
// One language field answers both UserLanguage and FinalLanguage.
class FakePlatform : public StartupPlatform {
 public:
  std::string ModulePath() override { return "C:\\Apps\\Dahdit\\setup.exe"; }
  int UserLanguage() override { return language; }
  void ShowMessage(const std::string& text, const std::string& boxTitle, MessageIcon icon) override {
    shown.push_back({text, boxTitle, icon});
  }
  // Keeps copies because the tests look after LoadScript has returned, when ScriptLines() is
  // already empty. body comes last, so one that throws still leaves ran and the arguments
  // recorded.
  void RunInterpreter(const LineStore& l, const ProgramIdentity& p, const Params& params) override {
    ran = true;
    lines = l;
    program = p;
    gotParams = params;
    if (body) body();
  }
  int FinalErrorCode() override { return errorCode; }
  int FinalLine() override { return errorLine; }
  std::string FinalTitle() override { return title; }
  int FinalLanguage() override { return language; }

  int language = 9;
  std::string title = "Taluma";  // what the script left
  int errorCode = 0, errorLine = 0;
  std::function<void()> body;
  bool ran = false;
  LineStore lines;
  ProgramIdentity program;
  Params gotParams;
  std::vector<Shown> shown;
};

// 32 characters: 4, three times 8, and 4. The first 20 are the script id the test below expects,
// 05001111111122222222.
const std::string kHeader = "0500" "11111111" "22222222" "33333333" "0000";

std::vector<std::uint8_t> Container(const std::string& source) {
  return talpack::PackScript(source, kHeader).container;
}

class LoadScriptTest : public ::testing::Test {
 protected:
  // The steps outlive a test. One test's steps hold a reference to a local vector, so leaving them
  // set would let a later LoadScript write to a vector that is gone.
  void TearDown() override {
    for (int s = 0; s < static_cast<int>(ShutDownStep::kCount); ++s)
      SetShutDownStep(static_cast<ShutDownStep>(s), nullptr);
  }
  FakePlatform platform;
};

TEST_F(LoadScriptTest, RunsTheScriptWithItsParameters) {
  EXPECT_EQ(LoadScript(R"(setup.exe a "b c" d)", Container("INFO one\n  :start\n"), platform), kExitNormal);
  ASSERT_TRUE(platform.ran);
  // The blanks before :start are stripped, and the closing newline adds no empty third line.
  EXPECT_EQ(platform.lines, (LineStore{"INFO one", ":start"}));
  EXPECT_EQ(platform.gotParams, (Params{"a", "b c", "d"}));
  EXPECT_EQ(platform.program.path, "C:\\Apps\\Dahdit\\setup.exe");
  EXPECT_EQ(platform.program.dir, "C:\\Apps\\Dahdit\\");
  EXPECT_EQ(platform.program.fileName, "setup.exe");
  EXPECT_EQ(platform.program.scriptId, kHeader.substr(0, 20));
  EXPECT_TRUE(platform.shown.empty());
  EXPECT_TRUE(ScriptLines().empty());  // released by shut-down
}

TEST_F(LoadScriptTest, CorruptContainerInBothLanguages) {
  auto bad = Container("INFO one\n");
  bad[8] = 59;  // packed length 59
  // The length is stored low byte first, so these three must be zero for it to come to exactly 59.
  bad[9] = bad[10] = bad[11] = 0;
  platform.title = "left over";  // no script ran: its title must not be used
  EXPECT_EQ(LoadScript("setup.exe", bad, platform), kExitCorrupt);
  platform.language = kLanguageFrench;
  EXPECT_EQ(LoadScript("setup.exe", bad, platform), kExitCorrupt);
  EXPECT_FALSE(platform.ran);
  ASSERT_EQ(platform.shown.size(), 2u);
  EXPECT_EQ(platform.shown[0].text, "EXE is corrupt");
  EXPECT_EQ(platform.shown[0].title, "Taluma");
  EXPECT_EQ(platform.shown[0].icon, MessageIcon::kError);
  EXPECT_EQ(platform.shown[1].text, "Ex\xE9" "cutable corrompu");
}

TEST_F(LoadScriptTest, ScriptEndedWithAnError) {
  platform.errorCode = 9;
  platform.errorLine = 7;
  platform.body = [this] { platform.title = "Dahdit Setup"; };  // as TITLE would
  // The title changes while the script runs and the box must carry the new one, so LoadScript has
  // to ask for it after RunInterpreter.
  EXPECT_EQ(LoadScript("setup.exe", Container("x\n"), platform), kExitRunTimeError);
  ASSERT_EQ(platform.shown.size(), 1u);
  EXPECT_EQ(platform.shown[0].text, "Run time error   9\rat line   7");
  EXPECT_EQ(platform.shown[0].title, "Dahdit Setup");
  EXPECT_EQ(platform.shown[0].icon, MessageIcon::kError);
}

TEST_F(LoadScriptTest, EscapedExceptionIsReportedAndShutDownStillRuns) {
  std::vector<int> order;
  // Hooks every step except the last. The expected order, 0 to 10, is eleven steps, so kCount is
  // 12 here.
  for (int s = 0; s < static_cast<int>(ShutDownStep::kCount) - 1; ++s)
    SetShutDownStep(static_cast<ShutDownStep>(s), [&order, s] {
      // Recorded before the throw, so step 3 is in the list too.
      order.push_back(s);
      if (s == 3) throw std::runtime_error("release failed");  // the others still run
    });
  platform.body = [] { throw std::runtime_error("boom"); };
  EXPECT_EQ(LoadScript("setup.exe", Container("x\n"), platform), kExitFault);
  // One box only: the script's exception is shown, the one thrown by step 3 is not.
  ASSERT_EQ(platform.shown.size(), 1u);
  EXPECT_EQ(platform.shown[0].text, "Exception \"boom\"");
  EXPECT_EQ(platform.shown[0].icon, MessageIcon::kError);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_TRUE(ScriptLines().empty());
}

}  // namespace
}  // namespace taluma
