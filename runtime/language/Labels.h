#pragma once
// The label table: where each ":name" line is. Windows-free.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "loader/Script.h"

namespace taluma {

class LabelTable {
 public:
  static constexpr std::size_t kMaxName = 64;

  // One entry per line longer than one character that starts with ':', in line order; the name is the
  // rest of the line cut to 64 characters, untrimmed. Duplicates are kept: only the first is found.
  void Build(const LineStore& lines);
  void Clear() { entries_.clear(); }

  // Line index of the first label whose name equals `name` ignoring ASCII case.
  std::optional<std::size_t> Find(std::string_view name) const;

  struct Entry {
    std::string name;
    std::size_t line;
  };
  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

}  // namespace taluma
