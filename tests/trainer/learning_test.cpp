/*
 * Checks what the trainer derives from finished sessions: the next Koch level, the weights of weak
 * characters, the pace of recognition practice, statistics and chart positions. MissedSession
 * builds most of the input by passing a made-up copy through CheckCopy into a SessionRow.
 * WeakCharacterWeights turns such rows into weights, and the text generators draw through them.
 * The generators share one random state, so SeedRandom has to come before each run whose text is
 * compared with another.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "morse/MorseCode.h"
#include "practice/PracticeText.h"
#include "practice/Random.h"
#include "progress/ChartLayout.h"
#include "progress/Learning.h"

namespace {

using progress::SessionRow;

SessionRow KochSession(int level, std::int64_t sent, std::int64_t right) {
  SessionRow row;
  row.type = "koch";
  row.kochLevel = level;
  row.sent = sent;
  row.right = right;
  return row;
}

// The decision rests on the exact counts, not on the rounded percentage: 899 of 1000 is reported
// as 90% yet does not raise the level. At least 100 characters are needed too, so 99 of 99 is not
// enough.
TEST(AdaptiveKoch, MovesOnAtNinetyPerCentOfEnoughCharactersAtTheCurrentLevel) {
  const struct {
    SessionRow session;
    int current;
    bool raise;
    const char* says;  // part of the reason; "" for no reason at all
  } cases[] = {
      {KochSession(5, 100, 90), 5, true, "90% of 100 characters at Koch level 5, so the next test adds T, the 6th"},
      {KochSession(5, 1000, 899), 5, false, "90% at Koch level 5; 90% adds T"},  // 89.9 % shows as 90
      {KochSession(5, 99, 99), 5, false, "99 characters are too few"},
      {KochSession(4, 500, 500), 5, false, ""},  // the level has moved since
      {KochSession(40, 500, 500), 40, false, "every Koch character is in"},
      {[] { SessionRow r = KochSession(5, 500, 500); r.type = "letters"; return r; }(), 5, false, ""},
  };
  for (const auto& c : cases) {
    const progress::KochStep step = progress::NextKochLevel(c.session, c.current);
    EXPECT_EQ(step.raise, c.raise) << step.reason;
    EXPECT_EQ(step.newLevel, c.raise ? c.current + 1 : c.current);
    // An empty string is found in any text, so "no reason" needs its own comparison.
    if (*c.says) EXPECT_NE(step.reason.find(c.says), std::string::npos) << step.reason;
    else EXPECT_EQ(step.reason, "");
  }
}

// A session in which `weak` was always missed and the rest of the pool was always right.
SessionRow MissedSession(const std::string& pool, char weak) {
  std::string sent, typed;
  for (int k = 0; k < 40; ++k) {
    sent += pool + " ";
    // Typing '?' in place of the weak character keeps the groups the same length, so the others
    // still line up and only the weak one is wrong.
    for (const char c : pool) typed += c == weak ? '?' : c;
    typed += ' ';
  }
  SessionRow row;
  row.AddCheck(score::CheckCopy(sent, typed).check);
  return row;
}

TEST(WeakCharacters, WeightsFollowErrorsAndSlowAnswersAndLeaveNoneOut) {
  std::vector<SessionRow> rows{MissedSession("WBMHA", 'M')};
  practice::CharacterWeights w = progress::WeakCharacterWeights(rows);
  EXPECT_GE(w['M'], 450u);
  EXPECT_LE(w['W'], 105u);
  EXPECT_EQ(w['K'], 200u);  // never sent: counted a quarter wrong
  EXPECT_TRUE(std::all_of(morse::KochOrder.begin(), morse::KochOrder.end(),
                          [&](char c) { return w[static_cast<unsigned char>(c)] >= 100 && w[static_cast<unsigned char>(c)] <= 600; }));

  // Slow answers count too, beside a usual speed set by the others.
  SessionRow timed;
  // H takes three times as long as the others. H and W have the same error record, so the
  // difference of 100 asserted below comes from the response times alone.
  for (const char c : std::string("WBMHA"))
    for (int k = 0; k < 4; ++k) timed.AddResponse(c, c == 'H' ? 1500 : 500);
  rows.push_back(timed);
  w = progress::WeakCharacterWeights(rows);
  EXPECT_EQ(w['H'], w['W'] + 100);
}

// The weighting goes through the generators' own draw: equal weights give the very text no weights
// give, and a heavy character comes clearly more often without any being left out.
TEST(WeakCharacters, GeneratorsDrawThroughTheWeights) {
  practice::CharacterWeights equal{};
  equal.fill(7);
  for (int type = 0; type < 3; ++type) {
    std::string plain, weighted;
    practice::SeedRandom(42);
    if (type == 0) practice::AppendKochGroups(plain, 200, 5);
    if (type == 1) practice::AppendLetterGroups(plain, 200);
    if (type == 2) practice::AppendNumberGroups(plain, 200);
    // Going back to the same seed lets the two texts be compared character by character. They
    // match only if the weighted draw uses up random numbers exactly as the plain one does.
    practice::SeedRandom(42);
    if (type == 0) practice::AppendKochGroups(weighted, 200, 5, &equal);
    if (type == 1) practice::AppendLetterGroups(weighted, 200, &equal);
    if (type == 2) practice::AppendNumberGroups(weighted, 200, &equal);
    EXPECT_EQ(plain, weighted) << type;
  }

  const practice::CharacterWeights w = progress::WeakCharacterWeights({MissedSession("WBMHA", 'M')});
  std::string text;
  practice::AppendKochGroups(text, 4000, 5, &w);
  std::map<char, int> counts;
  for (const char c : text) ++counts[c];
  // Blanks between groups are taken out, so the shares below are of characters only.
  const double total = static_cast<double>(text.size() - static_cast<std::size_t>(counts[' ']));
  // Weights of about 100, 100, 497, 100, 100: M near 55 % where it would be 20 %.
  EXPECT_GT(counts['M'] / total, 0.45);
  // Each of these expects about 100 / 897, or 11%, so 5% leaves ample room for chance.
  for (const char c : std::string("WBHA")) EXPECT_GT(counts[c] / total, 0.05) << c;

  std::string digits;
  practice::CharacterWeights heavy7{};
  // 7 has 900 of a total weight of 909, about 99%, and each other digit 1 in 909. It takes a text
  // as long as 2000 groups for each of them to turn up.
  heavy7['7'] = 900;  // the others 0, which count as 1
  practice::SeedRandom(9);
  practice::AppendNumberGroups(digits, 2000, &heavy7);
  EXPECT_GT(std::count(digits.begin(), digits.end(), '7'), 8000);
  for (char d = '0'; d <= '9'; ++d) EXPECT_GT(std::count(digits.begin(), digits.end(), d), 0) << d;
}

TEST(RecognitionPacer, QuickRightStreaksSpeedUpAndMistakesSlowDownToTheStart) {
  progress::RecognitionPacer pacer(20);
  // Answer returns true only when the speed changes. The fifth quick right answer in a row does
  // that and adds 2 wpm.
  for (int k = 0; k < 4; ++k) EXPECT_FALSE(pacer.Answer(true, 800, 1));
  EXPECT_TRUE(pacer.Answer(true, 800, 1));
  EXPECT_EQ(pacer.Wpm(), 22);
  // A slow answer breaks the streak; so does a wrong one, which also slows down.
  for (int k = 0; k < 4; ++k) pacer.Answer(true, 900, 1);
  // Had this counted as quick, it would have been the fifth in a row and raised the speed to 24.
  pacer.Answer(true, 1500, 1);
  EXPECT_EQ(pacer.Wpm(), 22);
  EXPECT_TRUE(pacer.Answer(false, 300, 1));
  EXPECT_EQ(pacer.Wpm(), 20);
  // Already at the starting speed, so a mistake changes nothing and the result is false.
  EXPECT_FALSE(pacer.Answer(false, 300, 1));
  EXPECT_EQ(pacer.Wpm(), 20);
  // Groups get a second per character; the speed stops at 60.
  progress::RecognitionPacer fast(59);
  // 2900 ms is quick for three characters, which get 3000. The step of 2 would lead from 59 to 61,
  // so the limit cuts it to 60.
  for (int k = 0; k < 5; ++k) fast.Answer(true, 2900, 3);
  EXPECT_EQ(fast.Wpm(), 60);
}

TEST(EffectiveSpeed, IsTheSpeedOfParisAndItsGapAsSent) {
  // At 25 wpm a dot is 384 samples of 8000 a second, and PARIS with its gap takes 48 dots: 480000
  // / 18432 = 26.04, so 26. Spacing adds its dots after each of the six characters, blank
  // included: at 20 wpm with spacing 4 that makes 72 dots of 480 samples, and 480000 / 34560 =
  // 13.9 gives 14.
  const struct {
    int wpm, spacing, effective;
  } cases[] = {{25, 0, 26}, {20, 0, 21}, {20, 4, 14}, {60, 12, 25}, {10, 0, 10}};
  for (const auto& c : cases) {
    morse::Keyer keyer;
    keyer.SetWpm(c.wpm);
    keyer.SetSpacing(c.spacing);
    EXPECT_EQ(progress::EffectiveWpm(keyer), c.effective) << c.wpm << " wpm, spacing " << c.spacing;
  }
}

TEST(Statistics, SummariesAndTextGiveTheSameFigures) {
  std::vector<SessionRow> rows;
  for (int k = 0; k < 3; ++k) {
    SessionRow row = MissedSession("WB", 'B');
    row.date = "2024-05-0" + std::to_string(k + 1) + " 10:00:00";
    row.type = "koch";
    row.wpm = 25;
    row.effectiveWpm = 26;
    row.kochLevel = 2;
    rows.push_back(row);
  }
  // Only the newest session gets a time, so the mean is this single answer, and B shows no time in
  // the text.
  rows.back().AddResponse('W', 640);
  // The 2 limits the summary to the newest two sessions, hence 80 Ws here, 40 from each, while the
  // text further down covers the three sessions and says 120.
  const auto chars = progress::SummariseCharacters(rows, 2);
  ASSERT_EQ(chars.size(), 2u);
  EXPECT_EQ(chars[0].c, 'W');
  EXPECT_EQ(chars[0].sent, 80);
  EXPECT_EQ(chars[0].meanResponseMs, 640);
  EXPECT_EQ(chars[1].ErrorPercent(), 100);
  EXPECT_EQ(progress::SessionPercents(rows), (std::vector<int>{50, 50, 50}));
  const std::string text = progress::StatisticsText(rows, "\n");
  EXPECT_NE(text.find("2024-05-03 10:00:00  koch  25 wpm (26 effective)  level 2  40 of 80 right (50%)\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("W: 0 of 120 wrong (0%), 640 ms on average over 1 answer\n"), std::string::npos) << text;
  EXPECT_NE(text.find("B: 120 of 120 wrong (100%)\n"), std::string::npos) << text;
  EXPECT_EQ(progress::StatisticsText({}, "\n"), "No session has been checked yet.\n");
}

TEST(ChartLayout, MarksSitWhereTheirFiguresSay) {
  const progress::Box area{0, 0, 250, 118};  // plot 40..240 x 8..100
  const auto chart = progress::LayAccuracyChart({0, 100, 50}, area);
  ASSERT_EQ(chart.points.size(), 3u);
  EXPECT_EQ(chart.points[0].x, chart.plot.left);
  EXPECT_EQ(chart.points[0].y, chart.plot.bottom);
  EXPECT_EQ(chart.points[1].y, chart.plot.top);
  EXPECT_EQ(chart.points[2].x, chart.plot.right);
  EXPECT_EQ(chart.points[2].y, (chart.plot.top + chart.plot.bottom) / 2);
  // The plot is 92 high, so 90% is 82.8, rounded to 83, and the target line lies at 100 - 83 = 17.
  EXPECT_EQ(chart.targetY, chart.plot.bottom - (chart.plot.Height() * 90 + 50) / 100);
  // Only the newest sessions that fit.
  std::vector<int> many(150, 80);
  // Only the newest session is poor. As y grows downwards, its 10% must give a larger y than the
  // 80% of the oldest one shown.
  many.back() = 10;
  const auto recent = progress::LayAccuracyChart(many, area, 100);
  EXPECT_EQ(recent.firstSession, 50u);
  EXPECT_EQ(recent.points.size(), 100u);
  EXPECT_GT(recent.points.back().y, recent.points.front().y);

  // M has no response time, marked by -1. Its response bar must then have no width, while its
  // error bar still fills the plot, as 4 of 4 were wrong.
  progress::CharSummary w{'W', 10, 10, 0, 700}, b{'B', 10, 5, 0, 1400}, m{'M', 4, 0, 0, -1};
  const auto bars = progress::LayCharacterChart({w, b, m}, area);
  ASSERT_EQ(bars.bars.size(), 3u);
  EXPECT_EQ(bars.bars[0].error.Height(), 0);
  EXPECT_EQ(bars.bars[1].error.Height(), bars.plot.Height() / 2);
  EXPECT_EQ(bars.bars[2].error.top, bars.plot.top);
  EXPECT_EQ(bars.scaleMs, 1500);  // the slowest, rounded up to a half second
  // The division drops the fraction: 92 * 1400 / 1500 gives 85, and 700 ms gives 42.
  EXPECT_EQ(bars.bars[1].response.Height(), bars.plot.Height() * 1400 / 1500);
  EXPECT_EQ(bars.bars[0].response.Height(), bars.plot.Height() * 700 / 1500);
  progress::CharSummary quick{'W', 1, 1, 1, 200};
  // 200 ms alone would round up to a scale of 500; the scale does not go below 1000, so the bar
  // stays short.
  EXPECT_EQ(progress::LayCharacterChart({quick}, area).scaleMs, 1000);  // quick answers look quick
  EXPECT_EQ(bars.bars[2].response.Width(), 0);
  for (const auto& bar : bars.bars) {
    EXPECT_GE(bar.error.left, bars.plot.left);
    EXPECT_LE(bar.response.right, bars.plot.right);
  }
}

}  // namespace
