/*
 * Checks the material the trainer can send besides plain groups: callsigns, common words,
 * prosigns, accented text, and the swap of letter groups for other material. Most tests fill a
 * PracticeSettings, pass it to GeneratePracticeText with a PracticeTest, and then read the
 * returned message, TestText or BaseName. Random material is judged by its form and its source
 * table, since the exact text depends on the draws. File material is written through a TempDir and
 * compared byte for byte.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "TempDir.h"
#include "engine/ExtraSettings.h"
#include "practice/CommonWords.h"
#include "practice/PracticeText.h"
#include "practice/Random.h"
#include "practice/RandomQso.h"

namespace {

// Splits at single blanks and expects one after the last word too: "A B " gives A and B and leaves
// start at 4, the size of the text. Anything after the last blank is dropped and reported, and two
// blanks running give an empty word. It uses EXPECT because ASSERT cannot be used in a function
// that returns a value.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  for (std::size_t blank = text.find(' '); blank != std::string::npos; blank = text.find(' ', start)) {
    words.push_back(text.substr(start, blank - start));
    start = blank + 1;
  }
  EXPECT_EQ(start, text.size()) << "text does not end with a blank";
  return words;
}

bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A prefix of the table, its area digit, 1 to 3 letters, perhaps a designator.
bool LooksLikeACallsign(const std::string& call, std::string* shape) {
  const std::size_t slash = call.find('/');
  const std::string body = call.substr(0, slash);
  // Walks back over the trailing letters to the area digit, so digits inside the prefix do no
  // harm. G4ABC/P has the body G4ABC, stops at digit = 2, counts 3 letters and gets the shape
  // "3/".
  std::size_t digit = body.size();
  while (digit > 0 && IsLetter(body[digit - 1])) --digit;
  // A body of letters alone, or one with no digit before its suffix, is refused before shape is
  // set.
  if (digit == 0 || !IsDigit(body[digit - 1])) return false;
  const std::size_t letters = body.size() - digit;
  *shape = std::to_string(letters);
  if (slash != std::string::npos) {
    const std::string designator = call.substr(slash);
    static const std::set<std::string> kDesignators = {"/P", "/M", "/QRP", "/MM"};
    // Besides the named designators, a slash with a single digit passes, such as /7.
    if (!kDesignators.count(designator) && !(designator.size() == 2 && IsDigit(designator[1]))) return false;
    *shape += "/";
  }
  return letters >= 1 && letters <= 3;
}

TEST(Callsigns, AreRealisticAndVaried) {
  practice::SeedRandom(3);
  std::set<std::string> prefixes;
  // The set folds table rows that share a prefix into one entry.
  for (const std::string_view row : practice::Prefixes) prefixes.insert(practice::ParsePrefixRow(row).prefix);
  practice::PracticeTest test;
  practice::PracticeSettings settings;
  settings.type = practice::kCallsignType;
  settings.wpm = 30;
  EXPECT_EQ(practice::GeneratePracticeText(test, settings), "");
  EXPECT_EQ(test.BaseName, "Calls_30wpm");
  const auto calls = Words(test.TestText);
  EXPECT_EQ(calls.size(), static_cast<std::size_t>(practice::GroupCount(30, 0)));
  std::set<std::string> shapes;
  // Far more draws than one test text holds, so that the rarer shapes turn up for the check at the
  // end.
  for (int i = 0; i < 2000; ++i) {
    const std::string call = practice::MakePracticeCallsign();
    std::string shape;
    // Stops at the first bad call, because its shape may be empty or half built and would spoil
    // the set.
    ASSERT_TRUE(LooksLikeACallsign(call, &shape)) << call;
    shapes.insert(shape);
    // Its start is a prefix of the table, K, N and W ones perhaps with a second letter.
    const bool known = std::any_of(prefixes.begin(), prefixes.end(), [&](const std::string& p) {
      // The second form allows for the inserted letter: for W1 and WA1ABC the W matches and the
      // rest from index 2, "1ABC", begins with "1". The size check comes first because substr(2)
      // throws on a call of one character.
      return call.rfind(p, 0) == 0 || (p.find_first_of("KNW") == 0 && call.size() > p.size() &&
                                       call[0] == p[0] && call.substr(2).rfind(p.substr(1), 0) == 0);
    });
    EXPECT_TRUE(known) << call;
  }
  // Suffixes of one, two and three letters, with and without a designator.
  EXPECT_EQ(shapes, (std::set<std::string>{"1", "2", "3", "1/", "2/", "3/"}));
}

TEST(CommonWords, ComeFromTheListAndNeverTwiceRunning) {
  practice::SeedRandom(9);
  const std::set<std::string_view> list(practice::CommonWords.begin(), practice::CommonWords.end());
  EXPECT_EQ(list.size(), practice::CommonWords.size());  // no word twice in the list
  EXPECT_GE(list.size(), 300u);
  for (std::string_view w : list) EXPECT_TRUE(std::all_of(w.begin(), w.end(), IsLetter)) << w;
  practice::PracticeTest test;
  practice::PracticeSettings settings;
  settings.type = practice::kWordType;
  settings.wpm = 20;
  practice::GeneratePracticeText(test, settings);
  EXPECT_EQ(test.BaseName, "Words_20wpm");
  const auto words = Words(test.TestText);
  // Four words for each wpm at normal spacing: 4 * 20 = 80.
  EXPECT_EQ(words.size(), 80u);
  for (std::size_t i = 0; i < words.size(); ++i) {
    EXPECT_TRUE(list.count(words[i])) << words[i];
    if (i > 0) {
      EXPECT_NE(words[i], words[i - 1]);
    }
  }
}

TEST(GroupCount, FarnsworthCountsTheEffectiveSpeed) {
  practice::PracticeTest test;
  practice::PracticeSettings settings;
  settings.type = practice::kLetterType;
  settings.wpm = 25;
  settings.keying.farnsworth = true;
  settings.keying.effectiveWpm = 5;
  practice::GeneratePracticeText(test, settings);
  // Five letters and a blank make 6 characters, and 5 wpm gives 4 * 5 = 20 groups. Counting by the
  // character speed of 25 would give 100 groups.
  EXPECT_EQ(test.TestText.size(), 6u * 20);
  EXPECT_EQ(test.BaseName, "Letters_25wpm");  // named after the character speed
}

TEST(Prosigns, RunTogetherWhenAsked) {
  // Several names share one character: SN and VE both become %, KA and CT both become &.
  const std::pair<std::string, std::string> cases[] = {
      {"CQ <AR> <SK> <BT> <KN>", "CQ + * = #"},
      {"<AS><SN><VE><KA><CT>", "!%%&&"},
      {"<XY> <AR <AR>> <", "<XY> <AR +> <"},  // only the known ones, whole
  };
  for (const auto& [in, out] : cases) {
    // ReplaceProsigns changes its argument in place, so it gets a copy and the case stays intact
    // for the failure message.
    std::string text = in;
    practice::ReplaceProsigns(text);
    EXPECT_EQ(text, out) << in;
  }
  TempDir dir;
  practice::PracticeTest test;
  practice::PracticeSettings settings;
  settings.type = practice::kFileType;
  settings.textFileName = dir.Write("p.txt", "cq de g4abc <ar> <kn>\n");
  practice::GeneratePracticeText(test, settings);
  EXPECT_EQ(test.TestText, "CQ DE G4ABC <AR> <KN>\r\n");  // off by default
  // Same file, one flag changed: the lower-case markers in it are still recognised, and the new
  // text replaces the old one.
  settings.prosigns = true;
  practice::GeneratePracticeText(test, settings);
  EXPECT_EQ(test.TestText, "CQ DE G4ABC + #\r\n");
}

TEST(Accents, FilesInUtf8OrLatin1GiveLatin1Capitals) {
  struct Case {
    const char* content;
    const char* text;
  };
  // Some literals are split because a hex escape swallows every hex digit after it, and b, B, e
  // and E are such digits. The bytes E7 and E9 in the third case are not followed by UTF-8
  // continuation bytes, so that file can only be Latin-1. In the last case the three bytes of one
  // character become a single 7F, and DF stays because its capital is not in Latin-1.
  const Case cases[] = {
      {"\xC3\xA4rger \xC3\x9C" "ber", "\xC4RGER \xDC" "BER\r\n"},      // UTF-8
      {"\xEF\xBB\xBF" "se\xC3\xB1or", "SE\xD1OR\r\n"},                 // with a byte-order mark
      {"gar\xE7on \xE9t\xE9", "GAR\xC7ON \xC9T\xC9\r\n"},              // Latin-1 already
      {"\xE2\x82\xAC 5 \xC3\x9F", "\x7F 5 \xDF\r\n"},                  // beyond Latin-1: no code
  };
  TempDir dir;
  practice::PracticeTest test;
  practice::PracticeSettings settings;
  settings.type = practice::kFileType;
  settings.keying.accents = true;
  for (const Case& c : cases) {
    settings.textFileName = dir.Write("a.txt", c.content);
    EXPECT_EQ(practice::GeneratePracticeText(test, settings), "");
    EXPECT_EQ(test.TestText, c.text) << c.content;
  }
  // A file of accented letters alone has a test only with them.
  settings.textFileName = dir.Write("only.txt", "\xC3\xA4\xC3\xB6");
  EXPECT_EQ(practice::GeneratePracticeText(test, settings), "");
  settings.keying.accents = false;
  EXPECT_NE(practice::GeneratePracticeText(test, settings), "");
  // The run before left a text here, so an empty one shows that a refusal clears it.
  EXPECT_EQ(test.TestText, "");
}

// Only the letter type is exchanged; a Koch test stays one whatever material is chosen.
TEST(PracticeTypeFor, LetterGroupsBecomeTheChosenMaterial) {
  EXPECT_EQ(engine::PracticeTypeFor(practice::kLetterType, engine::kCallsigns), practice::kCallsignType);
  EXPECT_EQ(engine::PracticeTypeFor(practice::kLetterType, engine::kCommonWords), practice::kWordType);
  EXPECT_EQ(engine::PracticeTypeFor(practice::kLetterType, engine::kLetterGroups), practice::kLetterType);
  EXPECT_EQ(engine::PracticeTypeFor(practice::kKochType, engine::kCallsigns), practice::kKochType);
}

}  // namespace
