/*
 * Checks how typed copy is aligned with the sent text and scored. Fixed cases go through Check,
 * and Marks turns the resulting columns into a string that can be compared. Randomly damaged texts
 * take the same path, but there FullTable works out the lowest cost and the number right
 * independently, and CostOf prices the returned columns. The other tests cover texts too unlike to
 * align and the layout of the report. FullTable and CostOf hold the same prices, 2 for a character
 * and 1 for a break, so a change to the scoring has to reach both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "score/CopyCheck.h"

namespace {

using score::CheckCopy;
using score::CopyCheck;
using score::Mark;

// One letter per column: . right, x wrong, - missed, + extra, _ break, b break missed, B break extra.
std::string Marks(const CopyCheck& check) {
  std::string out;
  for (const score::Column& c : check.columns) {
    switch (c.mark) {
      case Mark::kRight: out += '.'; break;
      case Mark::kWrong: out += 'x'; break;
      case Mark::kMissed: out += '-'; break;
      case Mark::kExtra: out += '+'; break;
      case Mark::kBreak: out += '_'; break;
      case Mark::kBreakMissed: out += 'b'; break;
      case Mark::kBreakExtra: out += 'B'; break;
    }
  }
  return out;
}

// Uses EXPECT because ASSERT works only in functions that return void. After a failed check the
// caller therefore still goes on with whatever alignment came back.
CopyCheck Check(std::string_view sent, std::string_view typed) {
  const score::CheckResult result = CheckCopy(sent, typed);
  EXPECT_TRUE(result.ok) << result.error;
  return result.check;
}

TEST(CopyCheck, AlignsTheUsualMistakes) {
  struct Case {
    const char* what;
    std::string sent, typed;
    std::int64_t right, sentCount;
    const char* marks;  // nullptr: any alignment with these counts
  };
  const Case cases[] = {
      {"the same, in lower case", "WBM HAT", "wbm hat", 6, 6, "..._..."},
      {"a dropped character", "ABCDEF", "ABDEF", 5, 6, "..-..."},
      {"an extra character", "ABC", "ABXC", 3, 3, "..+."},
      {"a wrong character", "ABC DEF", "ABC DXF", 5, 6, "..._.x."},
      {"a swapped pair costs one", "ABCD", "ABDC", 3, 4, nullptr},
      {"a missed group break", "ABC DEF", "ABCDEF", 6, 6, "...b..."},
      {"an extra break", "ABCDEF", "ABC DEF", 6, 6, "...B..."},
      {"a whole group missed", "AB CD EF", "AB EF", 4, 6, nullptr},
      {"nothing typed", "AB CD", "", 0, 4, "--b--"},
      {"nothing sent", "", "ABC", 0, 0, "+++"},
      {"typed far longer than the test", "AB", "XXXXXXXX AB XXXXXXXXXXXX", 2, 2, nullptr},
      {"line ends and codeless characters are gaps", "CQ \"DE\"\r\nK\r\n", "cq de\nk", 5, 5, ".._.._."},
      {"a saved lower-case test", "cq de", "CQ DE", 4, 4, ".._.."},
      {"a typed character without a code is wrong", "A,B", "A;B", 2, 3, ".x."},
      {"runs of blanks are one break", "AB   CD", " ab\t\tcd  ", 4, 4, ".._.."},
  };
  for (const Case& c : cases) {
    const CopyCheck check = Check(c.sent, c.typed);
    EXPECT_EQ(check.right, c.right) << c.what;
    EXPECT_EQ(check.sent, c.sentCount) << c.what;
    // Ties have no single expected string. "AB CD EF" typed as "AB EF" can lose the break before
    // CD or the one after it: ".._--b.." and "..b--_.." both cost 5 with 4 right.
    if (c.marks) {
      EXPECT_EQ(Marks(check), c.marks) << c.what;
    }
  }
  // Two wrong columns would cost 4, just like one missed and one extra, but would leave only 2
  // right instead of 3. This pins the tie-break: at equal cost, more right wins.
  const CopyCheck swapped = Check("ABCD", "ABDC");
  EXPECT_EQ(swapped.missed, 1);
  EXPECT_EQ(swapped.extra, 1);
  EXPECT_EQ(swapped.wrong, 0);
}

TEST(CopyCheck, TalliesWhatWasTypedInstead) {
  // The four sent Ms come out as right, typed as N, right, and missed. A missed character is
  // tallied under the key '\0', so it stays apart from the characters that were really typed.
  const CopyCheck check = Check("MMM HM", "MNM H");
  EXPECT_EQ(check.tallies.at('M').sent, 4);
  EXPECT_EQ(check.tallies.at('M').right, 2);
  EXPECT_EQ(check.tallies.at('M').typedInstead.at('N'), 1);
  EXPECT_EQ(check.tallies.at('M').typedInstead.at('\0'), 1);  // the last M, not typed
  EXPECT_EQ(check.tallies.at('H').right, 1);
}

TEST(CopyCheck, PercentRoundsHalfUp) {
  const struct {
    std::int64_t right, sent;
    int percent;
  } cases[] = {{0, 0, 0}, {1, 3, 33}, {2, 3, 67}, {1, 8, 13}, {179, 200, 90}, {5, 5, 100}};
  // The halves are the telling cases: 1 of 8 is 12.5 and gives 13, 179 of 200 is 89.5 and gives
  // 90. With nothing sent the result is 0, not a division by zero.
  for (const auto& c : cases) {
    CopyCheck check;
    check.right = c.right;
    check.sent = c.sent;
    EXPECT_EQ(check.Percent(), c.percent) << c.right << "/" << c.sent;
  }
}

// The cost and the number right of the best alignment, from the whole table: the reference the banded
// alignment must agree with.
std::pair<std::int64_t, std::int64_t> FullTable(const std::string& s, const std::string& t) {
  const std::size_t n = s.size(), m = t.size();
  // Packs two aims into one number, cost * scale - right. As right is at most n, a scale of n + 1
  // keeps any gain in right smaller than one unit of cost, so cost decides first and right only
  // breaks ties.
  const std::int64_t scale = static_cast<std::int64_t>(n) + 1, inf = INT64_MAX / 4;
  std::vector<std::vector<std::int64_t>> v(n + 1, std::vector<std::int64_t>(m + 1, inf));
  auto cost = [](char c) { return c == ' ' ? 1 : 2; };
  v[0][0] = 0;
  for (std::size_t i = 0; i <= n; ++i) {
    for (std::size_t j = 0; j <= m; ++j) {
      std::int64_t& best = v[i][j];
      if (i > 0) best = std::min(best, v[i - 1][j] + cost(s[i - 1]) * scale);
      if (j > 0) best = std::min(best, v[i][j - 1] + cost(t[j - 1]) * scale);
      // A blank may pair only with a blank and a character only with a character; otherwise one
      // side is missed or extra. Paired blanks are free but do not count as right, which is why
      // their step is 0 and not -1.
      if (i > 0 && j > 0 && (s[i - 1] == ' ') == (t[j - 1] == ' ')) {
        const std::int64_t step = s[i - 1] == ' ' ? 0 : s[i - 1] == t[j - 1] ? -1 : 2 * scale;
        best = std::min(best, v[i - 1][j - 1] + step);
      }
    }
  }
  const std::int64_t value = v[n][m];
  // Rounding up recovers the cost, and the distance up to it is the number right. For "ABCD"
  // against "ABDC" the scale is 5 and the value 4 * 5 - 3 = 17, so c = (17 + 4) / 5 = 4 and right
  // = 20 - 17 = 3.
  const std::int64_t c = (value + scale - 1) / scale;
  return {c, c * scale - value};
}

std::int64_t CostOf(const CopyCheck& check) {
  std::int64_t cost = 0;
  for (const score::Column& c : check.columns) {
    if (c.mark == Mark::kWrong || c.mark == Mark::kMissed || c.mark == Mark::kExtra) cost += 2;
    if (c.mark == Mark::kBreakMissed || c.mark == Mark::kBreakExtra) cost += 1;
  }
  return cost;
}

// Copies of every kind of damage, from a few errors to none right, short and long enough to make the
// band widen several times: the band must always find what the whole table finds.
TEST(CopyCheck, TheBandAgreesWithTheWholeTable) {
  // The fixed seed makes a failing round come back on the next run.
  std::mt19937 random(7);
  auto pick = [&](const char* from) { return from[random() % std::char_traits<char>::length(from)]; };
  for (int round = 0; round < 300; ++round) {
    std::string sent;
    const std::size_t length = 1 + random() % (round < 250 ? 60 : 400);
    for (std::size_t k = 0; k < length; ++k) sent += random() % 5 == 0 ? ' ' : pick("ABCDEMNT");
    std::string typed;
    // Drawn once per round, so damage ranges from 0, where each character is kept, to 100, where
    // each one goes through the switch below.
    const auto errorsIn100 = random() % 101;
    for (const char c : sent) {
      if (random() % 100 >= errorsIn100) {
        typed += c;
        continue;
      }
      switch (random() % 4) {
        case 0: break;                                      // dropped
        case 1: typed += pick("ABCDEMNT "); break;          // replaced
        case 2: typed += c; typed += pick("ABCDEMNT "); break;  // extra
        default: typed += std::string(random() % 40, pick("MN ")); break;  // a burst
      }
    }
    // FullTable prices each blank it is given, so it needs the token form; the raw texts can hold
    // runs of blanks, which CheckCopy counts as one break.
    const std::string s = score::SentTokens(sent), t = score::TypedTokens(typed);
    const CopyCheck check = Check(sent, typed);
    const auto [cost, right] = FullTable(s, t);
    // Compares cost and number right rather than columns, since different alignments can be
    // equally good.
    ASSERT_EQ(CostOf(check), cost) << "sent \"" << sent << "\" typed \"" << typed << "\"";
    ASSERT_EQ(check.right, right) << "sent \"" << sent << "\" typed \"" << typed << "\"";
  }
}

TEST(CopyCheck, TextsTooFarApartGetAnErrorNotAHugeTable) {
  std::mt19937 random(3);
  std::string sent, typed;
  // Letters against digits can never match, and there is no break to line up on. A whole table
  // would need 12001 x 12001 cells, about 144 million.
  for (int k = 0; k < 12000; ++k) {
    sent += static_cast<char>('A' + random() % 26);
    typed += static_cast<char>('0' + random() % 10);
  }
  // Calls CheckCopy directly because Check would report the expected error as a failure.
  const score::CheckResult result = CheckCopy(sent, typed);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("too far from the sent text"), std::string::npos) << result.error;
}

TEST(CopyCheck, FormatShowsBothRowsTheMarksTheErrorsAndTheScoreLast) {
  // The extra X is listed as an error but does not enter the score, which is 7 of the 9 sent
  // characters. M counts as missed once in three although N was typed for it, and T comes first
  // with one in one.
  const CopyCheck check = Check("WBM HAT MMJ", "wbn ha mmjx");
  EXPECT_EQ(score::FormatCheck(check),
            "Sent:  WBM HAT MMJ_\n"
            "Typed: WBN HA_ MMJX\n"
            "         x   -    +\n"
            "\n"
            "Errors (3): group 1 M typed as N; group 2 T missed; group 3 X extra.\n"
            "Most often missed: T (1 of 1), M (1 of 3)\n"
            "7 of 9 characters right (78%)\n");
  // Without errors, both the row of marks and the line of most often missed characters are left
  // out.
  EXPECT_EQ(score::FormatCheck(Check("AB", "ab")), "Sent:  AB\nTyped: AB\n\nNo errors.\n2 of 2 characters right (100%)\n");
}

TEST(CopyCheck, LongAlignmentsWrapBetweenGroups) {
  std::string sent;
  for (int g = 0; g < 30; ++g) sent += std::string(static_cast<std::size_t>(1 + g % 5), static_cast<char>('A' + g % 26)) + " ";
  const std::string text = score::FormatCheck(Check(sent, sent), 20, "\n");
  std::size_t from = 0;
  int rows = 0;
  while (from < text.size()) {
    // Relies on the text ending in a line end: without one, end + 1 would wrap round to 0 and the
    // walk would start again.
    const std::size_t end = text.find('\n', from);
    const std::string line = text.substr(from, end - from);
    from = end + 1;
    if (line.rfind("Sent:  ", 0) != 0) continue;
    ++rows;
    // 7 is the length of the "Sent:  " label, which the width of 20 does not include.
    EXPECT_LE(line.size(), 7u + 20u) << line;
    // Cut after a group: the next block starts a new group.
    const std::size_t next = text.find("Sent:  ", from);
    // Neighbouring groups are of different letters: a block that starts with the letter the last
    // one ended with has split a group.
    if (next != std::string::npos) {
      // from is just past the line end, so from - 2 is the last character of this row, and next +
      // 7 is the first one after the label of the next.
      EXPECT_NE(text[next + 7], text[from - 2]) << line;
    }
  }
  EXPECT_GT(rows, 3);
}

}  // namespace
