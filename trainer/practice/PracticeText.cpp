#include "PracticeText.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "morse/MorseCode.h"
#include "Random.h"
#include "RandomQso.h"

namespace practice {
namespace {

std::string Format2(const char* format, int a) {
  char text[64];
  std::snprintf(text, sizeof text, format, a);
  return text;
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::int32_t GroupCount(int wpm, int spacing) { return 4 * (12 * wpm / (spacing + 12)); }

void AppendKochGroups(std::string& text, std::int32_t groups, int kochChars, const CharacterWeights* weights) {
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
        c = pool[static_cast<std::size_t>(RandomPoolIndex(pool, weights))];
      } while (c == last && run >= 2);
      run = (c == last) ? run + 1 : 1;
      text += c;
      last = c;
    }
    text += ' ';
  }
}

// RandomPoolIndex over these draws what RandomInRange('A', 'Z') and ('0', '9') draw.
constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kDigits = "0123456789";

void AppendLetterGroups(std::string& text, std::int32_t groups, const CharacterWeights* weights) {
  for (std::int32_t g = 0; g < groups; ++g) {
    for (int i = 0; i < 5; ++i) text += kLetters[static_cast<std::size_t>(RandomPoolIndex(kLetters, weights))];
    text += ' ';
  }
}

void AppendNumberGroups(std::string& text, std::int32_t groups, const CharacterWeights* weights) {
  for (std::int32_t g = 0; g < groups; ++g) {
    for (int i = 0; i < 5; ++i) text += kDigits[static_cast<std::size_t>(RandomPoolIndex(kDigits, weights))];
    text += ' ';
  }
}

FileRead AppendTextFile(std::string& text, const std::string& fileName, std::int64_t maxChars) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(fileName.c_str(), "rb"), &std::fclose);
  if (!file) return FileRead::kCannotOpen;
  // Read no further than the cap: one byte past it is enough to know the test is too long.
  std::string content;
  char chunk[65536];
  std::size_t got = 0;
  while (static_cast<std::int64_t>(content.size()) <= maxChars &&
         (got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
    content.append(chunk, got);
    if (content.find('\x1A', content.size() - got) != std::string::npos) break;
  }
  // A folder opens on some systems and fails only when read.
  if (std::ferror(file.get())) return FileRead::kCannotOpen;
  if (const auto eof = content.find('\x1A'); eof != std::string::npos) content.resize(eof);
  if (static_cast<std::int64_t>(content.size()) > maxChars) return FileRead::kTooLong;
  std::size_t start = 0;
  while (start < content.size()) {
    std::size_t end = content.find('\n', start);
    const std::size_t next = (end == std::string::npos) ? content.size() : end + 1;
    if (end == std::string::npos) end = content.size();
    if (end > start && content[end - 1] == '\r') --end;  // CR LF ends a line as LF does
    for (std::size_t i = start; i < end; ++i) text += Upper(content[i]);
    text += "\r\n";
    start = next;
  }
  return FileRead::kRead;
}

std::string FileNameOnly(const std::string& path) {
  // Both separators and the drive colon: a name given with forward slashes must not carry its
  // folders into the recording's file name.
  const std::size_t cut = path.find_last_of("\\/:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string CannotOpenText(const std::string& fileName) { return "cannot open the text file \"" + fileName + "\""; }

std::string NoTextText(const std::string& fileName) {
  return "the test is empty: \"" + fileName + "\" holds no text";
}

std::string TooLongText(const std::string& fileName) {
  return "the text file \"" + fileName + "\" is too long for a WAV file (over " +
         std::to_string(kMaxTestBytes / 2 / morse::kSampleRate / 3600) + " hours)";
}

std::int64_t RenderedBytes(const std::string& text, int wpm, int spacing) {
  const std::int32_t dot = morse::DotSamplesForWpm(wpm);
  std::int64_t samples = 0;
  for (char c : text) samples += morse::CharacterSamples(static_cast<unsigned char>(c), dot, spacing);
  return 2 * samples;
}

std::string GeneratePracticeText(PracticeTest& test, const PracticeSettings& settings) {
  std::string& text = test.TestText;
  text.clear();
  std::string status;
  const int wpm = settings.wpm;
  const std::int32_t groups = GroupCount(wpm, settings.spacing);
  switch (settings.type) {
    case kKochType: {
      const int n = std::clamp(settings.kochChars, kMinKochChars, kMaxKochChars);
      char name[64];
      std::snprintf(name, sizeof name, "Koch_%2.2dch_%2.2dwpm", n, wpm);
      test.BaseName = name;
      AppendKochGroups(text, groups, n, settings.weights);
      break;
    }
    case kLetterType:
      test.BaseName = Format2("Letters_%2.2dwpm", wpm);
      AppendLetterGroups(text, groups, settings.weights);
      break;
    case kNumberType:
      test.BaseName = Format2("Numbers_%2.2dwpm", wpm);
      AppendNumberGroups(text, groups, settings.weights);
      break;
    case kFileType: {
      const std::string& file = settings.textFileName;
      if (file.empty()) {
        status = kNoTestFileText;
        break;
      }
      test.BaseName = FileNameOnly(file) + Format2("_%2.2dwpm", wpm);
      // No character is shorter than the gap after it, so this many characters already pass the cap.
      const std::int64_t shortest = 2 * morse::CharacterSamples(' ', morse::DotSamplesForWpm(wpm), settings.spacing);
      switch (AppendTextFile(text, file, kMaxTestBytes / shortest)) {
        case FileRead::kCannotOpen:
          status = CannotOpenText(file);
          break;
        case FileRead::kTooLong:
          text.clear();
          status = TooLongText(file);
          break;
        case FileRead::kRead:
          // Line ends and characters without a code are only gaps: such a test would be silence.
          if (std::none_of(text.begin(), text.end(),
                           [](char c) { return !morse::CodeFor(static_cast<unsigned char>(c)).empty(); })) {
            text.clear();
            status = NoTextText(file);
          } else if (RenderedBytes(text, wpm, settings.spacing) > kMaxTestBytes) {
            text.clear();
            status = TooLongText(file);
          }
          break;
      }
      break;
    }
    case kQsoType:
      BuildRandomQso(test, wpm);
      break;
    default:
      break;
  }
  test.ReadPos = 1;
  return status;
}

std::string DisplayCase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace practice
