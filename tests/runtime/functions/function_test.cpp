// Every function's normal, boundary and error cases, each evaluated inside a real statement line
// by the executor and its argument readers.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <span>
#include <string>
#include <type_traits>

#include "builtins/Dispatch.h"
#include "FunctionCase.h"
#include "loader/Random.h"
#include "language/Runtime.h"
#include "language/Values.h"

namespace taluma::test {
namespace {

// A function name is looked up by searching one long string, chosen by the name's first letter,
// and the position found identifies the function. A row must therefore hold the position of the
// first occurrence; with a later one the search would never arrive at that row.
TEST(FunctionTables, EveryRowIsTheFirstOccurrenceOfItsName) {
  // The key pairs the string's index with the position, because the same position can occur in
  // several strings.
  std::set<std::pair<std::size_t, std::size_t>> seen;
  for (std::span<const FunctionEntry> family : FunctionFamilies()) {
    for (const FunctionEntry& f : family) {
      const std::size_t range = FunctionRange(f.word[0]);
      EXPECT_EQ(FindKeyword(FunctionNameStrings()[range], f.word), f.position) << f.word;
      // insert reports false in its second part when the pair is already there, that is when two
      // rows claim the same place.
      EXPECT_TRUE(seen.insert({range, f.position}).second) << f.word << " has a second row";
    }
  }
}

// The families are compiled apart, so only here can a name written into a string be seen to be
// captured by an earlier occurrence that another family's row made: its written copy is left over.
TEST(FunctionTables, EveryLetterOfEveryNameStringBelongsToAFunction) {
  // Each string gets a copy made of dots, and every row writes its own name over its place. Names
  // may overlap and share letters. A dot that remains marks a letter that no row covers, and the
  // comparison at the end shows where it is.
  std::array<std::string, 8> covered;
  for (std::size_t r = 0; r < covered.size(); ++r) covered[r].assign(FunctionNameStrings()[r].size(), '.');
  for (std::span<const FunctionEntry> family : FunctionFamilies())
    for (const FunctionEntry& f : family)
      covered[FunctionRange(f.word[0])].replace(f.position - 1, f.word.size(), f.word);
  for (std::size_t r = 0; r < covered.size(); ++r) EXPECT_EQ(covered[r], FunctionNameStrings()[r]);
}

// A compiled call whose arguments are plain integers takes its function's integer form: it must give
// what the handler gives on the text path for the same texts (literals or variables), with the same
// OK flag and error.
TEST(FunctionTables, IntegerFormsAgreeWithTheHandlers) {
  // Signs, leading zeros and "-0" are included because the same integer can be written in several
  // ways: a handler that works on the text and a form that works on the number could answer
  // differently for "007".
  const char* const values[] = {"0", "1", "-1", "7", "-7", "007", "-0", "100", "999999999", "-999999999"};
  // Runs the same script twice, first with compiled calls off and then with them on; the text
  // path's outcome is the reference. Compiled calls stay on afterwards.
  const auto both = [](const std::string& setup, const std::string& expression) {
    TheRuntime().compiled.SetOn(false);
    const Outcome text = RunExpression(setup, expression);
    TheRuntime().compiled.SetOn(true);
    const Outcome compiled = RunExpression(setup, expression);
    EXPECT_EQ(compiled.result, text.result) << setup << expression;
    EXPECT_EQ(compiled.error, text.error) << setup << expression;
    EXPECT_EQ(compiled.ok, text.ok) << setup << expression;
  };
  // Counts the rows that have an integer form, so that the test cannot pass by finding nothing to
  // compare.
  int forms = 0;
  for (std::span<const FunctionEntry> family : FunctionFamilies()) {
    for (const FunctionEntry& f : family) {
      if (!f.ints.core) continue;
      ++forms;
      const std::string name(f.word);
      if (f.ints.arity == 0) {
        // "ERROR -1" clears the OK flag first, so a function that reads the flag is tested with
        // the value that differs from a fresh run.
        both("ERROR -1", "@" + name + "()");
        continue;
      }
      for (const char* x : values) {
        if (f.ints.arity == 1) {
          both("", "@" + name + "(" + x + ")");
          // Repeats the call with a variable, so the argument arrives as a value and not as a
          // literal in the line.
          both(std::string("%A = ") + x, "@" + name + "(%A)");
          continue;
        }
        for (const char* y : values) {
          both("", "@" + name + "(" + x + "," + y + ")");
          // The inner call swaps the operands and feeds the outer one, so computed values and
          // failing inner calls are compared too. For a subtraction with x = 7 and y = 1 it is 7 -
          // (1 - 7) = 13.
          both(std::string("%A = ") + x + "\n%B = " + y, "@" + name + "(%A,@" + name + "(%B,%A))");
        }
      }
    }
  }
  EXPECT_GT(forms, 0);
}

// The result is a std::string, not a C string, so a row can expect a NUL byte. The setup comes
// last because few rows need one.
struct Case {
  std::string expression;
  std::string result;
  int error = 0;
  bool ok = true;
  const char* setup = "";
};

// Prints the script as it is run, so a failing row can be tried by hand.
void PrintTo(const Case& c, std::ostream* os) { *os << c.setup << "%R = " << c.expression; }

// A label function that shows its first two arguments: what a call left in the line.
constexpr const char* kShowArgs = "GOTO go\n:FN\nEXIT %1-%2\n:go";

class Functions : public ::testing::TestWithParam<Case> {};

TEST_P(Functions, GiveTheirResult) {
  const Case& c = GetParam();
  const Outcome o = RunExpression(c.setup, c.expression);
  EXPECT_EQ(o.error, c.error);
  // After an error neither the result nor the OK flag is compared, so the rows that expect one
  // leave the result empty.
  if (c.error == 0) {
    EXPECT_EQ(o.result, c.result);
    EXPECT_EQ(o.ok, c.ok);
  }
}

// The error tells how far the call got: 7 when the name matches no function, 8 when no parenthesis
// follows it, 24 when the closing one is missing, and 22 when the function is known but no dialog
// is open.
const Case kDispatch[] = {
    {"@up(abc)", "ABC"},                 // a leading part of a name selects it
    {"@Upper(aBc)", "ABC"},
    // An unread argument stays in the line: here it becomes FN's second one.
    {"@FN(@upper(a,b))", "A-b)", 0, true, kShowArgs},
    {"@FN(@upper(a, b ), c)", "A-b ", 0, true, kShowArgs},
    {"@upper( a b )", "A B "},
    {"@upper(@lower(AB)@len(xyz))", "AB3"},
    {"@len(\"a,b\")", "3"},
    {"@chr(37)A", "%A"},                 // a result is not evaluated again
    {"@itemsx(1)", "", 7},
    {"@nosuch(1)", "", 7},
    {"@up (x)", "", 7},                  // a blank inside the name makes it unknown
    {"@upper", "", 8},
    {"@upper(abc", "", 24},
    {"@filedlg()", "", 22},              // needs a dialog
    {"@focus()", "", 22},
    {"<@FN(1,2)>", "<1+2>", 0, true, "GOTO go\n:FN\nEXIT %1+%2\n:go"},
};
INSTANTIATE_TEST_SUITE_P(Dispatch, Functions, ::testing::ValuesIn(kDispatch));

// Positions start at 1 and a negative end counts back from the last character: 2 to -1 in "abcdef"
// is "bcde". A start below 1 or one that is not a number leaves the text whole. @binary writes the
// low byte first, 258 = 1 * 256 + 2 giving \x02\x01, and @val reads up to eight bytes, so nine are
// an error. The MD5 row with 56 letters needs a second block: 56 + 1 + 8 bytes of padding and
// length exceed 64.
const Case kStrings[] = {
    {"@lower(AbC\xC4)", "abc\xC4"},
    {"@trim(\" \t a b \")", "a b"},
    {"@len()", "0"},
    {"@asc(A)", "65"},
    {"@asc(\xFF)", "255"},
    {"@asc()", "", 11},
    {"@chr(65)", "A"},
    {"@chr(321)", "A"},
    {"@chr(x)", "", 0, false},
    {"[@cr()][@cr(xyz)]", "[\r][\r]"},
    {"@lf()@esc()", "\n\x1b"},
    {"@tab(xyz)", "xyz\t"},
    {"@tab()", "\t"},
    {"@fsep()", "|"},
    {"@fsep()", ";", 0, true, "OPTION FIELDSEP, \";\""},
    {"@substr(abcdef,2,4)", "bcd"},
    {"@substr(abcdef,3)", "c"},
    {"@substr(abcdef,2,-1)", "bcde"},
    {"@substr(abcdef,0,3)", "abcdef"},
    {"@substr(abcdef,-2,3)", "abcdef"},
    {"@substr(abcdef,x,3)", "abcdef"},
    {"@substr(abcdef,4,99)", "def"},
    {"@substr(abcdef,7,9)", ""},
    {"@substr(abcdef,4,2)", ""},
    {"@substr(,1,2)", ""},
    {"@strdel(abcdef,2,3)", "adef"},
    {"@strdel(abcdef,2)", "acdef"},
    {"@strdel(abcdef,5,-1)", "abcdf"},
    {"@strdel(abcdef,4,2)", "abcdef"},
    {"@strdel(abcdef,9,12)", "abcdef"},
    {"@strins(abcdef,3,XY)", "abXYcdef"},
    {"@strins(abcdef,99,XY)", "abcdefXY"},
    {"@strins(abcdef,0,XY)", "abcdef"},
    {"@pos(B,abc)", "2"},
    {"@pos(B,abc,exact)", "0"},
    {"@pos(x,abc)", "0"},
    {"@pos(,abc)", "0"},
    {"@fill(5,ab)", "ab   "},
    {"@fill(5,ab,R)", "   ab"},
    {"@fill(6,ab,C)", " ab   "},
    {"@fill(3,ab,c)", "ab "},
    {"@fill(2,abcdef)", "ab"},
    {"@len(@fill(3,ab,Z))", "1"},
    {"@len(@fill(256,,Z))", "256"},
    {"@fill(0,ab)", "", 13},
    {"@fill(-1,ab)", "", 13},
    {"@fill(x,ab)", "", 13},
    {"@fill(5,ab,Q)", "", 13},
    {"@shift(ab)", "\x1f\xf8" "ab\x1f\xf9"},
    {"@ctrl(c)", "\x1f\xfa" "c\x1f\xfb"},
    {"@alt()", "\x1f\xfc\x1f\xfd"},
    {"@adjust(ab@chr(0)cd)", "ab"},
    {"@adjust(abcd)", "abcd"},
    {"@addr(%A)", "", 11},
    {"@addr(\"%a\")", "", 11},
    {"@binary(WORD,258)", "\x02\x01"},
    {"@len(@binary(DWORD,1))", "4"},
    {"@binary(INT,-1)", "\xff\xff\xff\xff"},
    {"@binary(byte,x)", std::string(1, '\0')},
    {"@val(@binary(DWORD,65536))", "65536"},
    {"@val(@binary(LARGEINT,1099511627776))", "1099511627776"},
    {"@val(@binary(largeint,-1))", "255"},
    {"@val(@chr(255)@chr(255)@chr(255)@chr(255)@chr(255)@chr(255)@chr(255)@chr(255))", "1.84467440737096E19"},
    {"@val(@binary(BYTE,200))", "200"},
    {"@binary(QWORD,1)", "", 13},
    {"@val()", "", 13},
    {"@val(123456789)", "", 13},
    {"@encrypt(abc,MD5)", "900150983cd24fb0d6963f7d28e17f72"},
    {"@encrypt(,md5)", "d41d8cd98f00b204e9800998ecf8427e"},
    {"@encrypt(@fill(56,a),MD5)", "0a3db15725e466628ccf14e7f3e8dc21"},
    {"@encrypt(@encrypt(Hello world,1234),1234)", "Hello world"},
    {"@encrypt(@encrypt(Hello,key),other)", "Hello"},
    {"@len(@encrypt(Hello,7))", "5"},
    {"@equal(@encrypt(Hello,7),@encrypt(Hello,8))", ""},
};
INSTANTIATE_TEST_SUITE_P(Strings, Functions, ::testing::ValuesIn(kStrings));

// True is "1" and false is the empty text. Two operands that both read as numbers are compared as
// numbers, so 10 is greater than 9; "9x" is no number, and as text '1' sorts before '9', so 10 is
// not greater than it. Text ignores case unless EXACT is given. @zero(1) and @zero(x) are both
// empty, and the OK flag tells them apart.
const Case kLogic[] = {
    {"@equal(1.0,1)", "1"},
    {"@equal(abc,ABC)", "1"},
    {"@equal(abc,ABC,EXACT)", ""},
    {"@equal(abc,abc,exact)", "1"},
    {"@equal(,)", "1"},
    {"@FN(@equal(1,1,EXACT))", "1-EXACT)", 0, true, kShowArgs},  // two numbers: the option is not read
    {"@FN(@equal(a,A,EXACT))", "-", 0, true, kShowArgs},
    {"@greater(10,9)", "1"},
    {"@greater(10,9x)", ""},
    {"@greater(b,A)", "1"},
    {"@greater(-1,-2)", "1"},
    {"@greater(1E3,999)", "1"},
    {"@unequal(a,b)", "1"},
    {"@unequal(2,2.0)", ""},
    {"@null()@not(x)", "1"},
    {"@both(a,b)", "1"},
    {"@both(a,)", ""},
    {"@zero()", "1"},
    {"@zero(0)", "1"},
    {"@zero($0)", "1"},
    {"@zero(1)", "", 0, true},
    {"@zero(x)", "", 0, false},
    {"@numeric(1.5)", "1"},
    {"@numeric( -1e5 )", "1"},
    {"@numeric()", ""},
    {"@numeric(1.5.2)", ""},
    {"@numeric(1e)", ""},
    {"@numeric(inf)", ""},
    {"@numeric(1.5)", "", 0, true, "OPTION DECIMALSEP, \",\""},
    {"@numeric(\"1,5\")", "1", 0, true, "OPTION DECIMALSEP, \",\""},
    {"@ok()", "", 0, false, "ERROR -1"},
    {"@ok()", "1"},
};
INSTANTIATE_TEST_SUITE_P(Logic, Functions, ::testing::ValuesIn(kLogic));

// Results wrap at 32 bits: 65536 * 65536 is 2^32 and leaves 0. Division cuts towards zero, so -7 /
// 2 is -3 with remainder -1. The lowest integer divided by -1 has rows of its own because plain
// C++ leaves that division undefined. Text that is no number reads as -2147483647: @hex shows it
// as 80000001 and @pred goes one lower, both with OK cleared. @sum stops there instead and keeps
// what it has.
const Case kIntegers[] = {
    {"@sum(1,2,3)", "6"},
    {"@sum(1,x,3)", "1", 0, false},
    {"@FN(@sum(1,,3))", "1-3)", 0, true, kShowArgs},  // the empty argument ends the list
    {"@sum(2147483647,1)", "-2147483648"},
    {"@sum($10,-1)", "15"},
    {"@succ(41)", "42"},
    {"@succ(2147483647)", "-2147483648"},
    {"@pred()", "-1"},
    {"@pred(x)", "-2147483648", 0, false},
    {"@diff(5,7)", "-2"},
    {"@diff(5,)", "", 25},
    {"@diff(x,1)", "", 25},
    {"@prod(-3,4)", "-12"},
    {"@prod(65536,65536)", "0"},
    {"@div(7,-2)", "-3"},
    {"@div(-7,2)", "-3"},
    {"@div(1,0)", "", 25},
    {"@div(-2147483648,-1)", "-2147483648"},
    {"@mod(-7,2)", "-1"},
    {"@mod(7,-2)", "1"},
    {"@mod(5,0)", "", 25},
    {"@mod(-2147483648,-1)", "0"},
    {"@abs(-5)", "5"},
    {"@abs(+5)", "+5"},
    {"@abs(007)", "007"},
    {"@abs(-2147483648)", "2147483648"},
    {"@abs(1.5)", "", 25},
    {"@abs()", "", 25},
    {"@hex(255)", "00FF"},
    {"@hex(255,1)", "FF"},
    {"@hex(-1)", "FFFFFFFF"},
    {"@hex(0,0)", "0"},
    {"@hex(x)", "80000001", 0, false},
    {"@random(1)", "0"},
    {"@random(5,5)", "5"},
    {"@random(0)", "0"},
    {"@random(x)", "", 11},
    {"@random(x,5)", "", 11},
};
INSTANTIATE_TEST_SUITE_P(Integers, Functions, ::testing::ValuesIn(kIntegers));

// Numbers are written with at most 15 significant digits, which turns 0.1 + 0.2 into a plain 0.3.
// The exponent form begins at 1E15 and below 0.00001. Error 25 covers operands that are no numbers
// as well as arithmetic that overflows or divides by zero; 26 is for functions such as @fln and
// @fexp whose argument is a number they cannot handle. @fint and @frac split at zero, so -2.75 has
// the fraction -0.75, and a zero carries no sign.
const Case kFloats[] = {
    {"@fadd(0.1,0.2)", "0.3"},
    {"@fdiv(1,3)", "0.333333333333333"},
    {"@fmul(1E10,1E10)", "1E20"},
    {"@fmul(-1E10,1E10)", "-1E20"},
    {"@fdiv(1,100000)", "0.00001"},
    {"@fdiv(1,1000000)", "1E-6"},
    {"@fmul(999999999999999,1)", "999999999999999"},
    {"@fmul(1000000000000000,1)", "1E15"},
    {"@fsub(1,1)", "0"},
    {"@fmul(-1,0)", "0"},
    {"@fsub( 2.5 ,-1)", "3.5"},
    {"@fdiv(1,0)", "", 25},
    {"@fdiv(0,0)", "", 25},
    {"@fmul(1E300,1E300)", "", 25},
    {"@fadd(x,1)", "", 25},
    {"@fadd(,1)", "", 25},
    {"@fadd(1e400,1)", "", 25},
    {"@fln(0)", "", 26},
    {"@fln(-1)", "", 26},
    {"@fln(1)", "0"},
    {"@fexp(1)", "2.71828182845905"},
    {"@fexp(1000)", "", 26},
    {"@fexp(x)", "", 25},
    {"@fsqt(-1)", "", 26},
    {"@fsqt(2)", "1.4142135623731"},
    {"@fsin(0)", "0"},
    {"@fcos(0)", "1"},
    {"@fatn(1)", "0.785398163397448"},
    {"@fabs(-2.5)", "2.5"},
    {"@fint(-2.7)", "-2"},
    {"@frac(-2.75)", "-0.75"},
    {"@frac(3)", "0"},
    {"@fadd(\"1,5\",1)", "2,5", 0, true, "OPTION DECIMALSEP, \",\""},
    {"@fadd(1.5,1)", "", 25, true, "OPTION DECIMALSEP, \",\""},
    {"@format(3.14159,5.2)", "3.14"},
    {"@format(2,.0)", "2"},
    {"@format(-2.5,8.3)", "-2.500"},
    {"@format(x,5.2)", "", 25},
    {"@format(1,5.x)", "", 13},
    {"@format(1,-3)", "", 13},
    {"@format(1,9999.2)", "", 13},
    {"@format(\"1,25\",.1)", "1,2", 0, true, "OPTION DECIMALSEP, \",\""},
};
INSTANTIATE_TEST_SUITE_P(Floats, Functions, ::testing::ValuesIn(kFloats));

TEST(Functions, AddrIsTheAddressOfTheSlotsText) {
  // The name stands in quotes so that the function receives "%A" itself; unquoted, the variable's
  // value would take its place, which the string rows expect to fail with error 11.
  const Outcome o = RunExpression("%A = text", "@addr(\"%A\")");
  ASSERT_EQ(o.error, 0);
  EXPECT_FALSE(o.result.empty());
  // The address differs from run to run, so only its form can be checked: decimal digits with no
  // sign or prefix.
  for (const char ch : o.result) EXPECT_TRUE(ch >= '0' && ch <= '9') << o.result;
}

// Both runs seed the generator alike. If the numeric key of @encrypt drew from the script's
// generator or reseeded it, the second random number would change.
TEST(Functions, EncryptLeavesTheRandomSequenceAlone) {
  const Outcome plain = RunExpression("RANDOM 99", "@random(1000)@random(1000)");
  const Outcome mixed = RunExpression("RANDOM 99", "@random(1000)@encrypt(abc,5)@random(1000)");
  // The encrypted text is as long as "abc", so the mixed result has to be three characters longer.
  ASSERT_EQ(mixed.result.size(), plain.result.size() + 3);
  // Removes characters 3 to 5, the encrypted text, and joins the rest. This relies on the first
  // draw for this seed having three digits; with another seed the cut could fall in the wrong
  // place.
  EXPECT_EQ(mixed.result.substr(0, 3) + mixed.result.substr(6), plain.result);
}

TEST(Functions, RandomDrawsFromTheScriptGenerator) {
  Rng expected;
  expected.Seed(12345);
  // The two draws must be made in the order of the script, because each one advances the
  // generator.
  const std::uint32_t a = expected.Next(100);
  // With two arguments the draw covers the difference and the lower bound is added: 10 + Next(20 -
  // 10).
  const std::uint32_t b = 10 + expected.Next(10);
  const Outcome o = RunExpression("RANDOM 12345", "@random(100)/@random(10,20)");
  EXPECT_EQ(o.result, std::to_string(a) + "/" + std::to_string(b));
}

}  // namespace
}  // namespace taluma::test
