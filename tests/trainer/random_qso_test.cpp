#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <sstream>

#include "morse/MorseCode.h"
#include "practice/PracticeText.h"
#include "practice/Random.h"
#include "practice/RandomQso.h"

namespace {

// The test the generator fills, as a session holds it.
practice::PracticeTest theTest;
std::string& TestText = theTest.TestText;

std::string Generate(const practice::PracticeSettings& settings) {
  return practice::GeneratePracticeText(theTest, settings);
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

TEST(QsoTables, PrefixRowsKeepTheirFormat) {
  int towns = 0;
  for (std::string_view row : practice::Prefixes) {
    const auto parsed = practice::ParsePrefixRow(row);
    ASSERT_GE(row.size(), 6u) << row;
    EXPECT_EQ(row.substr(0, 5), (parsed.prefix + "     ").substr(0, 5)) << row;
    EXPECT_EQ(row.back(), ';') << row;  // every town is terminated
    EXPECT_GE(parsed.towns.size(), 1u) << row;
    EXPECT_LE(parsed.towns.size(), 18u) << row;
    towns += static_cast<int>(parsed.towns.size());
  }
  EXPECT_EQ(towns, 852);
  const char* order =
      "G G G G G G GM GW GD GI GU GJ F F EA EH EA EA6 ZB2 ZD8 ZD7 ZD9 DH DL DF DJ DK HB9 ON PA OZ LA SM CT1 CN 7X "
      "OH OK OE HA UA RA UA UT UR UU EW EU LY YL ES UP I I IS0 TF EI ZS VK1 VK2 VK3 VK4 VK5 VK6 VK7 ZL JA KL7 VE3 "
      "VE2 VE7 W0 K0 N0 W1 K1 N1 W2 K2 N2 W3 K3 N3 W4 K4 N4 W5 N5 K5 W6 K6 N6 W7 K7 W8 K8 N8 W9 K9 N9 PY LU VU SP "
      "YO LZ SV TK TA S5 9A T9";
  std::string prefixes;
  for (std::string_view row : practice::Prefixes) prefixes += practice::ParsePrefixRow(row).prefix + " ";
  EXPECT_EQ(prefixes, std::string(order) + " ");
}

TEST(QsoTables, ParseRowsAsTheGeneratorSeesThem) {
  struct Case {
    const char* row;
    const char* prefix;
    std::vector<std::string> towns;
  };
  const Case cases[] = {
      {"VK2  SYDNEY; NEWCASTLE NSW;WOLLONGONG;", "VK2", {"SYDNEY", " NEWCASTLE NSW", "WOLLONGONG"}},
      {"K9   CHICAGO;EAST ST LOUIS'MATTOON;ELGIN;", "K9", {"CHICAGO", "EAST ST LOUIS'MATTOON", "ELGIN"}},
      {"VK1  CANBERRA", "VK1", {}},       // text after the last semicolon is ignored
      {"EA6  PALMA;IBIZA;  ", "EA6", {"PALMA", "IBIZA"}},
      {"ZB2", "ZB2", {}},
  };
  for (const Case& c : cases) {
    const auto parsed = practice::ParsePrefixRow(c.row);
    EXPECT_EQ(parsed.prefix, c.prefix) << c.row;
    EXPECT_EQ(parsed.towns, c.towns) << c.row;
  }
  // In the table Canberra is terminated, so a VK1 station has a town.
  const auto vk1 = std::find_if(practice::Prefixes.begin(), practice::Prefixes.end(),
                                [](std::string_view r) { return r.substr(0, 4) == "VK1 "; });
  EXPECT_EQ(practice::ParsePrefixRow(*vk1).towns, std::vector<std::string>{"CANBERRA"});
}

TEST(MakeCallsign, FollowsThePrefixRules) {
  struct Case {
    const char* prefix;
    practice::SuffixRule rule;
    const char* pattern;
  };
  const Case cases[] = {
      {"G", practice::SuffixRule::C, "G[0-9][A-Z]{2,3}"},
      {"EA", practice::SuffixRule::C, "EA[0-9][A-Z]{2,3}"},
      {"EA6", practice::SuffixRule::C, "EA6[A-Z]{2,3}"},
      {"W1", practice::SuffixRule::C, "W[A-D]?1[A-Z]{2,3}"},
      {"KL7", practice::SuffixRule::C, "K[A-D]?L7[A-Z]{2,3}"},
      {"ZD8", practice::SuffixRule::A, "ZD8[A-Z]{2,3}(/P)?"},
      {"N0", practice::SuffixRule::B, "N[A-D]?0[A-Z]{2,3}(/P|/M)?"},
  };
  practice::SeedRandom(11);
  for (const Case& c : cases) {
    std::set<std::string> forms;
    for (int i = 0; i < 3000; ++i) {
      const std::string call = practice::MakeCallsign(c.prefix, c.rule);
      ASSERT_TRUE(std::regex_match(call, std::regex(c.pattern))) << call;
      // Which optional parts showed up: a second letter, a third suffix letter, a portable mark.
      const auto slash = call.find('/');
      forms.insert(std::to_string(call.size()) + (slash == std::string::npos ? "" : call.substr(slash)));
    }
    if (c.rule == practice::SuffixRule::B) {
      EXPECT_TRUE(std::any_of(forms.begin(), forms.end(), [](auto& f) { return f.find("/M") != std::string::npos; }));
    }
    EXPECT_GE(forms.size(), 2u) << c.prefix;  // two and three suffix letters both occur
  }
}

TEST(ReplaceAll, ReplacesEveryOccurrenceWithTheSameValue) {
  TestText = "\\S \\S X\\SY \\A";
  practice::ReplaceAll(TestText, "\\S", "579");
  EXPECT_EQ(TestText, "579 579 X579Y \\A");
  practice::ReplaceAll(TestText, "\\A", "\\A\\A");  // a value holding its placeholder does not loop
  EXPECT_EQ(TestText, "579 579 X579Y \\A\\A");
}

TEST(RandomQso, ContactsAreCompleteAndConsistent) {
  std::set<std::string> endings;
  std::set<std::size_t> lengths;
  for (std::uint32_t seed = 1; seed <= 400; ++seed) {
    practice::SeedRandom(seed);
    Generate({20, 0, practice::kQsoType, 2, {}});
    EXPECT_EQ(theTest.BaseName, "QSO_20wpm");
    EXPECT_EQ(TestText.find('\\'), std::string::npos) << TestText;
    EXPECT_EQ(TestText.find_first_of("\r\n"), std::string::npos);
    ASSERT_GE(TestText.size(), 3u);
    const std::string ending = TestText.substr(TestText.size() - 3);
    EXPECT_TRUE(ending == "+ *" || ending == "+ #") << TestText;
    endings.insert(ending);
    lengths.insert(TestText.size());

    // The contact opens with call A (twice in one template) and closes with the same calls.
    const auto w = Words(TestText);
    const bool doubled = w[1] == w[0];
    const std::size_t n = w.size();
    if (doubled) {
      EXPECT_EQ(w[2], "DE");
      EXPECT_EQ(w[3], w[4]);
      EXPECT_EQ(std::vector<std::string>(w.end() - 7, w.end() - 2),
                (std::vector<std::string>{w[0], w[0], "DE", w[3], w[3]}));
    } else {
      EXPECT_EQ(w[1], "DE");
      EXPECT_EQ(std::vector<std::string>(w.end() - 5, w.end() - 2), (std::vector<std::string>{w[0], "DE", w[2]}));
    }
    // Doubled values carry the same value: the report after "RST" (or "RST IS") is repeated.
    for (std::size_t i = 0; i + 2 < n; ++i) {
      if (w[i] == "RST" && w[i + 1] != "RST") {
        const std::size_t at = w[i + 1] == "IS" ? i + 2 : i + 1;
        EXPECT_EQ(w[at], w[at + 1]) << TestText;
      }
    }
    // Every character is either coded or a blank, apart from the apostrophe of one town.
    for (char c : TestText) {
      if (c != ' ' && c != '\'') {
        EXPECT_FALSE(morse::CodeFor(static_cast<unsigned char>(c)).empty()) << c;
      }
    }
  }
  EXPECT_EQ(endings.size(), 2u);
  EXPECT_GT(lengths.size(), 50u);
}

TEST(RandomQso, TownComesFromTheSendingStationsRow) {
  // A contact of template 5 names the town after "QTH IS"; the call of B begins with its prefix.
  int checked = 0;
  for (std::uint32_t seed = 1; seed <= 300 && checked < 20; ++seed) {
    practice::SeedRandom(seed);
    practice::BuildRandomQso(theTest, 25);
    if (TestText.find(" OK? ") == std::string::npos) continue;  // only template 5 says OK?
    const auto w = Words(TestText);
    const std::string call = w[2];
    const auto qth = TestText.find("QTH IS ") + 7;
    const std::string townText = TestText.substr(qth, TestText.find(" RIG IS ") - qth);
    bool found = false;
    for (std::string_view row : practice::Prefixes) {
      const auto parsed = practice::ParsePrefixRow(row);
      for (const auto& town : parsed.towns) {
        if (townText == town + " " + town) {
          // K, N and W prefixes may have a letter inserted after their first character.
          const std::string& p = parsed.prefix;
          found |= call.rfind(p, 0) == 0 || (call.size() > p.size() && call[0] == p[0] && call.substr(2, p.size() - 1) == p.substr(1));
        }
      }
    }
    EXPECT_TRUE(found) << TestText;
    ++checked;
  }
  EXPECT_GT(checked, 5);
}

}  // namespace
