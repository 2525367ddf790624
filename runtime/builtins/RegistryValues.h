#pragma once
// Registry values as the script writes and reads them, and whole-tree copies. Windows-free: the
// registry itself is reached through the registry slice of the platform.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace taluma {

// A value ready to be stored: the system type and the bytes.
struct RegData {
  std::uint32_t type = 0;
  std::string bytes;
};

// The value a type word and a script text stand for. Unset (with `error` set to the run-time error
// code) for a type word at an unlisted position or an integer kind whose text is no integer. A
// binary value keeps at most `maxBytes` bytes.
std::optional<RegData> ValueFromText(std::string_view typeWord, const std::string& text, char fieldSep,
                                     std::size_t maxBytes, int& error);

// The script text of a stored value; unset for a type the script cannot read. A binary value longer
// than `maxBytes` is unset with `error` set.
std::optional<std::string> TextFromValue(std::uint32_t type, const std::string& bytes, char fieldSep,
                                         std::size_t maxBytes, int& error);

// "String", "ExpandString", "Binary", "Integer", "Multi" or "Unsupported".
std::string_view TypeName(std::uint32_t type);

// How a tree copy went.
enum class TreeCopy { NotDone, Done, Failed };

// Copies root\from with its values and sub-keys to root\to when `from` exists and `to` does not (and
// is not inside `from`). The copy is read back and compared; if anything differs or fails, the partial
// copy is removed and the source is left as it was. With `move` the source is deleted only after a
// copy that compared equal.
TreeCopy CopyRegistryTree(std::int64_t root, const std::string& from, const std::string& to, bool move);

}  // namespace taluma
