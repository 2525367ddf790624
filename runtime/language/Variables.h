#pragma once
// Where variables live and how stored references name them. Windows-free.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "language/Runtime.h"

namespace taluma {

// The value named by the reference whose '%' is at `at`, and the reference's length in bytes (2 or 3);
// nullptr when the bytes after the '%' name no variable (the '%' is then an ordinary character).
const std::string* ReferencedValue(const std::string& line, std::size_t at, std::size_t& length);

// A reference read once: where its value lives, found again in a step each time it is read (the
// current frame changes with every call level).
struct VariableRef {
  enum class Where : std::uint8_t { kNone, kProgramPath, kFrame, kGlobal, kEmpty };
  Where where = Where::kNone;
  std::uint16_t index = 0;
};
// The reference whose '%' is at `at`, and its length in bytes; kNone (the '%' is an ordinary
// character) exactly where ReferencedValue gives nullptr.
VariableRef DecodeReference(const std::string& line, std::size_t at, std::size_t& length);
// What a reference to nothing reads as.
inline const std::string kEmptyValue;
// The value a decoded reference names now (inline: planned calls read their references this way).
inline const std::string& ValueOf(VariableRef ref) {
  Runtime& rt = Rt();
  switch (ref.where) {
    case VariableRef::Where::kFrame: return rt.frames.back()[ref.index];
    case VariableRef::Where::kGlobal: return rt.globals[ref.index];
    case VariableRef::Where::kProgramPath: return rt.program.path;
    default: return kEmptyValue;
  }
}
inline bool operator==(VariableRef a, VariableRef b) { return a.where == b.where && a.index == b.index; }

// Whole numbers a number function wrote into a string (a variable, most often), remembered with the
// text they were written as: a counter read back by the next statement is not parsed again. An
// entry is chosen by the string's address but taken only when the string holds exactly the text it
// was made from, so a string changed any other way is simply not found (and a number found for
// another string with the same text is still that text's number). Texts of up to eight bytes only.
namespace detail {
// Up to eight bytes as one word: the first and last four (or two) bytes, overlapping where they
// meet, so equal words of one length mean equal texts.
inline std::uint64_t ShortTextBits(const char* p, std::size_t n) {
  if (n >= 4) {
    std::uint32_t head, tail;
    std::memcpy(&head, p, 4);
    std::memcpy(&tail, p + n - 4, 4);
    return head | std::uint64_t{tail} << (8 * (n - 4));
  }
  if (n >= 2) {
    std::uint16_t head, tail;
    std::memcpy(&head, p, 2);
    std::memcpy(&tail, p + n - 2, 2);
    return head | std::uint64_t{tail} << (8 * (n - 2));
  }
  return n == 1 ? static_cast<unsigned char>(*p) : 0;
}
struct NumberMemo {
  std::uint64_t bits = 0;
  std::uint32_t size = ~0u;  // no text has this size: an unused entry is never taken
  std::int32_t value = 0;
};
inline std::array<NumberMemo, 8> gNumberMemos;
inline NumberMemo& NumberMemoFor(const std::string& text) {
  return gNumberMemos[(reinterpret_cast<std::uintptr_t>(&text) >> 5) % gNumberMemos.size()];
}
}  // namespace detail
// `text` now holds IntText(value).
inline void RememberNumber(const std::string& text, std::int32_t value) {
  if (text.size() > 8) return;
  detail::NumberMemoFor(text) = {detail::ShortTextBits(text.data(), text.size()), static_cast<std::uint32_t>(text.size()), value};
}
// The number `text` reads as, when its entry holds that text.
inline bool RememberedNumber(const std::string& text, std::int32_t& value) {
  const detail::NumberMemo& memo = detail::NumberMemoFor(text);
  if (memo.size != text.size() || memo.bits != detail::ShortTextBits(text.data(), text.size())) return false;
  value = memo.value;
  return true;
}

// Stores `value` under an upper-cased name: "%A", "%1", a stored global reference, or the name of an
// element of the current dialog (with no dialog open nothing is stored; a name no element of the
// current dialog has is error 5).
void AssignVariable(const std::string& name, const std::string& value);
// The dialog side of that: puts the value into the current dialog's element of that name as
// DIALOG SET does; false when it has no such element.
using ElementAssigner = bool (*)(std::string_view name, const std::string& value);
void SetElementAssigner(ElementAssigner assigner);

// One field of a PARSE value: cuts the next field off the front of `value` (fields are separated by
// `sep`; a leading quoted stretch may hold separators) and returns it trimmed, without its quotes.
std::string NextParseField(std::string& value, char sep);

}  // namespace taluma
