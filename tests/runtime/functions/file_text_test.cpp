// The Windows-free side of the file and system families: name parts, letters, byte strings, ranges,
// and the file functions whose answers need no system, through the real executor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builtins/FileText.h"
#include "FunctionCase.h"
#include "language/SystemInfoPlatform.h"

namespace taluma::test {
namespace {

TEST(FileText, NameParts) {
  // The last dot starts the extension, but only in the part after the path: the dot in "dir.x"
  // does not count. A drive's colon ends the path as a backslash does, and ".profile" is all
  // extension with an empty base.
  struct Row {
    const char* name;
    const char* path;
    const char* base;
    const char* ext;
  } rows[] = {
      {"C:\\dir.x\\file.tar.gz", "C:\\dir.x\\", "file.tar", "gz"},
      {"C:\\dir.x\\file", "C:\\dir.x\\", "file", ""},
      {"C:file.txt", "C:", "file", "txt"},
      {"file.", "", "file", ""},
      {".profile", "", "", "profile"},
      {"C:\\a\\", "C:\\a\\", "", ""},
      {"", "", "", ""},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(PathPart(r.name), r.path) << r.name;
    EXPECT_EQ(NamePart(r.name), r.base) << r.name;
    EXPECT_EQ(ExtPart(r.name), r.ext) << r.name;
  }
}

TEST(FileText, SourceNamesEndAtTheFirstEmptyName) {
  using V = std::vector<std::string>;
  EXPECT_EQ(SourceNames("a.txt"), V{"a.txt"});
  EXPECT_EQ(SourceNames("a\r\nb\r\n"), (V{"a", "b"}));
  // A carriage return ends a name and takes a following line feed with it; a line feed alone stays
  // part of the name.
  EXPECT_EQ(SourceNames("a\rb\nc"), (V{"a", "b\nc"}));
  EXPECT_EQ(SourceNames("a\r\n\r\nb"), V{"a"});  // the shell's list ends at the double NUL
  // The first name is already empty, so the list ends before "a" is reached.
  EXPECT_EQ(SourceNames("\r\na"), V{});
}

TEST(FileText, RenameTargets) {
  // A new name without a path stays in the old file's folder; one with its own path is used
  // unchanged.
  EXPECT_EQ(RenameTarget("C:\\a\\x.txt", "y.txt"), "C:\\a\\y.txt");
  EXPECT_EQ(RenameTarget("C:\\a\\x.txt", "C:\\b\\y.txt"), "C:\\b\\y.txt");
  EXPECT_EQ(RenameTarget("x.txt", "y.txt"), "y.txt");
}

TEST(FileText, AttributeLettersSetAndClear) {
  // A letter without a sign sets its attribute, and a sign may change between letters: "-R+H"
  // clears read-only, sets hidden and leaves archive as it was. Either case is accepted.
  struct Row {
    std::uint32_t before;
    const char* letters;
    std::uint32_t after;
    bool bad;
  } rows[] = {
      {kAttrReadOnly | kAttrArchive, "-R+H", kAttrArchive | kAttrHidden, false},
      {0, "rhs", kAttrReadOnly | kAttrHidden | kAttrSystem, false},
      {kAttrArchive, "-a", 0, false},
      {0, "XA", kAttrArchive, true},  // the walk goes on after a bad letter
      {kAttrHidden, "", kAttrHidden, false},
  };
  for (const Row& r : rows) {
    // Reset for each row, so that a raised flag comes from that row's letters.
    bool bad = false;
    EXPECT_EQ(ApplyAttributeLetters(r.before, r.letters, bad), r.after) << r.letters;
    EXPECT_EQ(bad, r.bad) << r.letters;
  }
  EXPECT_EQ(AttributeLetters(kAttrReadOnly | kAttrArchive), "RA");
  // Thirteen bits are set but nine letters come out: bits without a letter are passed over
  // silently. The order of the letters is fixed by the function.
  EXPECT_EQ(AttributeLetters(0x1FFF), "RHSDANTCO");
}

TEST(FileText, FlagWords) {
  // The words build on one another in the same structure, so the flags checked below are the
  // outcome of all three calls.
  ShellFlags f{kFileOpFlags, false};
  EXPECT_TRUE(ApplyFlagWord("ALLOWUNDO", f));
  EXPECT_TRUE(ApplyFlagWord("CONFIRM", f));
  EXPECT_TRUE(ApplyFlagWord("SHOW", f));
  EXPECT_EQ(f.flags, kFofSilent | kFofAllowUndo | kFofFilesOnly);
  EXPECT_TRUE(f.showErrors);
  EXPECT_FALSE(ApplyFlagWord("UNDO", f));  // lands inside ALLOWUNDO: no word
  EXPECT_FALSE(ApplyFlagWord("BOGUS", f));
}

TEST(FileText, ByteStrings) {
  // Hex data is split at blanks, and several blanks count as one. Otherwise the separator splits
  // decimal or '$' hex numbers: it may end the list, but two in a row enclose an empty number,
  // which is bad. Values keep their low 8 bits: 0x141 gives 0x41 and 321 - 256 gives 65, both 'A'.
  struct Row {
    const char* data;
    bool hex;
    const char* bytes;
    bool bad;
  } rows[] = {
      {"41 42 0D", true, "AB\r", false},
      {"41  42", true, "AB", false},
      {"141 ff", true, "A\xff", false},  // the low 8 bits
      {"41 4G 42", true, "A", true},     // stops at the bad number; what came before stays
      {"65|66", false, "AB", false},
      {"65|66|", false, "AB", false},
      {"321|$41", false, "AA", false},
      {"65||66", false, "A", true},
      {"x", false, "", true},
  };
  for (const Row& r : rows) {
    bool bad = false;
    EXPECT_EQ(BytesFromNumbers(r.data, r.hex, '|', bad), r.bytes) << r.data;
    EXPECT_EQ(bad, r.bad) << r.data;
  }
  // The separator follows each byte, the last one included. Hex output uses a blank even though
  // '|' is passed in.
  EXPECT_EQ(FormatBytes("AB\n", ByteFormat::Hex, '|'), "41 42 0A ");
  EXPECT_EQ(FormatBytes("AB\n", ByteFormat::Binary, ';'), "65;66;10;");
  // A control character becomes a dot in the text form, whereas the raw form keeps even a NUL. The
  // strings there are built with a length of 3 because a plain literal would end at that NUL.
  EXPECT_EQ(FormatBytes("A\tB", ByteFormat::Text, '|'), "A.B");
  EXPECT_EQ(FormatBytes(std::string("A\0B", 3), ByteFormat::Raw, '|'), std::string("A\0B", 3));
}

TEST(FileText, FileSearchLetters) {
  // Two tests apply to an entry: SearchEligible compares its attributes with the filter mask,
  // SearchAccepts with the letters. "d" must let directories through the first and turn everything
  // else away at the second.
  const FileSearchLetters d = ParseFileSearchLetters("d");
  EXPECT_TRUE(d.dirsOnly);
  EXPECT_TRUE(SearchEligible(kAttrDirectory, d.filter));
  EXPECT_TRUE(SearchAccepts(kAttrDirectory, d));
  EXPECT_FALSE(SearchAccepts(kAttrArchive, d));
  const std::uint32_t noFilter = kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive;
  // The directory bit is not in this mask, which is enough to exclude the entry; hidden and
  // archive both are, so that entry passes.
  EXPECT_FALSE(SearchEligible(kAttrDirectory, noFilter));
  EXPECT_TRUE(SearchEligible(kAttrHidden | kAttrArchive, noFilter));
  // 'R' demands the read-only attribute whatever else is set, while 'Z' asks for the size and
  // restricts nothing.
  const FileSearchLetters r = ParseFileSearchLetters("RZ");
  EXPECT_TRUE(SearchAccepts(kAttrReadOnly | kAttrArchive, r));
  EXPECT_FALSE(SearchAccepts(kAttrArchive, r));
  EXPECT_TRUE(r.size);
  EXPECT_FALSE(r.full);
}

TEST(FileText, RangesHeadersAndStamps) {
  // Positions start at 1 and both ends belong to the range, so 2 to 4 gives "bcd". A start below 1
  // counts as 1, an end past the text is cut back, and a reversed range is empty.
  EXPECT_EQ(CharRange("\"C:\\p.exe\" a b", 1, 512), "\"C:\\p.exe\" a b");
  EXPECT_EQ(CharRange("abcdef", 2, 4), "bcd");
  EXPECT_EQ(CharRange("abcdef", 5, 100), "ef");
  EXPECT_EQ(CharRange("abcdef", -3, 1), "a");
  EXPECT_EQ(CharRange("abcdef", 4, 3), "");
  EXPECT_EQ(CharRange("abcdef", 7, 9), "");

  std::string head(64, '\0');
  // The offset is stored at byte 60 with its low byte first: 0x80 + 0x01 * 256 = 0x180. Where char
  // is signed, 0x80 is negative, so a reader that did not convert it to unsigned would give a
  // different number.
  head[60] = '\x80';
  head[61] = '\x01';
  EXPECT_EQ(HeaderOffset(head), 0x180u);
  // One byte short of the 64-byte header there is no offset to report.
  EXPECT_EQ(HeaderOffset(head.substr(0, 63)), std::nullopt);
  EXPECT_EQ(ExecutableType('P'), "PE");
  EXPECT_EQ(ExecutableType('N'), "NE");
  EXPECT_EQ(ExecutableType('M'), "!!");

  // 12:00:03.5 keeps 12:00:02.
  const double day = 45000;
  // The time goes down to an even second, 3.5 to 2, rather than to the nearest one. Seconds are
  // inexact fractions of a day, hence the comparison with a small tolerance.
  EXPECT_DOUBLE_EQ(TwoSecondStamp(day + (12 * 3600 + 3.5) / 86400.0), day + (12 * 3600 + 2) / 86400.0);
  EXPECT_DOUBLE_EQ(TwoSecondStamp(day + 0.5), day + 0.5);
}

// The defaults describe a call that succeeds, so a row names an error or a cleared OK flag only
// when it expects one.
struct Case {
  const char* expression;
  const char* result;
  int error = 0;
  bool ok = true;
};

// GoogleTest finds this overload through the type's namespace and names a failing case by its
// expression instead of by its raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.expression; }

class FileFunctionCases : public ::testing::TestWithParam<Case> {};

TEST_P(FileFunctionCases, Evaluate) {
  const Case& c = GetParam();
  const Outcome o = RunExpression("", c.expression);
  // The result is compared even when an error is expected: such a call must leave %R empty.
  EXPECT_EQ(o.result, c.result);
  EXPECT_EQ(o.error, c.error);
  EXPECT_EQ(o.ok, c.ok);
}

// Failure takes two forms here: error 13 or 11 for an argument that cannot be used, and a cleared
// OK flag without an error, as for SIZE. A keyword must match a whole word, so EXT is refused, and
// reading zero bytes is a success with an empty result.
INSTANTIATE_TEST_SUITE_P(
    NamesAndErrors, FileFunctionCases,
    ::testing::Values(Case{"@name(C:\\dir.x\\file.tar.gz)", "file.tar"}, Case{"@ext(C:\\dir.x\\file)", ""},
                      Case{"@path(C:file.txt)", "C:"}, Case{"@Ext(a.b.c)", "c"},
                      Case{"@sysinfo(WIN32)", "1"}, Case{"@sysinfo(tlver)", "5.0"},
                      Case{"@sysinfo(LANGUAGE)", "$00"}, Case{"@sysinfo(BOGUS)", "", 13},
                      Case{"@verinfo(,T)", "", 11}, Case{"@verinfo(no such file.exe,TV)", "**|"},
                      Case{"@binfile(READ,0,HEX,3)", "", 13}, Case{"@binfile(FROB,1)", "", 13},
                      Case{"@binfile(READ,1,EXT,3)", "", 13},  // found inside TEXT at another position
                      Case{"@binfile(SIZE,1)", "", 0, false}, Case{"@binfile(READ,1,HEX,0)", ""},
                      Case{"@expand(100%%)", "100%%"}, Case{"@env()", ""}));

TEST(Environment, ValuesComeWholeUpToANul) {
  // Supplies the variables in place of the system, so the answers do not depend on the machine.
  // The length 12 counts the NUL and the text after it, which a plain literal would lose.
  struct Variables : SystemInfoPlatform {
    bool Environment(const std::string& name, std::string& out) override {
      if (name == "LONG") out = std::string(4000, 'p') + ";end";
      else if (name == "NUL") out = std::string("before\0after", 12);
      else return false;
      return true;
    }
  } variables;
  Install(&variables);
  // 4000 letters and the four of ";end" make 4004; a value cut on its way would come out shorter.
  EXPECT_EQ(RunExpression("", "@len(@env(LONG))").result, "4004");
  EXPECT_EQ(RunExpression("", "@env(NUL)/[@env(NONE)]").result, "before/[]");
  // The installed object is local to this test, so the pointer has to be withdrawn before the
  // object goes out of scope.
  Install(static_cast<SystemInfoPlatform*>(nullptr));
}

}  // namespace
}  // namespace taluma::test
