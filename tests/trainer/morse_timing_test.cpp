/*
 * Pins down how characters become keyed tone and silence, with lengths counted in samples. Plan
 * collects the stretches that ForEachStretch reports and Describe writes them as one string, so a
 * whole character is compared at once. The other tests check the rules behind those plans: dot
 * length from speed, gaps from spacing, the longest character, and the tables of codes, Koch
 * characters and spacing names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morse/MorseCode.h"

namespace {

using morse::Stretch;

std::vector<Stretch> Plan(unsigned char c, std::int32_t dot, std::int32_t spacing) {
  std::vector<Stretch> plan;
  morse::ForEachStretch(c, dot, spacing, [&](const Stretch& s) { plan.push_back(s); });
  return plan;
}

// Tone stretches as "T<n>", silences as "S<n>".
std::string Describe(const std::vector<Stretch>& plan) {
  std::string text;
  // A blank follows each stretch, the last one too, so expected plans must end with a blank.
  for (const Stretch& s : plan) text += (s.tone ? "T" : "S") + std::to_string(s.samples) + " ";
  return text;
}

struct PlanCase {
  unsigned char c;
  int wpm;
  int spacing;
  const char* plan;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print a failing case. Control
// characters show as ? so that a carriage return does not garble the line.
void PrintTo(const PlanCase& p, std::ostream* out) {
  *out << "'" << (p.c >= 32 ? static_cast<char>(p.c) : '?') << "' " << p.wpm << "wpm spacing " << p.spacing;
}

class KeyingPlan : public testing::TestWithParam<PlanCase> {};

TEST_P(KeyingPlan, MatchesTheTiming) {
  const PlanCase& p = GetParam();
  EXPECT_EQ(Describe(Plan(p.c, morse::DotSamplesForWpm(p.wpm), p.spacing)), p.plan);
}

// For K at 35 wpm a dot is 274 samples: dash, dot and dash each take a 274 gap, then spacing 1
// adds 1 + 2 = 3 dots, 822. The suite is registered as Characters/KeyingPlan, apart from the plain
// KeyingPlan tests below, which do not use this fixture.
INSTANTIATE_TEST_SUITE_P(
    Characters, KeyingPlan,
    testing::Values(PlanCase{'E', 25, 0, "T384 S384 S768 "},          // 1536 samples in all
                    PlanCase{'T', 60, 12, "T480 S160 S2240 "},
                    PlanCase{' ', 20, 0, "S960 "},                     // a gap, no tone
                    PlanCase{'e', 20, 0, "S960 "},                     // lower case has no code
                    PlanCase{'\r', 20, 3, "S2400 "},                   // neither have line ends
                    PlanCase{'[', 20, 0, "S960 "},                     // above 'Z'
                    PlanCase{'"', 20, 0, "S960 "},                     // an empty entry
                    PlanCase{'@', 60, 0, "T160 S160 T480 S160 T160 S160 T480 S160 S320 "},
                    PlanCase{'K', 35, 1, "T822 S274 T274 S274 T822 S274 S822 "}));

TEST(KeyingPlan, StarAndDollarAreBothSk) {
  EXPECT_EQ(morse::CodeFor('*'), "...-.-");
  EXPECT_EQ(Describe(Plan('*', 300, 2)), Describe(Plan('$', 300, 2)));
}

TEST(KeyingPlan, GapsBetweenCharactersAndWordsGrowWithSpacing) {
  // Between characters: the last element's gap plus (s + 2) dots; a single space adds (s + 2) more.
  for (int s = 0; s <= morse::kMaxSpacing; ++s) {
    // E is a single dot, so e[0] is its tone, e[1] the element gap and e[2] the spacing. At s = 0
    // the silence is 100 + 200 samples, and 500 with a blank.
    const auto e = Plan('E', 100, s);
    EXPECT_EQ(e[1].samples + e[2].samples, (3 + s) * 100) << s;
    EXPECT_EQ(e[1].samples + e[2].samples + morse::CharacterSamples(' ', 100, s), (5 + 2 * s) * 100) << s;
  }
}

TEST(DotSamples, IsTwelveHundredMillisecondsOverWpmRoundedDown) {
  // Speeds outside 10..60 (0 from a track bar that is gone) take the nearest end.
  const std::pair<int, int> cases[] = {{10, 960}, {20, 480}, {25, 384}, {35, 274}, {45, 213},
                                       {60, 160}, {0, 960},  {-5, 960}, {99, 160}};
  for (auto [wpm, samples] : cases) EXPECT_EQ(morse::DotSamplesForWpm(wpm), samples) << wpm;
}

TEST(CharacterSamples, LongestCharacterFitsTheSoundBuffer) {
  // 0 and , take 20 dots for elements and their gaps, plus 14 at spacing 12.
  EXPECT_EQ(morse::CharacterSamples('0', 960, 12), 34 * 960);
  EXPECT_EQ(morse::CharacterSamples(',', 960, 12), 34 * 960);
  EXPECT_EQ(morse::kMaxCharacterSamples, 32640);
  EXPECT_LE(2 * morse::kMaxCharacterSamples, 112000);
  // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would not
  // end.
  for (int c = 0; c < 256; ++c) {
    EXPECT_LE(morse::CharacterSamples(static_cast<unsigned char>(c), 960, 12), morse::kMaxCharacterSamples);
  }
}

TEST(MorseCodeTable, HoldsOnlyDotsAndDashesAndTheNineEmptyEntries) {
  std::string empty;
  for (std::size_t i = 0; i < morse::MorseCodeTable.size(); ++i) {
    const std::string_view code = morse::MorseCodeTable[i];
    EXPECT_EQ(code.find_first_not_of(".-"), std::string_view::npos) << i;
    // The table starts at the blank, so entry i belongs to the character i + 32. Empty entries
    // pass the check above, as they hold no wrong character.
    if (code.empty()) empty += static_cast<char>(i + 32);
  }
  EXPECT_EQ(empty, " \"'():;<>");
  EXPECT_EQ(morse::CodeFor('A'), ".-");
  EXPECT_EQ(morse::CodeFor('Z'), "--..");
  EXPECT_EQ(morse::CodeFor('a'), "");
  EXPECT_EQ(morse::CodeFor(200), "");
}

TEST(KochOrder, HasFortyDistinctCodedCharacters) {
  ASSERT_EQ(morse::KochOrder.size(), 40u);
  for (std::size_t i = 0; i < morse::KochOrder.size(); ++i) {
    const char c = morse::KochOrder[i];
    EXPECT_FALSE(morse::CodeFor(static_cast<unsigned char>(c)).empty()) << c;
    // find returns the first place of a character, so a repeated one would give an index below i.
    EXPECT_EQ(morse::KochOrder.find(c), i) << c;
  }
}

TEST(SpacingName, NamesEachRange) {
  const char* names[13] = {"Normal spacing",    "Increased spacing", "Increased spacing", "Increased spacing",
                           "Long spacing",      "Long spacing",      "Long spacing",      "Long spacing",
                           "Very long spacing", "Very long spacing", "Very long spacing", "Very long spacing",
                           "Very long spacing"};
  for (int s = 0; s <= 12; ++s) EXPECT_EQ(morse::SpacingName(s), names[s]) << s;
}

}  // namespace
