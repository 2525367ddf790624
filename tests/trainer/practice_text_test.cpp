/*
 * Checks the texts GeneratePracticeText makes for Koch, letter, number and file tests, and its
 * refusals. Settings builds the request, Generate runs it on the shared theTest and returns the
 * message, and Groups splits the result for counting. Because theTest lives on from test to test,
 * results must be read before the next Generate, and tests of a refusal first plant an old text to
 * see it cleared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "TempDir.h"
#include "morse/MorseCode.h"
#include "practice/PracticeText.h"
#include "practice/Random.h"

namespace {

using practice::PracticeSettings;
// The test the generator fills, as a session holds it.
practice::PracticeTest theTest;
// An alias for the member, not a copy: writing to it changes what the next Generate finds. It must
// stay below theTest, which it binds to.
std::string& TestText = theTest.TestText;

std::string Generate(const practice::PracticeSettings& settings) {
  // An empty return value means a text was made; otherwise it is the message for the user.
  return practice::GeneratePracticeText(theTest, settings);
}

// The defaults describe a plain test at 25 wpm. The file comes last, so file tests must spell out
// the Koch count before it, although they do not depend on it.
PracticeSettings Settings(int type, int wpm = 25, int spacing = 0, int koch = 2, std::string file = {}) {
  PracticeSettings s;
  s.type = type;
  s.wpm = wpm;
  s.spacing = spacing;
  s.kochChars = koch;
  s.textFileName = std::move(file);
  return s;
}

// Each group counts only once its blank is reached. Leftover characters fail the check at the end,
// and a doubled blank shows up as an empty group for the callers' size checks.
std::vector<std::string> Groups(const std::string& text) {
  std::vector<std::string> groups;
  std::string current;
  for (char c : text) {
    if (c == ' ') {
      groups.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  EXPECT_TRUE(current.empty()) << "text does not end with a blank";
  return groups;
}

TEST(GroupCount, FallsWithSpacing) {
  struct Case {
    int wpm, spacing, groups;
  };
  // The expected counts all equal 48 * wpm / (12 + spacing), rounded down: 13 wpm at spacing 5 is
  // 624 / 17, or 36.
  const Case cases[] = {{25, 0, 100}, {20, 4, 60}, {10, 12, 20}, {60, 0, 240}, {10, 0, 40}, {13, 5, 36}};
  for (const Case& c : cases) EXPECT_EQ(practice::GroupCount(c.wpm, c.spacing), c.groups) << c.wpm << "/" << c.spacing;
}

TEST(RandomNumbers, StayInRangeAndCoverIt) {
  practice::SeedRandom(1);
  EXPECT_EQ(practice::Random(0), 0);
  std::set<int> seen;
  // With ten possible values, 2000 draws leave practically no chance of missing one.
  for (int i = 0; i < 2000; ++i) {
    const int r = practice::RandomInRange('0', '9');
    ASSERT_GE(r, '0');
    ASSERT_LE(r, '9');
    seen.insert(r);
  }
  EXPECT_EQ(seen.size(), 10u);
}

TEST(KochText, TwoCharactersNeverThreeInARowEvenAcrossGroups) {
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    practice::SeedRandom(seed);
    EXPECT_EQ(Generate(Settings(practice::kKochType, 25, 0, 2)), "");
    EXPECT_EQ(theTest.BaseName, "Koch_02ch_25wpm");
    EXPECT_EQ(theTest.ReadPos, 1);
    const auto groups = Groups(TestText);
    ASSERT_EQ(groups.size(), 100u);
    // The groups are joined without their blanks so that a run across a border is found: "WB" and
    // "BB" become "WBBB".
    std::string letters;
    for (const auto& g : groups) {
      EXPECT_GE(g.size(), 1u);
      // Koch groups vary in length from 1 to 9, unlike the fixed five of letter and number groups.
      EXPECT_LE(g.size(), 9u);
      letters += g;
    }
    EXPECT_EQ(letters.find_first_not_of("WB"), std::string::npos);
    EXPECT_EQ(letters.find("WWW"), std::string::npos) << seed;
    EXPECT_EQ(letters.find("BBB"), std::string::npos) << seed;
  }
}

TEST(KochText, UsesThePoolAndClampsTheCount) {
  struct Case {
    int asked;
    int used;
    const char* name;
  };
  // A count below 2 is raised to 2, and one above the 40 characters of KochOrder is lowered to 40.
  // The name carries the count used, not the one asked for.
  const Case cases[] = {{5, 5, "Koch_05ch_18wpm"}, {1, 2, "Koch_02ch_18wpm"}, {99, 40, "Koch_40ch_18wpm"}};
  for (const Case& c : cases) {
    practice::SeedRandom(7);
    Generate(Settings(practice::kKochType, 18, 0, c.asked));
    EXPECT_EQ(theTest.BaseName, c.name);
    std::set<char> used(TestText.begin(), TestText.end());
    used.erase(' ');
    const std::string_view pool = morse::KochOrder.substr(0, static_cast<std::size_t>(c.used));
    // Every character must be in the pool; together with the equal sizes below, this means the
    // text uses exactly the pool.
    for (char ch : used) EXPECT_NE(pool.find(ch), std::string_view::npos) << ch;
    // The full pool shows up in a test of 72 groups.
    EXPECT_EQ(used.size(), pool.size()) << c.asked;
  }
}

TEST(GroupTexts, LettersAndNumbersAreFiveCharacterGroups) {
  struct Case {
    int type;
    int wpm, spacing;
    const char* name;
    const char* alphabet;
  };
  const Case cases[] = {{practice::kLetterType, 25, 0, "Letters_25wpm", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
                        {practice::kNumberType, 20, 4, "Numbers_20wpm", "0123456789"},
                        {practice::kLetterType, 60, 12, "Letters_60wpm", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"}};
  for (const Case& c : cases) {
    Generate(Settings(c.type, c.wpm, c.spacing));
    EXPECT_EQ(theTest.BaseName, c.name);
    const auto groups = Groups(TestText);
    EXPECT_EQ(static_cast<std::int32_t>(groups.size()), practice::GroupCount(c.wpm, c.spacing));
    // Five characters and their blank make 6, so 100 groups fill 600 characters.
    EXPECT_EQ(TestText.size(), 6 * groups.size());
    for (const auto& g : groups) {
      EXPECT_EQ(g.size(), 5u);
      EXPECT_EQ(g.find_first_not_of(c.alphabet), std::string::npos) << g;
    }
  }
}

TEST(GroupTexts, TwoStartsGiveTwoDifferentTests) {
  practice::SeedRandomFromClock();
  Generate(Settings(practice::kLetterType));
  // This has to be a copy, as the next Generate overwrites TestText. There is no new seed in
  // between, so the second test carries on the same random sequence.
  const std::string first = TestText;
  Generate(Settings(practice::kLetterType));
  EXPECT_NE(first, TestText);
}

TEST(FileText, LinesBecomeUpperCaseWithCrLf) {
  struct Case {
    const char* content;
    const char* text;
  };
  // The literal after Ctrl-Z is split because d, e and f would be read as part of the hex escape.
  // The accents setting is not turned on here, so the byte E9 keeps its value.
  const Case cases[] = {
      {"cq de", "CQ DE\r\n"},
      {"cq de\n", "CQ DE\r\n"},
      {"one\r\ntwo\nthree", "ONE\r\nTWO\r\nTHREE\r\n"},
      {"a\n\nb\n", "A\r\n\r\nB\r\n"},                 // an empty line still ends in CR LF
      {"abc\x1A" "def\n", "ABC\r\n"},                 // Ctrl-Z ends the file
      {"\xE9t\xE9 [x]; 'q'", "\xE9T\xE9 [X]; 'Q'\r\n"},  // only a..z change
  };
  TempDir dir;
  for (const Case& c : cases) {
    const std::string file = dir.Write("story.txt", c.content);
    EXPECT_EQ(Generate(Settings(practice::kFileType, 18, 0, 2, file)), "");
    EXPECT_EQ(TestText, c.text) << c.content;
    // The name keeps the file's extension and loses its folder.
    EXPECT_EQ(theTest.BaseName, "story.txt_18wpm");
  }
}

TEST(FileText, NoFileChosenOrUnreadableGivesNoText) {
  TestText = "left over";
  EXPECT_EQ(Generate(Settings(practice::kFileType)), "No test file selected!");
  EXPECT_EQ(TestText, "");
  TempDir dir;
  EXPECT_EQ(Generate(Settings(practice::kFileType, 25, 0, 2, dir.Path("missing.txt"))),
            practice::CannotOpenText(dir.Path("missing.txt")));
  EXPECT_EQ(TestText, "");
  std::string text;
  // Asked directly, the reader reports the failure as a code; the wording of the message is the
  // generator's part.
  EXPECT_EQ(practice::AppendTextFile(text, dir.Path("missing.txt")), practice::FileRead::kCannotOpen);
}

// At 10 wpm and spacing 12 a blank lasts 26880 bytes and an E 30720, so a WAV file holds an E and
// 79888 blanks (and the line end's two characters), and not one blank more.
constexpr int kSlowWpm = 10, kWideSpacing = 12;
// The two characters of the line end last as long as blanks, so the total is 30720 + 79890 * 26880
// = 2147473920 bytes, just below 2^31. One more blank makes 2147500800, which is above it.
constexpr std::size_t kMostBlanksAfterE = 79888;

TEST(FileText, TheLongestTestIsWhatAWavFileHolds) {
  TempDir dir;
  const std::string fits = dir.Write("fits.txt", "E" + std::string(kMostBlanksAfterE, ' '));
  EXPECT_EQ(Generate(Settings(practice::kFileType, kSlowWpm, kWideSpacing, 2, fits)), "");
  EXPECT_LE(practice::RenderedBytes(TestText, kSlowWpm, kWideSpacing), practice::kMaxTestBytes);
  // TestText already ends in CR LF, so the added blank is the one that goes over the limit.
  EXPECT_GT(practice::RenderedBytes(TestText + " ", kSlowWpm, kWideSpacing), practice::kMaxTestBytes);
  // At the fastest settings the same file is short.
  EXPECT_EQ(Generate(Settings(practice::kFileType, 60, 0, 2, fits)), "");
  // The 3 are the E, the CR and the LF.
  EXPECT_EQ(TestText.size(), kMostBlanksAfterE + 3);
}

// Files no test can be made of: the same refusal as an empty file, or one that says why.
TEST(FileText, HostileFilesGiveNoTextAndSaySo) {
  TempDir dir;
  // A folder with the name of a text file: the path exists but cannot be read as one.
  std::filesystem::create_directory(dir.Path("folder.txt"));
  struct Case {
    std::string name;
    std::string content;  // not written for the missing file and the folder
    // A function rather than a string, because the expected message contains the full path, known
    // only once the TempDir exists.
    std::string (*message)(const std::string&);
  };
  const Case cases[] = {
      {"missing.txt", "", practice::CannotOpenText},
      {"folder.txt", "", practice::CannotOpenText},
      {"empty.txt", "", practice::NoTextText},
      {"blank-lines.txt", "\r\n\n  \t\r\n", practice::NoTextText},
      {"no-code.txt", "~^{}|<>;:()[]\\_\n\"'", practice::NoTextText},
      {"ctrl-z-first.txt", "\x1A" "cq de", practice::NoTextText},
      {"one-blank-too-many.txt", "E" + std::string(kMostBlanksAfterE + 1, ' '), practice::TooLongText},
      {"long.txt", std::string(1 << 20, 'E'), practice::TooLongText},  // refused from its first 80 KB
  };
  for (const Case& c : cases) {
    // The missing file must stay missing, and the folder's name is already taken.
    if (c.name != "missing.txt" && c.name != "folder.txt") dir.Write(c.name, c.content);
    // Planted anew for each case, so that an earlier refusal cannot hide one that leaves the text
    // in place.
    TestText = "left over";
    const std::string file = dir.Path(c.name);
    EXPECT_EQ(Generate(Settings(practice::kFileType, kSlowWpm, kWideSpacing, 2, file)), c.message(file)) << c.name;
    EXPECT_EQ(TestText, "") << c.name;
  }
#ifndef _WIN32
  // A device that never ends is read only as far as the cap.
  EXPECT_EQ(Generate(Settings(practice::kFileType, kSlowWpm, kWideSpacing, 2, "/dev/zero")),
            practice::TooLongText("/dev/zero"));
#endif
}

// Backslash, slash and drive colon all count as separators on every platform, so a Windows path
// gives the same name elsewhere.
TEST(FileText, NameDropsEveryKindOfFolder) {
  EXPECT_EQ(practice::FileNameOnly("C:\\texts\\story.txt"), "story.txt");
  EXPECT_EQ(practice::FileNameOnly("C:/texts/story.txt"), "story.txt");
  EXPECT_EQ(practice::FileNameOnly("D:story.txt"), "story.txt");
  EXPECT_EQ(practice::FileNameOnly("story"), "story");
}

TEST(PracticeType, UnknownTypeGivesNoText) {
  TestText = "x";
  // The type 7 stands for a value outside the known ones: the old text must go and the read
  // position return to 1, as after a normal run.
  Generate(Settings(7));
  EXPECT_EQ(TestText, "");
  EXPECT_EQ(theTest.ReadPos, 1);
}

}  // namespace
