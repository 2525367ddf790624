#include "PracticeText.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "CommonWords.h"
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

// Latin-1 small letters (not the division sign, not y with diaeresis, whose capital Latin-1 lacks).
char UpperLatin1(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 0xE0 && u <= 0xFE && u != 0xF7) ? static_cast<char>(u - 0x20) : Upper(c);
}

// The Latin-1 text a UTF-8 text spells, when it is valid UTF-8 with at least one sequence of more
// than a byte; code points above Latin-1 become 0x7F. Otherwise the text is taken as Latin-1 already.
std::string Latin1FromUtf8(const std::string& in) {
  std::string out;
  bool multi = false;
  std::size_t i = (in.rfind("\xEF\xBB\xBF", 0) == 0) ? 3 : 0;  // a byte-order mark
  while (i < in.size()) {
    const auto b = static_cast<unsigned char>(in[i]);
    const std::size_t length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > in.size()) return in;
    std::uint32_t code = length == 1 ? b : b & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(in[i + k]);
      if ((next & 0xC0) != 0x80) return in;
      code = (code << 6) | (next & 0x3F);
    }
    multi = multi || length > 1;
    out += code <= 0xFF ? static_cast<char>(code) : '\x7F';
    i += length;
  }
  return multi ? out : in;
}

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

void AppendCallsigns(std::string& text, std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) text += MakePracticeCallsign() + ' ';
}

void AppendCommonWords(std::string& text, std::int32_t count) {
  std::size_t last = CommonWords.size();
  for (std::int32_t i = 0; i < count; ++i) {
    std::size_t pick;
    do {
      pick = static_cast<std::size_t>(Random(static_cast<std::int32_t>(CommonWords.size())));
    } while (pick == last);  // never the same word twice running
    last = pick;
    text += CommonWords[pick];
    text += ' ';
  }
}

void ReplaceProsigns(std::string& text) {
  struct Prosign {
    std::string_view written;
    char sent;
  };
  static constexpr Prosign kProsigns[] = {{"<AR>", '+'}, {"<SK>", '*'}, {"<BT>", '='}, {"<KN>", '#'}, {"<AS>", '!'},
                                          {"<SN>", '%'}, {"<VE>", '%'}, {"<KA>", '&'}, {"<CT>", '&'}};
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto match = std::find_if(std::begin(kProsigns), std::end(kProsigns), [&](const Prosign& p) {
      return std::string_view(text).substr(i, p.written.size()) == p.written;
    });
    if (match != std::end(kProsigns)) {
      out += match->sent;
      i += match->written.size();
    } else {
      out += text[i++];
    }
  }
  text = std::move(out);
}

FileRead AppendTextFile(std::string& text, const std::string& fileName, std::int64_t maxChars, bool accents) {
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
  if (accents) content = Latin1FromUtf8(content);
  std::size_t start = 0;
  while (start < content.size()) {
    std::size_t end = content.find('\n', start);
    const std::size_t next = (end == std::string::npos) ? content.size() : end + 1;
    if (end == std::string::npos) end = content.size();
    if (end > start && content[end - 1] == '\r') --end;  // CR LF ends a line as LF does
    for (std::size_t i = start; i < end; ++i) text += accents ? UpperLatin1(content[i]) : Upper(content[i]);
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

std::int64_t RenderedBytes(const std::string& text, int wpm, int spacing, const morse::KeyingOptions& keying) {
  return 2 * morse::KeyingClock(morse::DotSamplesForWpm(wpm), wpm, spacing, keying).TextSamples(text);
}

std::string GeneratePracticeText(PracticeTest& test, const PracticeSettings& settings) {
  std::string& text = test.TestText;
  text.clear();
  std::string status;
  const int wpm = settings.wpm;
  // A test of so many groups lasts about as long at any speed; with Farnsworth spacing it is the
  // effective speed that counts.
  const std::int32_t groups =
      GroupCount(settings.keying.Farnsworth(wpm) ? settings.keying.effectiveWpm : wpm, settings.spacing);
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
      // Every byte read gives a character at least this long, so this many already pass the cap.
      const morse::KeyingClock clock(morse::DotSamplesForWpm(wpm), wpm, settings.spacing, settings.keying);
      const std::int64_t shortest = 2 * std::max(1, clock.MinCharacterSamples());
      switch (AppendTextFile(text, file, kMaxTestBytes / shortest, settings.keying.accents)) {
        case FileRead::kCannotOpen:
          status = CannotOpenText(file);
          break;
        case FileRead::kTooLong:
          text.clear();
          status = TooLongText(file);
          break;
        case FileRead::kRead:
          if (settings.prosigns) ReplaceProsigns(text);
          // Line ends and characters without a code are only gaps: such a test would be silence.
          if (std::none_of(text.begin(), text.end(), [&](char c) {
                return !morse::CodeFor(static_cast<unsigned char>(c), settings.keying.accents).empty();
              })) {
            text.clear();
            status = NoTextText(file);
          } else if (RenderedBytes(text, wpm, settings.spacing, settings.keying) > kMaxTestBytes) {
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
    case kCallsignType:
      test.BaseName = Format2("Calls_%2.2dwpm", wpm);
      AppendCallsigns(text, groups);
      break;
    case kWordType:
      test.BaseName = Format2("Words_%2.2dwpm", wpm);
      AppendCommonWords(text, groups);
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
