#include "language/Lists.h"

#include <algorithm>
#include <array>

#include "loader/Container.h"
#include "language/Runtime.h"
#include "language/Values.h"

namespace taluma {
namespace {

ElementListFinder elementFinder = nullptr;
DroppedFilesTaker droppedFiles = nullptr;

// Case-blind order of sorted lists and SORT.
int CompareNoCase(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(UpperAscii(a[i]));
    const auto y = static_cast<unsigned char>(UpperAscii(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

bool IsIdentifier(std::string_view text) {
  if (text.empty()) return false;
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (!letter(text[0])) return false;
  return std::all_of(text.begin(), text.end(), [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

bool ListAccess::HasCurrent() const {
  const int i = Index();
  return i >= 0 && static_cast<std::size_t>(i) < Count();
}

void ListAccess::Advance() { SetIndex(Index() + 1); }

std::string ListAccess::CurrentItem(int column) const {
  return HasCurrent() ? Item(static_cast<std::size_t>(Index()), column) : std::string();
}

std::string ListAccess::Text() const {
  const bool table = Kind() == ListKind::Table;
  std::string out;
  for (std::size_t i = 0; i < Count(); ++i) {
    out += Item(i, -1);
    out += table ? "\r" : "\r\n";
  }
  return out;
}

void ListAccess::SetText(std::string_view text) {
  Clear();
  AppendText(text);
}

void ListAccess::AppendText(std::string_view text) {
  for (const std::string& line : SplitLines(text)) Add(line);
}

bool ListAccess::Sort(int) { return false; }
bool ListAccess::Reverse(int) { return false; }

std::size_t ListAccess::SelectedCount() const { return HasCurrent() ? 1 : 0; }

std::string StringList::Item(std::size_t i, int) const { return i < items_.size() ? items_[i] : std::string(); }

void StringList::SetText(std::string_view text) {
  const int keep = index_;
  Clear();
  AppendText(text);
  index_ = keep;  // ASSIGN and PASTE leave the current index alone
}

void StringList::Add(const std::string& text) {
  if (!sorted_) {
    items_.push_back(text);
    return;
  }
  const auto at = std::lower_bound(items_.begin(), items_.end(), text,
                                   [](const std::string& a, const std::string& b) { return CompareNoCase(a, b) < 0; });
  if (at != items_.end() && CompareNoCase(*at, text) == 0) return;  // already present
  items_.insert(at, text);
}

void StringList::InsertAtCurrent(const std::string& text) {
  if (sorted_) {
    Add(text);  // a sorted list has no place but its order
    return;
  }
  const auto at = static_cast<std::size_t>(std::clamp(index_, 0, static_cast<int>(items_.size())));
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), text);
}

void StringList::ReplaceCurrent(const std::string& text) {
  if (!HasCurrent()) {
    Add(text);
    return;
  }
  if (sorted_) {
    items_.erase(items_.begin() + index_);
    Add(text);
    return;
  }
  items_[static_cast<std::size_t>(index_)] = text;
}

void StringList::DeleteCurrent() {
  if (!HasCurrent()) return;
  items_.erase(items_.begin() + index_);
  if (static_cast<std::size_t>(index_) >= items_.size()) index_ = std::max(0, static_cast<int>(items_.size()) - 1);
}

void StringList::Clear() {
  items_.clear();
  index_ = 0;
}

bool StringList::Sort(int) {
  std::stable_sort(items_.begin(), items_.end(),
                   [](const std::string& a, const std::string& b) { return CompareNoCase(a, b) < 0; });
  return true;
}

bool StringList::Reverse(int) {
  std::reverse(items_.begin(), items_.end());
  return true;
}

void StringList::Assign(std::vector<std::string> items) {
  if (!sorted_) {
    items_ = std::move(items);
    return;
  }
  items_.clear();
  for (const std::string& s : items) Add(s);
}

StringList* NumberedList(int number) {
  if (number < 1 || number > kListCount) return nullptr;
  return Rt().lists[static_cast<std::size_t>(number - 1)].get();
}

bool CreateNumberedList(int number, bool sorted) {
  if (number < 1 || number > kListCount || NumberedList(number)) return false;
  Rt().lists[static_cast<std::size_t>(number - 1)] = std::make_unique<StringList>(sorted);
  return true;
}

void CloseNumberedList(int number) {
  if (number >= 1 && number <= kListCount) Rt().lists[static_cast<std::size_t>(number - 1)].reset();
}

void ReleaseAllLists() {
  for (auto& l : Rt().lists) l.reset();
}

ListRef ResolveList(std::string_view text) {
  const std::string_view t = Trimmed(text);
  int number = t.empty() ? 99 : ReadInt(t);
  if (number == kNotANumber) number = 99;
  if (number >= 1 && number <= kListCount) return {number, NumberedList(number)};
  if (Rt().dialogOpen && elementFinder && IsIdentifier(t)) return {0, elementFinder(t)};
  return {};
}

ListAccess* ListOrError(std::string_view text) {
  ListAccess* list = ResolveList(text).list;
  if (!list) SetError(kErrInvalidList);
  return list;
}

void SetElementListFinder(ElementListFinder finder) { elementFinder = finder; }

void SetDroppedFilesTaker(DroppedFilesTaker taker) { droppedFiles = taker; }
std::vector<std::string> TakeDroppedFiles() { return droppedFiles ? droppedFiles() : std::vector<std::string>{}; }

}  // namespace taluma
