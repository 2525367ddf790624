#pragma once
// Where variables live and how stored references name them. Windows-free.

#include <cstddef>
#include <string>
#include <string_view>

#include "language/Runtime.h"

namespace taluma {

// The value named by the reference whose '%' is at `at`, and the reference's length in bytes (2 or 3);
// nullptr when the bytes after the '%' name no variable (the '%' is then an ordinary character).
const std::string* ReferencedValue(const std::string& line, std::size_t at, std::size_t& length);

// The reference whose '%' is at `at`, and its length in bytes; kNone (the '%' is an ordinary
// character) exactly where ReferencedValue gives nullptr.
VariableRef DecodeReference(const std::string& line, std::size_t at, std::size_t& length);
// What a reference to nothing reads as.
inline const std::string kEmptyValue;
// The value a decoded reference names now (inline: compiled lines read their references this way).
inline const std::string& ValueOf(VariableRef ref) {
  Runtime& rt = TheRuntime();
  switch (ref.where) {
    case VariableRef::Where::kFrame: return rt.frames.back()[ref.index];
    case VariableRef::Where::kGlobal: return rt.globals[ref.index];
    case VariableRef::Where::kProgramPath: return rt.program.path;
    default: return kEmptyValue;
  }
}
// A variable's value as a plain integer (see PlainInt), the number a number function left in it found
// without reading its text again.
inline bool PlainIntValue(const std::string& value, std::int32_t& number) {
  return TheRuntime().numbers.Recall(value, number) || PlainInt(value.data(), value.size(), number);
}
// The variable an upper-cased %-name (at least two characters) stores to: kNone when the number it
// spells is outside the variables.
VariableRef AssignTarget(const std::string& name);
// A target AssignTarget found.
inline std::string& SlotOf(VariableRef ref) {
  Runtime& rt = TheRuntime();
  return ref.where == VariableRef::Where::kFrame ? rt.frames.Slot(ref.index) : rt.globals[ref.index];
}
// Past the blanks and '=' signs after an assignment's name; `sawEquals` tells whether one was there.
std::size_t PastEquals(const std::string& line, std::size_t pos, bool& sawEquals);

// Stores `value` under an upper-cased name: "%A", "%1", a stored global reference, or the name of an
// element of the current dialog (with no dialog open nothing is stored; a name no element of the
// current dialog has is error 5).
void AssignVariable(const std::string& name, const std::string& value);
// The dialog side of that is Hooks::assignToElement.

// One field of a PARSE value: cuts the next field off the front of `value` (fields are separated by
// `sep`; a leading quoted stretch may hold separators) and returns it trimmed, without its quotes.
std::string NextParseField(std::string& value, char sep);

}  // namespace taluma
