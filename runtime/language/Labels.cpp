#include "language/Labels.h"

#include "language/Values.h"

namespace taluma {
namespace {

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  return true;
}

}  // namespace

void LabelTable::Build(const LineStore& lines) {
  entries_.clear();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.size() > 1 && line[0] == ':') entries_.push_back({line.substr(1, kMaxName), i});
  }
}

std::optional<std::size_t> LabelTable::Find(std::string_view name) const {
  for (const Entry& e : entries_)
    if (EqualNoCase(e.name, name)) return e.line;
  return std::nullopt;
}

}  // namespace taluma
