// Every script case of the suite and every input of the executor's fuzz corpus, run once reading each
// line as text and once from the prepared lines: both runs must leave the same variables, lists,
// errors, trace records and requests to the system.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Differential.h"
#include "ScriptHarness.h"
#include "builtins/Builtins.h"
#include "language/Settings.h"

namespace taluma::test {
namespace {
namespace fs = std::filesystem;

// The defaulted equality takes in each member, so a field added here is compared without further
// work; add it to PrintTo as well, or a mismatch in it will not show in the failure message.
struct CaseRun {
  std::string state;
  std::vector<std::string> events;
  std::vector<std::string> trace;
  std::vector<std::string> files;  // name and content of what the case left in its folder
  std::int64_t clockMs = 0;
  bool operator==(const CaseRun&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when EXPECT_EQ fails, so it has to stay in
// the same namespace as CaseRun.
void PrintTo(const CaseRun& r, std::ostream* os) {
  *os << r.state << "clock " << r.clockMs << "\n";
  for (const std::string& e : r.events) *os << "event " << e << "\n";
  for (const std::string& t : r.trace) *os << "trace " << t << "\n";
  for (const std::string& f : r.files) *os << "file " << f << "\n";
}

class PreparedScriptTest : public ::testing::TestWithParam<ScriptCase> {
 protected:
  CaseRun Run(bool prepared) {
    // Both runs of a case use the same path, so a path that the script stores, traces or writes to
    // a file cannot make them differ. The folder is emptied first so that the second run starts
    // without leftovers.
    const fs::path dir = fs::temp_directory_path() / ("taluma_prepared_" + GetParam().name + "_" + kRunTag);
    fs::remove_all(dir);
    fs::create_directories(dir);
    RecordingPlatform platform;
    SetPlatform(&platform);
    CurrentSettings().language = 0;
    TheRuntime().compiled.SetOn(prepared);

    SourceMapper mapper;
    LineStore lines;
    for (const std::string& s : GetParam().source) lines.push_back(mapper.MapLine(s));
    const ProgramIdentity program{"C:\\Taluma\\setup.exe", "C:\\Taluma\\", "setup.exe", "05001234567812345678"};
    std::string tempDir = dir.string();
    tempDir += fs::path::preferred_separator;
    InstallBuiltins();
    InitInterpreter(lines, program, {tempDir, "", "", "", "", "", "", "", ""});

    // Taken before ReleaseInterpreter, while the interpreter still holds its variables. The two
    // empty lists are the trace and the files, filled in below.
    CaseRun r{RunState(), platform.events, {}, {}, platform.ClockMs()};
    if (fs::exists(dir / "trace.txt")) r.trace = TraceRecords((dir / "trace.txt").string());
    // A trace.txt is picked up here too, so its raw content is compared in addition to its parsed
    // records.
    for (const auto& entry : fs::recursive_directory_iterator(dir))
      if (entry.is_regular_file())
        r.files.push_back(fs::relative(entry.path(), dir).string() + " " + ReadFile(entry.path().string()));
    // Directory iteration has no specified order, and the vectors are compared element by element.
    std::sort(r.files.begin(), r.files.end());
    ReleaseInterpreter();
    TheRuntime().compiled.SetOn(true);
    // The platform is a local object, so the global pointer to it must be cleared before this
    // function returns.
    SetPlatform(nullptr);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return r;
  }
};

TEST_P(PreparedScriptTest, LeavesWhatTheTextPathLeaves) {
  const CaseRun text = Run(false);
  const CaseRun prepared = Run(true);
  EXPECT_EQ(prepared, text);
}

INSTANTIATE_TEST_SUITE_P(Scripts, PreparedScriptTest, ::testing::ValuesIn(LoadCases(TALUMA_SCRIPT_DIR)),
                         [](const ::testing::TestParamInfo<ScriptCase>& p) { return p.param.name; });

std::vector<std::string> CorpusFiles() {
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(TALUMA_FUZZ_CORPUS))
    if (entry.is_regular_file()) files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(PreparedCorpusTest, EveryFuzzInputLeavesWhatTheTextPathLeaves) {
  const std::vector<std::string> files = CorpusFiles();
  // With no inputs the loop below would compare nothing and still pass.
  ASSERT_FALSE(files.empty());
  // RunOnce resets the count, so the budget holds for each run: the 501st pump sets the stop flag.
  BudgetPlatform platform(500);
  InstallBuiltins();
  TheRuntime().maxLineLength = 1 << 14;
  for (const std::string& file : files) {
    const LineStore lines = LinesFromBytes(ReadFile(file));
    const RunRecord text = RunOnce(lines, false, platform);
    const RunRecord prepared = RunOnce(lines, true, platform);
    // Comparing the descriptions gives a readable difference, and EXPECT lets the remaining inputs
    // run after a mismatch.
    EXPECT_EQ(Describe(prepared), Describe(text)) << file;
  }
  TheRuntime().maxLineLength = kDefaultMaxLineLength;
  SetPlatform(nullptr);
}

}  // namespace
}  // namespace taluma::test
