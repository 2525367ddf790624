/*
 * Turns script text into the values that file operations work with, and back: option letters into
 * search requests, attribute letters into bits, number lists into bytes, bytes into printable
 * forms, and file names into their parts. The functions keep no state between calls and report
 * trouble through an empty optional or a bool reference. For a search, ParseFileSearchLetters
 * builds the request, SearchEligible sorts out entries by mask, and SearchAccepts then decides on
 * those that are left. NameStart fixes where the folder ends for the three name-part functions,
 * and PathKey gives PathInside a form in which paths can be compared.
 */
#include "builtins/FileText.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "language/Keywords.h"
#include "language/Values.h"

namespace taluma {

std::string AttributeLetters(std::uint32_t attributes) {
  // The order of this table is the order of the output, so a new attribute belongs where its
  // letter should appear: 0x30 gives "DA".
  static constexpr struct {
    std::uint32_t bit;
    char letter;
  } kLetters[] = {{kAttrReadOnly, 'R'}, {kAttrHidden, 'H'},    {kAttrSystem, 'S'},
                  {kAttrDirectory, 'D'}, {kAttrArchive, 'A'},   {kAttrNormal, 'N'},
                  {kAttrTemporary, 'T'}, {kAttrCompressed, 'C'}, {kAttrOffline, 'O'}};
  std::string out;
  for (const auto& l : kLetters)
    if (attributes & l.bit) out += l.letter;
  return out;
}

FileSearchLetters ParseFileSearchLetters(std::string_view letters) {
  FileSearchLetters rq;
  for (char c : letters) {
    switch (UpperAscii(c)) {
      // '*' includes everything D does, so a recursive search is also one for directories only.
      case '*': rq.recursive = rq.dirsOnly = true; rq.filter |= kAttrDirectory; break;
      case 'D': rq.dirsOnly = true; rq.filter |= kAttrDirectory; break;
      case 'A': rq.filter |= kAttrArchive; break;
      case 'H': rq.filter |= kAttrHidden; break;
      case 'N': rq.filter |= kAttrNormal; break;
      case 'R': rq.filter |= kAttrReadOnly; break;
      case 'S': rq.filter |= kAttrSystem; break;
      case 'F': rq.full = true; break;
      case 'L': rq.target = true; break;
      case 'T': rq.time = true; break;
      case 'Y': rq.attrs = true; break;
      case 'Z': rq.size = true; break;
      default: break;
    }
  }
  return rq;
}

// Only the hidden, system and directory bits can bar an entry. With mask 0x20, a hidden archive
// file (0x22) leaves 0x02 after masking and is refused; with mask 0x22 nothing is left and it
// passes.
bool SearchEligible(std::uint32_t attributes, std::uint32_t mask) {
  constexpr std::uint32_t special = kAttrHidden | kAttrSystem | kAttrDirectory;
  return (attributes & special & ~mask) == 0;
}

// The directory request outranks the other letters: "DH" accepts a directory whether hidden or
// not. Otherwise one matching bit is enough, so "RH" accepts a file that is only read-only.
bool SearchAccepts(std::uint32_t attributes, const FileSearchLetters& rq) {
  if (rq.filter == 0) return true;
  if (rq.dirsOnly) return (attributes & kAttrDirectory) != 0;
  return (attributes & rq.filter) != 0;
}

std::vector<std::string> SourceNames(std::string_view source) {
  std::vector<std::string> names;
  std::string name;
  for (std::size_t i = 0; i < source.size(); ++i) {
    if (source[i] != '\r') {
      name += source[i];
      continue;
    }
    // An empty line ends the list even when names follow: "a", an empty line and "b" give only
    // "a".
    if (name.empty()) return names;
    names.push_back(std::move(name));
    // A moved-from string has no guaranteed content, so it is emptied before the next name is
    // collected.
    name.clear();
    // Skips the LF of a CR LF pair, which would otherwise begin the next name. An LF without a CR
    // before it ends no line and stays in the name.
    if (i + 1 < source.size() && source[i + 1] == '\n') ++i;
  }
  if (!name.empty()) names.push_back(std::move(name));
  return names;
}

// The target c.txt for the source C:\a\b.txt becomes C:\a\c.txt; a target with a backslash is used
// as given.
std::string RenameTarget(std::string_view source, std::string_view target) {
  if (target.find('\\') != std::string_view::npos) return std::string(target);
  return PathPart(source) + std::string(target);
}

namespace {
constexpr PackedWords kFlagWords{"ALLOWUNDOCONFIRMSHOWERRORS"};
constexpr KeywordList kFlagWordList{kFlagWords.Text(), "ALLOWUNDO CONFIRM SHOWERRORS"};
static_assert(kFlagWordList.Consistent());
}  // namespace

KeywordList ShellFlagWords() { return kFlagWordList; }

bool ApplyFlagWord(std::string_view upperWord, ShellFlags& f) {
  switch (kFlagWords.Find(upperWord)) {
    case kFlagWords["ALLOWUNDO"]: f.flags |= kFofAllowUndo; return true;
    // The system's flag means "no confirmation", so this word removes a bit: 0x14 becomes 0x4.
    case kFlagWords["CONFIRM"]: f.flags &= ~kFofNoConfirmation; return true;
    case kFlagWords["SHOWERRORS"]: f.showErrors = true; return true;
    default: return false;
  }
}

// Starts in set mode, and a sign holds until the next one: "R-AH" applied to 0x20 sets R (0x21),
// then clears A and H, which leaves 0x01. Unknown letters are skipped and the rest still applied.
// `badLetter` is never reset here, so the caller must start it as false.
std::uint32_t ApplyAttributeLetters(std::uint32_t attributes, std::string_view letters, bool& badLetter) {
  bool set = true;
  for (char c : letters) {
    std::uint32_t bit = 0;
    switch (UpperAscii(c)) {
      case '+': set = true; continue;
      case '-': set = false; continue;
      case 'A': bit = kAttrArchive; break;
      case 'H': bit = kAttrHidden; break;
      case 'R': bit = kAttrReadOnly; break;
      case 'S': bit = kAttrSystem; break;
      default: badLetter = true; continue;
    }
    attributes = set ? (attributes | bit) : (attributes & ~bit);
  }
  return attributes;
}

namespace {

// One number of byte data: the whole piece must convert, in 32 bits.
std::optional<std::uint32_t> ByteNumber(std::string_view piece, bool hex) {
  if (hex) {
    if (piece.empty()) return std::nullopt;
    std::uint32_t v = 0;
    // from_chars stops at the first character that does not fit without calling it an error, so
    // the end is compared too; "1G" would otherwise pass as 1.
    const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), v, 16);
    if (ec != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
    return v;
  }
  if (Trimmed(piece).empty()) return std::nullopt;
  const std::int32_t v = ReadInt(piece);
  if (v == kNotANumber) return std::nullopt;
  return static_cast<std::uint32_t>(v);
}

}  // namespace

