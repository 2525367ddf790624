#pragma once
// An invented amateur-radio contact: a random template whose placeholders (backslash and an upper
// case letter) are replaced by random callsigns, reports and entries of the word tables.
// Windows-free.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "PracticeText.h"

namespace practice {

extern const std::array<std::string_view, 8> QSOs;
// Prefix left-aligned in 5 columns, then towns, each ended by a semicolon.
extern const std::array<std::string_view, 112> Prefixes;
extern const std::array<std::string_view, 29> Antennas;
extern const std::array<std::string_view, 61> Rigs;
extern const std::array<std::string_view, 35> Names;
extern const std::array<std::string_view, 21> Weather;
extern const std::array<std::string_view, 33> Chat;

extern const std::array<std::string_view, 10> SignalReports;
extern const std::array<std::string_view, 11> Powers;
extern const std::array<std::string_view, 4> Greetings;

// Sets test.BaseName = "QSO_<wpm>wpm" and leaves the finished contact in test.TestText.
void BuildRandomQso(PracticeTest& test, int wpm);

// Replaces every occurrence of the two-character placeholder in text by value.
void ReplaceAll(std::string& text, std::string_view placeholder, std::string_view value);

enum class SuffixRule { A, B, C };  // A: sometimes /P; B: sometimes /P or /M; C: never a suffix

// One callsign from a prefix: K, N and W prefixes may get a second letter, a digit is added unless
// the prefix ends in one, then two or three letters and the suffix of the rule.
std::string MakeCallsign(std::string_view prefix, SuffixRule rule);

// A prefix with its call area: K, N and W prefixes may get a second letter, and a digit is added
// unless the prefix ends in one.
std::string CallArea(std::string_view prefix);

// A callsign for callsign practice: a random Prefixes row's call area, a suffix of one to three
// letters, and now and then a portable designator (/P, /M, /QRP, /MM or /digit).
std::string MakePracticeCallsign();

// A Prefixes row cut apart: the text before the first blank, and the towns of the rest.
struct PrefixRow {
  std::string prefix;
  std::vector<std::string> towns;
};
PrefixRow ParsePrefixRow(std::string_view row);

}  // namespace practice
