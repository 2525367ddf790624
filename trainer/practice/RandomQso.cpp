#include "RandomQso.h"

#include <cstdio>

#include "PracticeText.h"
#include "Random.h"

namespace practice {
namespace {

template <std::size_t N>
std::string_view Pick(const std::array<std::string_view, N>& table) {
  return table[static_cast<std::size_t>(Random(static_cast<std::int32_t>(N)))];
}

std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(' ');
  return s.substr(first, last - first + 1);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void ReplaceAll(std::string& text, std::string_view placeholder, std::string_view value) {
  // Searching on after the inserted value keeps a value that holds its own placeholder from
  // looping; with the tables as they are it makes no difference.
  std::size_t at = text.find(placeholder);
  while (at != std::string::npos) {
    text.replace(at, placeholder.size(), value);
    at = text.find(placeholder, at + value.size());
  }
}

PrefixRow ParsePrefixRow(std::string_view row) {
  PrefixRow result;
  const auto blank = row.find(' ');
  result.prefix = std::string(row.substr(0, blank));
  if (blank == std::string_view::npos) return result;
  std::string_view rest = Trim(row.substr(blank));
  // Each piece up to a semicolon is a town; text after the last semicolon is ignored.
  for (auto semicolon = rest.find(';'); semicolon != std::string_view::npos; semicolon = rest.find(';')) {
    result.towns.emplace_back(rest.substr(0, semicolon));
    rest.remove_prefix(semicolon + 1);
  }
  return result;
}

std::string CallArea(std::string_view prefix) {
  std::string call(prefix);
  if (!call.empty() && (call[0] == 'K' || call[0] == 'N' || call[0] == 'W')) {
    const std::int32_t r = Random(5);
    if (r > 0) call.insert(call.begin() + 1, static_cast<char>(64 + r));  // WA1 .. WD1
  }
  if (call.empty() || !IsDigit(call.back())) call += static_cast<char>(RandomInRange('0', '9'));
  return call;
}

std::string MakeCallsign(std::string_view prefix, SuffixRule rule) {
  std::string call = CallArea(prefix);
  call += static_cast<char>(RandomInRange('A', 'Z'));
  call += static_cast<char>(RandomInRange('A', 'Z'));
  if (Random(10) > 0) call += static_cast<char>(RandomInRange('A', 'Z'));
  switch (rule) {
    case SuffixRule::A:
      if (Random(20) == 0) call += "/P";
      break;
    case SuffixRule::B:
      if (Random(20) == 0) {
        call += "/P";
      } else if (Random(40) == 0) {
        call += "/M";
      }
      break;
    case SuffixRule::C:
      break;
  }
  return call;
}

std::string MakePracticeCallsign() {
  std::string call = CallArea(ParsePrefixRow(Pick(Prefixes)).prefix);
  // Suffixes of one letter are rare, of three the most common.
  const std::int32_t shape = Random(20);
  const int letters = shape < 2 ? 1 : shape < 9 ? 2 : 3;
  for (int i = 0; i < letters; ++i) call += static_cast<char>(RandomInRange('A', 'Z'));
  // Now and then a station away from home: portable, mobile, low power, maritime, another area.
  if (Random(12) == 0) {
    static constexpr std::string_view kPortable[] = {"/P", "/M", "/QRP", "/MM"};
    const std::int32_t which = Random(5);
    if (which < 4) {
      call += kPortable[which];
    } else {
      call += '/';
      call += static_cast<char>(RandomInRange('0', '9'));
    }
  }
  return call;
}

void BuildRandomQso(PracticeTest& test, int wpm) {
  char name[32];
  std::snprintf(name, sizeof name, "QSO_%2.2dwpm", wpm);
  test.BaseName = name;
  std::string& text = test.TestText;
  auto Replace = [&](std::string_view placeholder, std::string_view value) {
    practice::ReplaceAll(text, placeholder, value);
  };

  // The order of the draws matters: a chat line may bring \W and \C into the text.
  text = std::string(Pick(QSOs));
  Replace("\\V", Pick(Chat));

  Replace("\\A", MakeCallsign(ParsePrefixRow(Pick(Prefixes)).prefix, SuffixRule::A));
  const PrefixRow home = ParsePrefixRow(Pick(Prefixes));
  Replace("\\B", MakeCallsign(home.prefix, SuffixRule::B));
  Replace("\\C", MakeCallsign(ParsePrefixRow(Pick(Prefixes)).prefix, SuffixRule::C));

  Replace("\\S", Pick(SignalReports));
  Replace("\\P", Pick(Powers));
  Replace("\\Z", Pick(Antennas));
  Replace("\\R", Pick(Rigs));
  Replace("\\N", Pick(Names));
  // Every row carries at least one town; should one ever have none, its prefix stands in.
  const std::string town = home.towns.empty()
                               ? home.prefix
                               : home.towns[static_cast<std::size_t>(
                                     Random(static_cast<std::int32_t>(home.towns.size())))];
  Replace("\\Q", town);
  Replace("\\W", Pick(Weather));
  Replace("\\G", Pick(Greetings));
  const std::int32_t age = Random(4) > 0 ? 45 + Random(40) : 10 + Random(80);
  Replace("\\X", std::to_string(age));
}

}  // namespace practice