// An empty piece between two separators is an error in decimal data, but one separator at the end
// is not: with ',' the text "65,,66" stops with `bad` after the byte 65, while "65," is complete.
// `bad` is only ever set, so the caller clears it beforehand.
std::string BytesFromNumbers(std::string_view data, bool hex, char sep, bool& bad) {
  const char separator = hex ? ' ' : sep;
  std::string bytes;
  std::size_t at = 0;
  while (at < data.size()) {
    if (hex && data[at] == ' ') {  // runs of blanks separate as one
      ++at;
      continue;
    }
    std::size_t end = data.find(separator, at);
    if (end == std::string_view::npos) end = data.size();
    const auto value = ByteNumber(data.substr(at, end - at), hex);
    if (!value) {
      bad = true;
      return bytes;
    }
    // Larger numbers lose their upper bits: 321 is 256 + 65 and gives the byte 65.
    bytes += static_cast<char>(*value & 0xFF);
    at = end + 1;
  }
  return bytes;
}

namespace {
// Brings a path into the form used for comparing: "c:/Data/" becomes "C:\DATA". A path made of
// separators alone becomes empty.
std::string PathKey(std::string_view path) {
  std::string key = Upper(path);
  for (char& ch : key)
    if (ch == '/') ch = '\\';
  while (!key.empty() && key.back() == '\\') key.pop_back();
  return key;
}
}  // namespace

bool PathInside(std::string_view folder, std::string_view path) {
  const std::string f = PathKey(folder), p = PathKey(path);
  // The length test leaves room for a separator and at least one more character, and keeps
  // p[f.size()] in range. The separator test stops C:\AB from counting as inside C:\A. An empty
  // folder contains nothing.
  return !f.empty() && p.size() > f.size() + 1 && p.compare(0, f.size(), f) == 0 && p[f.size()] == '\\';
}

