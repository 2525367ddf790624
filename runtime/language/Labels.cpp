/*
 * Collects the script's labels in one pass over its lines, then answers each lookup by walking
 * that list from the front.
 */
#include "language/Labels.h"

#include "language/Values.h"

namespace taluma {
void LabelTable::Build(const LineStore& lines) {
  entries_.clear();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.size() > 1 && line[0] == ':') entries_.push_back({line.substr(1, kMaxName), i});
  }
}

std::optional<std::size_t> LabelTable::Find(std::string_view name) const {
  for (const Entry& e : entries_)
    if (EqualsNoCase(e.name, name)) return e.line;
  return std::nullopt;
}

}  // namespace taluma
