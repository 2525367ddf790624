#pragma once
// Where variables live and how stored references name them. Windows-free.

#include <cstddef>
#include <cstdint>
#include <string>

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

// Stores `value` under an upper-cased name: "%A", "%1", a stored global reference, or the name of an
// element of the current dialog.
void AssignVariable(const std::string& name, const std::string& value);

// One field of a PARSE value: cuts the next field off the front of `value` (fields are separated by
// `sep`; a leading quoted stretch may hold separators) and returns it trimmed, without its quotes.
std::string NextParseField(std::string& value, char sep);

}  // namespace taluma
