// Tables of cases for the pure parts of the language core, and the keyword tables checked against
// their packed strings.
#include <string>

#include <gtest/gtest.h>

#include "builtins/Commands.h"
#include "dialogs/DialogCommand.h"
#include "language/Events.h"
#include "language/Options.h"
#include "language/Values.h"
#include "language/Variables.h"

namespace taluma {
namespace {

// Checks keyword lookups against the strings the keywords are packed into, then the text helpers
// for numbers, names and PARSE fields. A lookup is a search in the packed string, so the table
// tests go both ways: from a row's word to its position, and from the rows back to the letters.
// The remaining tests feed literal inputs to one helper each and compare the exact result, edge
// cases included.
TEST(CommandTables, EveryRowIsTheFirstOccurrenceOfItsWord) {
  for (const CommandTable& table : CommandTables()) {
    for (const CommandRow& e : table.rows) {
      // Fails when a word also turns up earlier across a join: in BOARDELSIFDEL, DEL is found at
      // 5, not at 11 where it was written.
      EXPECT_EQ(FindKeyword(table.packed, e.word), e.position) << e.word;
      EXPECT_EQ(&TableFor(e.word[0]), &table) << e.word << " is in the wrong table";
      EXPECT_EQ(FindCommand(e.word), e.handler) << e.word;
    }
  }
}

TEST(CommandTables, EveryLetterOfEveryPackedStringBelongsToAKeyword) {
  // The packed strings are keywords run together: a letter covered by no row would mean a row is missing.
  for (const CommandTable& table : CommandTables()) {
    std::string covered(table.packed.size(), '.');
    // Positions count from 1, hence the minus 1. Rows may overlap, since they write the same
    // letters; a dot left over marks a letter without a row.
    for (const CommandRow& e : table.rows) covered.replace(e.position - 1, e.word.size(), e.word);
    EXPECT_EQ(covered, table.packed);
  }
}

TEST(CommandTables, LeadingPartsActByFirstOccurrence) {
  struct Case {
    const char* word;
    CommandHandler handler;
  };
  // SHIFTITLE runs over the join of SHIFT and TITLE yet acts as SHIFT, because only the place
  // where the match starts counts.
  const Case cases[] = {
      {"DIAL", dialogs::DialogCommand}, {"EX", ExitCommand},  {"ELSI", ElsifCommand}, {"I", IfCommand},
      {"E", nullptr},        {"ELS", ElseCommand}, {"EN", EndCommand},     {"SHIFTITLE", ShiftCommand},
      {"TITLE", TitleCommand}, {"RUNH", RunHiddenCommand}, {"W", WaitCommand},      {"WH", WhileCommand},
      {"WE", WendCommand},   {"HOTKEY", HotKeyCommand}, {"XYZ", nullptr},    {"", nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(FindCommand(c.word), c.handler) << c.word;
}

TEST(OptionTable, EveryRowIsTheFirstOccurrenceOfItsKey) {
  std::string covered(OptionKeywords().size(), '.');
  for (const OptionEntry& e : OptionTable()) {
    EXPECT_EQ(FindKeyword(OptionKeywords(), e.word), e.position) << e.word;
    covered.replace(e.position - 1, e.word.size(), e.word);
  }
  EXPECT_EQ(covered, OptionKeywords());
}

TEST(Values, ReadIntFollowsThePlatformReading) {
  struct Case {
    const char* text;
    std::int32_t value;
  };
  // Blanks are skipped in front but not behind, and empty text is 0 while a lone blank is not a
  // number. Hex fills all 32 bits, so $FFFFFFFF wraps to -1.
  const Case cases[] = {
      {"", 0},          {"0", 0},           {"  42", 42},      {"-7", -7},          {"+7", 7},
      {"$ff", 255},     {"$FFFFFFFF", -1},  {"-$10", -16},     {"42 ", kNotANumber}, {"4x", kNotANumber},
      {" ", kNotANumber}, {"-", kNotANumber}, {"$", kNotANumber}, {"2147483647", 2147483647},
      {"2147483648", kNotANumber}, {"-2147483648", -2147483647 - 1}, {"-2147483647", kNotANumber},
      {"99999999999999999999", kNotANumber}, {"1.5", kNotANumber},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(Values, IntTextWritesEveryLengthIntoAStringOfAnyLength) {
  const long long values[] = {0, 7, -7, 9, 10, 99, 100, -100, 999, 1000, 12345, 99999, 100000, 2147483647,
                              -2147483647 - 1, 4294967296LL, -9223372036854775807LL - 1, 9223372036854775807LL};
  for (const long long v : values) {
    const std::string expected = std::to_string(v);
    EXPECT_EQ(IntText(v), expected);
    EXPECT_EQ(IntTextLength(v), expected.size()) << v;
    // The old content may be empty, shorter, equally long or longer; the 40 letters show that
    // leftovers are cut off.
    for (std::string out : {std::string(), std::string("x"), std::string(expected.size(), '?'), std::string(40, 'y')}) {
      AssignIntText(out, v);
      EXPECT_EQ(out, expected);
    }
  }
  // Every length, on both sides of each power of ten.
  for (long long p = 10; p <= 1000000000000000000LL; p *= 10)
    for (const long long v : {p - 1, p, 1 - p, -p}) EXPECT_EQ(IntTextLength(v), std::to_string(v).size()) << v;
}

TEST(Values, UpperNameLeavesTheSlotByteOfTwoByteReferences) {
  std::string name = "%a";
  UpperName(name);
  EXPECT_EQ(name, "%A");
  // The literal is split because a is a hex digit and would be read as part of \xC1.
  name = std::string("%\xC1" "a", 3);
  UpperName(name);
  EXPECT_EQ(name, std::string("%\xC1" "a", 3));
  name = "%x;%\xC1q;el";
  UpperName(name);
  EXPECT_EQ(name, "%X;%\xC1q;EL");
}

TEST(Parse, FieldsAreCutAtTheSeparatorOutsideALeadingQuote) {
  // The call removes the field it returns from value, so the order of these lines matters.
  std::string value = "x|\"y|z\"|w";
  EXPECT_EQ(NextParseField(value, '|'), "x");
  EXPECT_EQ(NextParseField(value, '|'), "y|z");
  EXPECT_EQ(NextParseField(value, '|'), "w");
  EXPECT_EQ(NextParseField(value, '|'), "");

  value = "  a b  ;\"q\";\"open";
  EXPECT_EQ(NextParseField(value, ';'), "a b");
  EXPECT_EQ(NextParseField(value, ';'), "q");
  EXPECT_EQ(NextParseField(value, ';'), "open");
}

}  // namespace
}  // namespace taluma
