// talpack --check: each faulty script gives its findings at their lines and nothing else; the
// package's own script and the examples are clean.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Checker.h"

namespace talpack {
namespace {

using Severity = Finding::Severity;

// One finding that CheckScript has to report. The part may stand anywhere in the message, so a row
// quotes only the words that matter to it.
struct Expected {
  std::size_t line;
  Severity severity;
  std::string part;  // a piece of the message
};

// One script with its complete list of findings, in the order CheckScript returns them. An empty
// list says that the script must draw no finding at all, not even a note.
struct Case {
  const char* name;
  std::string_view source;
  std::vector<Expected> findings;
};

// Formats findings with the tool's own printer, so a failed assertion shows them as talpack would.
// The file name is only a label; no such file is read.
std::string Describe(const std::vector<Finding>& findings) {
  std::ostringstream out;
  PrintFindings(out, "t.tal", findings);
  return out.str();
}

using namespace std::literals;
constexpr Severity E = Severity::kError, W = Severity::kWarning, N = Severity::kNote;

const Case kCases[] = {
    {"clean script", ":Top\nIF @equal(%1,x)\n  GOSUB Sub\nELSIF %2\n  INFO two\nELSE\n  WARN \"a, b\"\nEND\nSTOP\n:Sub\nEXIT\n", {}},
    {"unknown command with a suggestion", "INFO a\nDIALGO CREATE, x\n", {{2, E, "unknown command word DIALGO (did you mean DIALOG?)"}}},
    {"a tab after the command word", "INFO\tx\n", {{1, E, "a tab does not end a command word"}}},
    {"abbreviations act as their command", "DIAL CREATE, x\nEX\n", {}},
    {"missing labels", "GOTO Nowhere\nGOSUB Hom\n:Home\nOPTION ERRORTRAP, Trapp\n",
     {{1, E, "no label Nowhere for GOTO (error 12)"}, {2, E, "(did you mean HOME?)"}, {4, E, "no label Trapp"}}},
    {"label with a trailing blank", ":Loop \nGOTO Loop\nGOTO Loop \n", {{2, E, "blanks count in label names"}}},
    {"labels computed at run time", "GOTO @event()\nGOSUB %A\n",
     {{1, N, "not checked: GOTO's label"}, {2, N, "not checked: GOSUB's label"}}},
    {"a label defined twice", ":A\nINFO x\n:a\n", {{3, W, "already defined at line 1"}}},
    {"unbalanced IF", "IF %A\nINFO x\n", {{1, E, "IF is never closed by END"}}},
    {"END and ELSE without IF", "END\nELSE\n", {{1, E, "END without IF"}, {2, E, "ELSE without IF"}}},
    {"loops crossed", "WHILE %A\nREPEAT\nWEND\nUNTIL %B\n",
     {{2, E, "REPEAT is not closed by UNTIL before the WEND at line 3"}, {4, E, "UNTIL without REPEAT"}}},
    {"a loop left open", "REPEAT\nINFO x\n", {{1, E, "REPEAT is never closed by UNTIL"}}},
    {"unknown subcommands and words",
     "FILE COPPY, a, b\nREGISTRY WRITE, HKLM, x\nOPTION FIELDSEPP, ;\nLIST LOADFIEL, 1, x\nTIMER ASSIGN, 1\n"
     "FILE DELETE, a, CONFIRM, SILENT\nDIALOG CREATE, T, -1, -1, 100, 100, NOMIN, SAVEPOS Main, RESIZE\n"
     "DIALOG ADD, BUTTN, B, 1, 1\n",
     {{1, E, "unknown FILE subcommand COPPY (error 14) (did you mean COPY?)"},
      {2, E, "unknown root word HKLM for REGISTRY"},
      {3, E, "unknown OPTION option FIELDSEPP"},
      {4, E, "unknown LIST subcommand LOADFIEL"},
      {5, E, "unknown TIMER subcommand ASSIGN"},
      {6, E, "unknown flag word SILENT for FILE DELETE"},
      {7, E, "unknown style word RESIZE for DIALOG CREATE"},
      {8, E, "unknown type word BUTTN for DIALOG ADD"}}},
    {"words taken by first occurrence", "FILE COP, a, b\nDIALOG CREATE, T, , , , , SAVEPOS Main, CLASS Mine\nEXITWIN\n", {}},
    {"argument counts", "FILE COPY, a\nINFO Hello, world\nGOTO\nFILE SETATTR, f, +R, x\nDIALOG SET, , x\n:L\nGOSUB L\n",
     {{1, E, "FILE COPY: argument 3 is missing"},
      {2, W, "INFO reads 1 argument; the rest of the line is ignored"},
      {3, E, "GOTO: argument 1 is missing"},
      {4, W, "FILE SETATTR reads 3 arguments"},
      {5, E, "DIALOG SET: argument 2 is empty"}}},
    {"a subcommand that is computed is not judged", "FILE %A, b\nLIST @lower(ADD), 1, x\n", {}},
    {"functions", ":f\nEXIT 1\n%A = @lenn(x)\n%B = @f(x)\n%C = @upper(@mine(1))\n:mine\n",
     {{3, E, "unknown function @lenn(, neither built in nor a label (error 7) (did you mean @LEN?)"},
      {4, W, "@f( is taken as the built-in @FILE(; the label f is never called"}}},
    {"calls and quotes left open", "INFO mail me@home\nINFO @upper(x\nINFO \"open\n",
     {{1, E, "no '(' follows"}, {2, E, "@upper( is not closed by ')'"}, {3, W, "unterminated quote"}}},
    {"quoted text is not read", "INFO \"mail me@home, or (not)\"\n", {}},
    {"assignments", "%A=5\n%0 = x\n%AB = 1\n%%Name = a,b\n%B = \"a,b\"\n",
     {{1, E, "no '=' after %A=5"},
      {2, E, "%0 is the program's path"},
      {3, W, "%AB assigns %A"},
      {4, W, "the value ends at the first comma"}}},
    {"data lines", "LIST CREATE, 1\nLIST LOADTEXT, 1\n\"one\n\"two\nINFO x\n\"three\n",
     {{6, E, "data for LIST LOADTEXT"}}},
    {"lines the block skips miscount", ":EnableAll\nEXIT\n:IfReady\nEXIT\nEnableAll\nIfReady\n",
     {{5, W, "ENABLEALL begins with the letters of END"}, {6, W, "IFREADY begins with the letters of IF"}}},
    {"a label shadowed by a command", ":Exit\nINFO x\nEXIT\n", {{3, W, "the label EXIT never runs as a command"}}},
    {"extension libraries make unknown words notes", "EXTERNAL tools.dll\nFROB 1\n%A = @frob(1)\n",
     {{2, N, "FROB may be a command of an extension library"}, {3, N, "@frob( may be a function"}}},
    {"a user command gets nine arguments", ":Mine\nEXIT\nMine 1,2,3,4,5,6,7,8,9,10\n", {{3, W, "only its first 9 arguments"}}},
    {"a line the packer refuses", "INFO a\nINFO b\0c\n"sv, {{2, E, "NUL byte"}}},
};

// Compares findings by position, so their order matters as well as their content. A new fault is
// covered by adding a row to kCases; nothing here has to change.
TEST(Checker, EachFaultIsFoundAtItsLine) {
  for (const Case& c : kCases) {
    // All rows share the assertions below, so the trace is what names the failing row.
    SCOPED_TRACE(c.name);
    const std::vector<Finding> found = CheckScript(c.source);
    // Has to come before the loop, which uses one index for both lists. A wrong count leaves the
    // whole test, so the rows after it are not tried in that run.
    ASSERT_EQ(found.size(), c.findings.size()) << Describe(found);
    for (std::size_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(found[i].line, c.findings[i].line) << Describe(found);
      EXPECT_EQ(found[i].severity, c.findings[i].severity) << Describe(found);
      // npos means that the expected words are nowhere in the message.
      EXPECT_NE(found[i].message.find(c.findings[i].part), std::string::npos)
          << "wanted \"" << c.findings[i].part << "\" in " << Describe(found);
    }
  }
}

// The flag decides whether warnings count. "INFO a, b" has one argument too many, which is a
// warning: status 0 with false and 1 with true. The last script adds an unknown command, an error,
// and the result is 2, so the worst finding sets the status rather than the first one or the sum.
TEST(Checker, ExitStatusFollowsTheWorstFinding) {
  EXPECT_EQ(CheckStatus(CheckScript("INFO x\n"), true), 0);
  EXPECT_EQ(CheckStatus(CheckScript("GOTO @event()\n"), true), 0);  // notes never count
  EXPECT_EQ(CheckStatus(CheckScript("INFO a, b\n"), false), 0);
  EXPECT_EQ(CheckStatus(CheckScript("INFO a, b\n"), true), 1);
  EXPECT_EQ(CheckStatus(CheckScript("INFO a, b\nFROB\n"), true), 2);
}

// Binary mode hands the checker the bytes as they are on disk, line ends included. A file that
// cannot be opened gives an empty string.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Checks with warnings counted, so a shipped script fails this test on a warning as well as on an
// error. Notes are allowed, as they leave the status at 0.
TEST(Checker, ThePackagesScriptAndTheExamplesAreClean) {
  const std::filesystem::path root = MORSEPACK_SOURCE_DIR;
  // Listed by hand because it lies outside the examples folder, which is searched with all its
  // subfolders.
  std::vector<std::filesystem::path> scripts = {root / "package" / "setup.tal"};
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "examples"))
    if (entry.path().extension() == ".tal") scripts.push_back(entry.path());
  // One entry is there from the start, so more than 4 means that the search found at least four
  // examples. Without this the loop could pass after checking hardly anything.
  ASSERT_GT(scripts.size(), 4u);
  for (const auto& script : scripts) {
    SCOPED_TRACE(script.string());
    const std::vector<Finding> found = CheckScript(ReadAll(script));
    EXPECT_EQ(CheckStatus(found, true), 0) << Describe(found);
  }
}

}  // namespace
}  // namespace talpack