std::optional<std::uint64_t> SeekPosition(std::string_view text) {
  std::string_view t = Trimmed(text);
  bool negative = false;
  // The sign comes before the '$', so "+$1F" is 31.
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
    negative = t[0] == '-';
    t.remove_prefix(1);
  }
  const bool hex = !t.empty() && t[0] == '$';
  if (hex) t.remove_prefix(1);
  std::uint64_t value = 0;
  // If no digit is found, `end` stays at the start, which marks text that is no number. For a
  // number that is too large it moves past the digits and `ec` is set. So "abc" gives 0, while
  // "12x" gives nothing.
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value, hex ? 16 : 10);
  // Words and the empty text count as 0, as they always have; a number must be one in full.
  if (t.empty() || end == t.data()) return std::uint64_t{0};
  if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  if (value > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
  // "-0" is still accepted as 0.
  if (negative && value != 0) return std::nullopt;
  return value;
}

std::string FormatBytes(std::string_view bytes, ByteFormat format, char sep) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : bytes) {
    // char may be signed: without this conversion the byte 0xFF would be -1, count as below 32 and
    // index outside kHex.
    const auto b = static_cast<unsigned char>(ch);
    switch (format) {
      case ByteFormat::Raw: out += ch; break;
      case ByteFormat::Text: out += b < 32 ? '.' : ch; break;
      case ByteFormat::Binary: out += std::to_string(b); out += sep; break;
      case ByteFormat::Hex: out += kHex[b >> 4]; out += kHex[b & 15]; out += ' '; break;
    }
  }
  return out;
}

namespace {
// Index of the first character after the last '\' or ':', or 0 if there is none. "C:x.txt"
// therefore splits into "C:" and "x.txt".
std::size_t NameStart(std::string_view name) {
  const std::size_t at = name.find_last_of("\\:");
  return at == std::string_view::npos ? 0 : at + 1;
}
}  // namespace

std::string PathPart(std::string_view name) { return std::string(name.substr(0, NameStart(name))); }

// The dot is searched only after the folder, so the one in C:\a.b\c is not mistaken for an
// extension. The last dot counts: "a.tar.gz" gives "a.tar", and ExtPart gives "gz".
std::string NamePart(std::string_view name) {
  std::string_view base = name.substr(NameStart(name));
  const std::size_t dot = base.rfind('.');
  return std::string(dot == std::string_view::npos ? base : base.substr(0, dot));
}

std::string ExtPart(std::string_view name) {
  std::string_view base = name.substr(NameStart(name));
  const std::size_t dot = base.rfind('.');
  return dot == std::string_view::npos ? std::string() : std::string(base.substr(dot + 1));
}

// Both bounds are fitted to the text before the emptiness test, so substr is never asked for a
// start past the end: 10 to 20 of five characters becomes 10 to 5 and gives nothing.
std::string CharRange(std::string_view text, long long from, long long to) {
  if (from < 1) from = 1;
  if (to > static_cast<long long>(text.size())) to = static_cast<long long>(text.size());
  if (to < from) return {};
  return std::string(text.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1)));
}

std::optional<std::uint32_t> HeaderOffset(std::string_view head) {
  if (head.size() < 64) return std::nullopt;
  std::uint32_t v = 0;
  // Runs from byte 63 down to 60, so the highest byte is shifted in first and the result does not
  // depend on the machine's byte order: 80 00 00 00 in hexadecimal gives 128.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(head[60 + static_cast<std::size_t>(i)]);
  return v;
}

std::string ExecutableType(char headerByte) {
  if (headerByte == 'N') return "NE";
  if (headerByte == 'P') return "PE";
  return "!!";
}

double TwoSecondStamp(double dateTime) {
  // floor rather than truncation keeps the time of day positive for dates below zero: -1.25 is day
  // -2 and 0.75 of a day.
  const double days = std::floor(dateTime);
  // Whole seconds of the day, rounded to the nearest first so that 12:00:01.9999 stays 12:00:01.
  long long seconds = std::llround((dateTime - days) * 86400.0 * 1000.0) / 1000;
  // An odd second loses one: 12:00:03 is second 43203 and becomes 43202, 12:00:02.
  seconds -= seconds % 2;
  return days + static_cast<double>(seconds) / 86400.0;
}

}  // namespace taluma
