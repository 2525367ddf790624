#include "PracticeText.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "Wave/Recording.h"
#include "morse/MorseCode.h"
#include "Random.h"
#include "RandomQso.h"

namespace practice {

std::string TestText;
std::int32_t ReadPos = 0;

namespace {

std::string Format2(const char* format, int a) {
  char text[64];
  std::snprintf(text, sizeof text, format, a);
  return text;
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::int32_t GroupCount(int wpm, int spacing) { return 4 * (12 * wpm / (spacing + 12)); }

void AppendKochGroups(std::int32_t groups, int kochChars) {
  const int n = std::clamp(kochChars, kMinKochChars, kMaxKochChars);
  const std::string_view pool = morse::KochOrder.substr(0, static_cast<std::size_t>(n));
  // last and run span the blanks between groups: no character is sent three times in a row.
  char last = ' ';
  int run = 1;
  for (std::int32_t g = 0; g < groups; ++g) {
    const std::int32_t length = 1 + Random(9);
    for (std::int32_t i = 0; i < length; ++i) {
      char c;
      do {
        c = pool[static_cast<std::size_t>(Random(n))];
      } while (c == last && run >= 2);
      run = (c == last) ? run + 1 : 1;
      TestText += c;
      last = c;
    }
    TestText += ' ';
  }
}

void AppendLetterGroups(std::int32_t groups) {
  for (std::int32_t g = 0; g < groups; ++g) {
    for (int i = 0; i < 5; ++i) TestText += static_cast<char>(RandomInRange('A', 'Z'));
    TestText += ' ';
  }
}

void AppendNumberGroups(std::int32_t groups) {
  for (std::int32_t g = 0; g < groups; ++g) {
    for (int i = 0; i < 5; ++i) TestText += static_cast<char>(RandomInRange('0', '9'));
    TestText += ' ';
  }
}

bool AppendTextFile(const std::string& fileName) {
  std::ifstream file(fileName, std::ios::binary);
  if (!file) return false;
  std::string content{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (const auto eof = content.find('\x1A'); eof != std::string::npos) content.resize(eof);
  std::size_t start = 0;
  while (start < content.size()) {
    std::size_t end = content.find('\n', start);
    const std::size_t next = (end == std::string::npos) ? content.size() : end + 1;
    if (end == std::string::npos) end = content.size();
    if (end > start && content[end - 1] == '\r') --end;  // CR LF ends a line as LF does
    for (std::size_t i = start; i < end; ++i) TestText += Upper(content[i]);
    TestText += "\r\n";
    start = next;
  }
  return true;
}

std::string FileNameOnly(const std::string& path) {
  // Both separators and the drive colon: a name given with forward slashes must not carry its
  // folders into the recording's file name.
  const std::size_t cut = path.find_last_of("\\/:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string GeneratePracticeText(const PracticeSettings& settings) {
  TestText.clear();
  std::string status;
  const int wpm = settings.wpm;
  const std::int32_t groups = GroupCount(wpm, settings.spacing);
  switch (settings.type) {
    case kKochType: {
      const int n = std::clamp(settings.kochChars, kMinKochChars, kMaxKochChars);
      char name[64];
      std::snprintf(name, sizeof name, "Koch_%2.2dch_%2.2dwpm", n, wpm);
      wave::BaseName = name;
      AppendKochGroups(groups, n);
      break;
    }
    case kLetterType:
      wave::BaseName = Format2("Letters_%2.2dwpm", wpm);
      AppendLetterGroups(groups);
      break;
    case kNumberType:
      wave::BaseName = Format2("Numbers_%2.2dwpm", wpm);
      AppendNumberGroups(groups);
      break;
    case kFileType:
      if (settings.textFileName.empty()) {
        status = kNoTestFileText;
        break;
      }
      wave::BaseName = FileNameOnly(settings.textFileName) + Format2("_%2.2dwpm", wpm);
      AppendTextFile(settings.textFileName);  // an unreadable file simply gives no text
      break;
    case kQsoType:
      BuildRandomQso(wpm);
      break;
    default:
      break;
  }
  ReadPos = 1;
  return status;
}

std::string DisplayCase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace practice
