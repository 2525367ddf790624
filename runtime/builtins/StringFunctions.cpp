// Text functions: case, trimming, parts, padding, single characters, keystroke tokens, byte
// conversions and scrambling. Positions are 1-based, as scripts write them.
#include <cmath>
#include <cstdint>

#include "language/Lookups.h"
#include "loader/Random.h"
#include "language/Runtime.h"
#include "language/Settings.h"
#include "language/Values.h"
#include "builtins/Dispatch.h"
#include "language/Md5.h"
#include "language/Numbers.h"

namespace taluma {
namespace {

// Seeds the keystream when the key is not an integer; part of the scrambled files' format.
constexpr std::uint32_t kDefaultEncryptSeed = 0x6B3D9A51u;

// The text is put into out first and changed there, so the argument, a read-only view, stays as it
// was.
void UpperOf(const std::string_view* args, std::string& out) {
  SetText(out, args[0]);
  UpperInPlace(out);
}

void LowerOf(const std::string_view* args, std::string& out) {
  SetText(out, args[0]);
  // Just the bytes A to Z move, so accented letters and other bytes above 127 stay as they are.
  // 'Q' is 16 past 'A' and becomes the letter 16 past 'a', 'q'.
  for (char& ch : out)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
}

void TrimOf(const std::string_view* args, std::string& out) { SetText(out, Trimmed(args[0])); }
// Counts bytes, so a NUL inside the text counts like another character.
NumberResult LenOf(const std::string_view* args) { return {true, static_cast<std::int32_t>(args[0].size())}; }

std::string AscFunction(ArgCursor& c) {
  const std::string text = NextFuncArg(c);
  if (text.empty()) {
    SetError(kErrFunctionArgMissing);
    return {};
  }
  // The cast to unsigned char keeps bytes above 127 positive: byte 0xE9 gives 233, where a signed
  // char would give -23.
  return IntText(static_cast<unsigned char>(text[0]));
}

std::string ChrFunction(ArgCursor& c) {
  const std::int32_t code = NextFuncInt(c);
  if (!TheRuntime().okFlag) return {};
  // Keeps the low eight bits of the code, so 321 (0x141) gives 'A' (0x41) and -1 gives character
  // 255. Code 0 gives a one-byte string holding a NUL, not an empty string.
  return std::string(1, static_cast<char>(static_cast<std::uint32_t>(code) & 0xFF));
}

// Shared body of the functions that stand for one fixed character. The argument is still read, so
// the cursor moves past it, and its text is dropped.
std::string OneCharacter(ArgCursor& c, char ch) {
  NextFuncArg(c);
  return std::string(1, ch);
}
std::string CrFunction(ArgCursor& c) { return OneCharacter(c, '\r'); }
std::string LfFunction(ArgCursor& c) { return OneCharacter(c, '\n'); }
std::string EscFunction(ArgCursor& c) { return OneCharacter(c, '\x1b'); }
std::string FsepFunction(ArgCursor& c) { return OneCharacter(c, CurrentSettings().fieldSep); }
// Unlike its neighbours this one keeps its argument and puts the tab behind it.
std::string TabFunction(ArgCursor& c) { return NextFuncArg(c) + '\t'; }

// Cuts a text at its first NUL, so "ab", NUL, "xyz" becomes "ab". A text without a NUL comes back
// unchanged.
std::string AdjustFunction(ArgCursor& c) {
  std::string text = NextFuncArg(c);
  const std::size_t nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);
  return text;
}

// The start of a part: 0, negative or not a number means "no part".
std::int32_t FromPosition(NumberArg a) { return a.value == kNotANumber ? 0 : a.value; }

// The end of a part: empty or not a number is the start itself; negative counts back from the end.
std::int64_t ToPosition(NumberArg a, std::int32_t from, std::size_t length) {
  // The not-a-number marker is tested before the sign, so it is not taken for a position. With
  // length 10, an end of -3 becomes 7. The sum is made in 64 bits, so a long text cannot overflow
  // it.
  if (a.empty || a.value == kNotANumber) return from;
  return a.value < 0 ? std::int64_t{a.value} + static_cast<std::int64_t>(length) : a.value;
}

// The 1-based part of a text that @substr and @strdel name; `from` is 0 when they name none.
struct TextPart {
  // 1-based. It may lie past the end of the text, because PartOf limits just the end; whoever uses
  // the part checks this.
  std::int64_t from = 0;
  std::int64_t to = 0;  // at most the text's length
};

// Turns the two position arguments into a part for a text of this length. For length 5, positions
// 2 and 9 give 2 to 5. The end can still come before the start, or be zero or negative after
// counting back, and the callers test for that.
TextPart PartOf(std::size_t length, NumberArg fromArg, NumberArg toArg) {
  TextPart p;
  const std::int32_t from = FromPosition(fromArg);
  if (from > 0) {
    p.from = from;
    p.to = std::min(ToPosition(toArg, from, length), static_cast<std::int64_t>(length));
  }
  return p;
}

// Three outcomes: no part named gives the whole text, a part past the end or with its end before
// its start gives an empty one, and the rest is copied. For "abcdef" with 2 and 4 that is
// substr(1, 3), "bcd". The middle test must come before substr, which throws when the start lies
// beyond the text.
void PartInto(std::string_view text, const TextPart& p, std::string& out) {
  if (p.from == 0) SetText(out, text);
  else if (p.from > static_cast<std::int64_t>(text.size()) || p.to < p.from) out.clear();
  else SetText(out, text.substr(static_cast<std::size_t>(p.from - 1), static_cast<std::size_t>(p.to - p.from + 1)));
}
void SubstrOf(const std::string_view* args, std::string& out) {
  // Whether a position was empty travels with its number, because an empty end means one
  // character: "abc", 2 and an empty end give "b".
  PartInto(args[0], PartOf(args[0].size(), {ReadInt(args[1]), args[1].empty()}, {ReadInt(args[2]), args[2].empty()}), out);
}
// The positions are read as numbers only.
std::string SubstrFunction(ArgCursor& c) {
  // Backing store for the view on the next line, so it has to live as long as text is used.
  std::string scratch;
  const std::string_view text = NextFuncArgView(c, scratch);
  // Read in a statement of its own, because C++ does not fix the order in which call arguments are
  // evaluated and the start must leave the cursor before the end does.
  const NumberArg from = NextFuncNumber(c);
  std::string out;
  PartInto(text, PartOf(text.size(), from, NextFuncNumber(c)), out);
  return out;
}

std::string StrdelFunction(ArgCursor& c) {
  std::string text = NextFuncArg(c);
  const NumberArg from = NextFuncNumber(c);
  const TextPart p = PartOf(text.size(), from, NextFuncNumber(c));
  // Where @substr would give the whole text or nothing, deletion leaves the text alone. The test
  // also keeps erase from being called with a start past the end, which would throw.
  if (p.from == 0 || p.from > static_cast<std::int64_t>(text.size()) || p.to < p.from) return text;
  // Both ends are included: "abcdef" with 2 and 4 loses three characters from offset 1 and becomes
  // "aef".
  text.erase(static_cast<std::size_t>(p.from - 1), static_cast<std::size_t>(p.to - p.from + 1));
  return text;
}

std::string StrinsFunction(ArgCursor& c) {
  std::string text = NextFuncArg(c);
  const std::int32_t at = FromPosition(NextFuncNumber(c));
  // Read before the position is judged, so the cursor passes the three arguments even when nothing
  // is inserted.
  const std::string insertion = NextFuncArg(c);
  if (at <= 0) return text;
  // The insertion goes in front of the character at that position: "X" at 3 in "abc" gives "abXc".
  // A position past the end is pulled back to the end, so the text is appended.
  text.insert(std::min(static_cast<std::size_t>(at - 1), text.size()), insertion);
  return text;
}

// Case-blind unless EXACT, searched over the texts as they are.
NumberResult PosOf(const std::string_view* args) {
  const std::string_view part = args[0], text = args[1];
  // Without this an empty part would be found at offset 0 and reported as position 1.
  if (part.empty()) return {true, 0};
  const std::size_t at = EqualsNoCase(args[2], "EXACT") ? text.find(part) : FindNoCase(text, part);
  // Offsets count from 0 and results from 1, which leaves 0 free for "not found". "lo" in "hello"
  // is at offset 3 and gives 4.
  return {true, at == std::string::npos ? 0 : static_cast<std::int32_t>(at + 1)};
}

std::string FillFunction(ArgCursor& c) {
  const std::int32_t length = ReadInt(NextFuncArg(c));
  std::string text = NextFuncArg(c);
  const std::string modeText = NextFuncArg(c);
  if (length == kNotANumber || length <= 0) {
    SetError(kErrBadFunctionArg);
    return {};
  }
  const auto want = static_cast<std::size_t>(length);
  // A text that already fills the length is cut and returned before the mode is looked at, so a
  // bad mode letter goes unreported here.
  if (text.size() >= want) return text.substr(0, want);
  // Asked before the padding is built, while the wanted length is still just a number. From here
  // on pad is at least 1.
  RequireLineRoom(want);
  const std::size_t pad = want - text.size();
  // The first letter of the mode decides, in either case, and an empty mode counts as L. The
  // letter names the side the text stays on, so L pads behind it and R in front.
  switch (modeText.empty() ? 'L' : UpperAscii(modeText[0])) {
    case 'L': return text + std::string(pad, ' ');
    case 'R': return std::string(pad, ' ') + text;
    case 'C': {
      // Before blank number max(P div 2, 1): P div 2 - 1 blanks lead when P >= 2.
      const std::size_t before = std::max<std::size_t>(pad / 2, 1) - 1;
      // With 5 blanks to add, 1 leads and 4 trail. With 1 blank, none leads and it trails.
      return std::string(before, ' ') + text + std::string(pad - before, ' ');
    }
    case 'Z': return std::string(pad, '\0');
    default: SetError(kErrBadFunctionArg); return {};
  }
}

// Keystroke tokens: character 31 and a marker code, read by the window key sender.
std::string Wrapped(ArgCursor& c, unsigned char press) {
  // The opening code is passed in and the closing one is the next number: 248 and 249 for shift,
  // 250 and 251 for ctrl, 252 and 253 for alt. A new pair must keep that spacing.
  std::string out{'\x1f', static_cast<char>(press)};
  out += NextFuncArg(c);
  out += '\x1f';
  out += static_cast<char>(press + 1);
  return out;
}
std::string ShiftFunction(ArgCursor& c) { return Wrapped(c, 248); }
std::string CtrlFunction(ArgCursor& c) { return Wrapped(c, 250); }
std::string AltFunction(ArgCursor& c) { return Wrapped(c, 252); }

// A named key as a virtual-key token; modifier words in the name are looked up but left out.
std::string KeyFunction(ArgCursor& c) {
  const std::uint16_t shortcut = ShortcutFromText(Upper(NextFuncArg(c)));
  // The low byte of a shortcut is the key and the high bits hold the modifiers, so a zero low byte
  // means that no key was recognised.
  const auto key = static_cast<unsigned char>(shortcut & 0xFF);
  if (key == 0) {
    SetError(kErrBadFunctionArg);
    return {};
  }
  return std::string{'\x1f', static_cast<char>(key)};
}

// The address of a frame slot's text, for library calls that take a buffer.
std::string AddrFunction(ArgCursor& c) {
  const std::string name = NextFuncArg(c);
  // Slot 0 doubles as "no valid name", so %0 is refused together with malformed names.
  std::size_t slot = 0;
  if (name.size() == 2 && name[0] == '%') {
    // %1 to %9 are slots 1 to 9, and %A to %Z are slots 10 to 35. The name is not upper-cased
    // first, so %a is refused.
    if (name[1] >= '1' && name[1] <= '9') slot = static_cast<std::size_t>(name[1] - '0');
    else if (name[1] >= 'A' && name[1] <= 'Z') slot = static_cast<std::size_t>(name[1] - 'A' + 10);
  }
  if (slot == 0) {
    SetError(kErrFunctionArgMissing);
    return {};
  }
  // Taken from the innermost frame and returned as a decimal number. A string may move its buffer
  // when it changes, so the number holds just as long as that slot is left as it is.
  const auto address = reinterpret_cast<std::uintptr_t>(TheRuntime().frames.back()[slot].c_str());
  return std::to_string(address);
}

std::string BinaryFunction(ArgCursor& c) {
  const std::string type = Upper(NextFuncArg(c));
  const std::string value = NextFuncArg(c);
  std::size_t bytes = 0;
  // A type is known by where it first occurs in the packed text, and words may overlap: DWORD
  // starts at 9 and WORD inside it at 10. So "D" selects DWORD and "W" selects WORD.
  constexpr PackedWords kTypes{"LARGEINTDWORDBYTE"};
  switch (kTypes.Find(type)) {
    case kTypes["LARGE"]: bytes = 8; break;
    case kTypes["INT"]: case kTypes["DWORD"]: bytes = 4; break;
    case kTypes["WORD"]: bytes = 2; break;
    case kTypes["BYTE"]: bytes = 1; break;
    default: SetError(kErrBadFunctionArg); return {};
  }
  std::string out;
  if (bytes == 8) {
    double v = ReadFloat(value).value_or(0.0);
    // Splits off the lowest byte on each pass. For 258, q is 1.0078125, whose fraction times 256
    // is 2; v becomes 1, and the next pass gives 1. The bytes are therefore 2, 1 and six zeros,
    // lowest first.
    for (int i = 0; i < 8; ++i) {
      const double q = v / 256;
      const double byte = std::trunc((q - std::trunc(q)) * 256);
      out += static_cast<char>(static_cast<std::int64_t>(byte) & 0xFF);
      v = std::trunc(q);
    }
    return out;
  }
  std::int32_t n = ReadInt(value);
  if (n == kNotANumber) n = 0;
  const auto bits = static_cast<std::uint32_t>(n);
  // Lowest byte first, with higher bits dropped by the narrow types: 258 as WORD gives bytes 2 and
  // 1, and 65537 as WORD gives 1 and 0. Shifting the unsigned copy brings in zeros for negative
  // numbers too.
  for (std::size_t i = 0; i < bytes; ++i) out += static_cast<char>((bits >> (8 * i)) & 0xFF);
  return out;
}

std::string ValFunction(ArgCursor& c) {
  const std::string bytes = NextFuncArg(c);
  if (bytes.empty() || bytes.size() > 8) {
    SetError(kErrBadFunctionArg);
    return {};
  }
  double v = 0;
  // Runs from the last byte to the first, since the lowest byte comes first: bytes 2 and 1 give 1
  // * 256 + 2 = 258. The result is not negative, and above 2^53 a double can no longer hold each
  // whole number.
  for (std::size_t i = bytes.size(); i-- > 0;) v = v * 256 + static_cast<unsigned char>(bytes[i]);
  return FloatText(v);
}

std::string EncryptFunction(ArgCursor& c) {
  std::string text = NextFuncArg(c);
  const std::string key = Upper(NextFuncArg(c));
  // Returns the digest before the generator is touched, so this key neither reads nor changes its
  // state.
  if (key == "MD5") return Md5Hex(text);
  Rng& rng = ScriptRng();
  // The generator is shared with the script, so its state is kept here and put back after the
  // loop. Otherwise a call would shift the script's own random sequence.
  const std::uint32_t saved = rng.State();
  const std::int32_t seed = ReadInt(key);
  rng.Seed(seed == kNotANumber ? kDefaultEncryptSeed : static_cast<std::uint32_t>(seed));
  // The mask has its top bit set, so each byte changes: a draw of 5 gives mask 0x85 and turns 'A'
  // (0x41) into 0xC4. XOR undoes itself, so a second call with the same key restores the text.
  for (char& ch : text) ch = static_cast<char>(static_cast<unsigned char>(ch) ^ (rng.Next(128) | 128u));
  rng.Seed(saved);
  return text;
}

// Rows made by TextRow take their arguments as plain views. SUBSTR has both forms, a cursor
// handler and a text one, and the two must agree because they share PartOf and PartInto.
constexpr FunctionEntry kStrings[] = {
    {"ASC", AscFunction},
    {"CHR", ChrFunction},
    {"CR", CrFunction},
    {"ALT", AltFunction},
    {"CTRL", CtrlFunction},
    {"ADDR", AddrFunction},
    {"BINARY", BinaryFunction},
    {"ADJUST", AdjustFunction},
    {"ESC", EscFunction},
    {"ENCRYPT", EncryptFunction},
    {"FILL", FillFunction},
    {"FSEP", FsepFunction},
    TextRow<1, NumberText<LenOf>>("LEN"),
    {"KEY", KeyFunction},
    TextRow<1, LowerOf>("LOWER"),
    {"LF", LfFunction},
    TextRow<3, NumberText<PosOf>>("POS"),
    {.word = "SUBSTR", .handler = SubstrFunction, .text = {SubstrOf, 3}},
    {"STRDEL", StrdelFunction},
    {"STRINS", StrinsFunction},
    {"SHIFT", ShiftFunction},
    {"TAB", TabFunction},
    TextRow<1, TrimOf>("TRIM"),
    TextRow<1, UpperOf>("UPPER"),
    {"VAL", ValFunction},
};
// The build stops here when the rows do not pass the check, so an added or renamed word has to
// satisfy it.
static_assert(FunctionRowsMatch(kStrings));

}  // namespace

std::span<const FunctionEntry> StringFunctions() { return kStrings; }

}  // namespace taluma
