/*
 * Holds the item lists that scripts fill, walk and edit, and finds the list an argument names. The
 * general access layer builds walking, joining and splitting from a few virtual calls, while the
 * numbered kind works straight on one byte buffer with a span for each item. Storing appends to
 * that buffer, removal only counts dead bytes, and squeezing copies the live ones together, so an
 * offset or view holds only until the buffer next changes. Numbered lists live in the runtime's
 * slots, where list n sits at index n - 1.
 */
#include "language/Lists.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>

#include "loader/Container.h"
#include "language/Runtime.h"
#include "language/Values.h"

namespace taluma {
namespace {

// Calls `f` with each line of `text`, split at CR, LF or CR LF, as the line store splits a script;
// no copy of the lines is made.
template <typename F>
void ForEachLine(std::string_view text, F&& f) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    f(text.substr(start, i - start));
    // CR LF counts as one break; without this step the LF would end a second, empty line.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // Text that ends in a break brings no extra empty item: "a" CR LF gives one line, while "a" CR
  // LF CR LF "b" gives "a", "" and "b".
  if (start < text.size()) f(text.substr(start));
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
  // The sign is tested before the cast, since -1 (no selection) would turn into a huge unsigned
  // number.
  return i >= 0 && static_cast<std::size_t>(i) < Count();
}

void ListAccess::Advance() { SetIndex(Index() + 1); }

bool ListAccess::TakeCurrent(int column, bool advance, std::string& out) {
  if (!HasCurrent()) return false;
  // Copied before the step, because Advance changes what Index() returns.
  out = Item(static_cast<std::size_t>(Index()), column);
  if (advance) Advance();
  return true;
}

std::string ListAccess::CurrentItem(int column) const {
  return HasCurrent() ? Item(static_cast<std::size_t>(Index()), column) : std::string();
}

std::string ListAccess::Text() const {
  const bool table = Kind() == ListKind::Table;
  std::string out;
  // TextLength must count the same separators as the loop below; here it only sizes the buffer.
  out.reserve(TextLength());
  for (std::size_t i = 0; i < Count(); ++i) {
    out += Item(i, -1);
    out += table ? "\r" : "\r\n";
  }
  return out;
}

std::size_t ListAccess::TextLength() const {
  const std::size_t sep = Kind() == ListKind::Table ? 1 : 2;
  std::size_t n = 0;
  for (std::size_t i = 0; i < Count(); ++i) n += Item(i, -1).size() + sep;
  return n;
}

void ListAccess::SetText(std::string_view text) {
  Clear();
  AppendText(text);
}

void ListAccess::AppendText(std::string_view text) {
  ForEachLine(text, [this](std::string_view line) { Add(std::string(line)); });
}

bool ListAccess::FitsText(std::string_view text, bool replacing) const {
  std::size_t lines = 0, bytes = 0;
  ForEachLine(text, [&](std::string_view line) {
    ++lines;
    bytes += line.size();
  });
  // When replacing, the present items are about to go and count for nothing.
  std::size_t haveItems = replacing ? 0 : Count();
  std::size_t haveBytes = 0;
  // The cast relies on StringList being the class that reports Numbered. For other kinds only the
  // new bytes are measured, though their item count still applies.
  if (!replacing && Kind() == ListKind::Numbered) haveBytes = static_cast<const StringList*>(this)->Bytes();
  // The std::min keeps the unsigned subtraction from wrapping when a list is already past a limit:
  // the room left is then 0 and only empty text fits. Duplicates that a sorted list would drop are
  // counted too.
  return lines <= kMaxListItems - std::min(haveItems, kMaxListItems) &&
         bytes <= kMaxListBytes - std::min(haveBytes, kMaxListBytes);
}

bool ListAccess::Sort(int) { return false; }
bool ListAccess::Reverse(int) { return false; }

std::size_t ListAccess::SelectedCount() const { return HasCurrent() ? 1 : 0; }

std::string_view StringList::View(std::size_t i) const {
  if (i >= spans_.size()) return {};
  return std::string_view(bytes_).substr(spans_[i].offset, spans_[i].length);
}

std::string StringList::Item(std::size_t i, int) const { return std::string(View(i)); }

bool StringList::TakeCurrent(int, bool advance, std::string& out) {
  if (!HasCurrent()) return false;
  const Span span = spans_[static_cast<std::size_t>(index_)];
  out.clear();  // then appended: cheaper than a general assign, which allows for overlap
  out.append(bytes_.data() + span.offset, span.length);
  if (advance) ++index_;  // one step on, past the end too
  return true;
}

std::size_t StringList::TextLength() const { return Bytes() + 2 * spans_.size(); }

// Appends the bytes and returns their span without adding it to spans_; until the caller does
// that, a squeeze would drop them.
StringList::Span StringList::Store(std::string_view text) {
  // Offsets are 32-bit: the limits keep the live text far below that, and dead bytes are squeezed
  // out before they could push the buffer past it.
  if (bytes_.size() + text.size() > UINT32_MAX) Squeeze();
  if (bytes_.size() + text.size() > UINT32_MAX) throw std::length_error("String list too large");
  const Span span{static_cast<std::uint32_t>(bytes_.size()), static_cast<std::uint32_t>(text.size())};
  bytes_.append(text);
  return span;
}

// Call this once the span is out of spans_ or overwritten, as Squeeze keeps whatever spans_ still
// lists. Both conditions must hold: 70,000 dead bytes in a buffer of 100,000 are squeezed out, in
// one of 200,000 they stay.
void StringList::Forget(const Span& span) {
  dead_ += span.length;
  if (dead_ > (std::size_t{1} << 16) && dead_ > bytes_.size() / 2) Squeeze();
}

void StringList::Squeeze() {
  std::string live;
  live.reserve(bytes_.size() - dead_);
  // Walks the items in list order, so the new buffer also holds their bytes in that order. Only
  // offsets change; indexes and lengths stay as they were.
  for (Span& span : spans_) {
    const auto offset = static_cast<std::uint32_t>(live.size());
    live.append(bytes_, span.offset, span.length);
    span.offset = offset;
  }
  bytes_ = std::move(live);
  dead_ = 0;
}

// Binary search for the first item not below `text`, which is both the place to insert and the
// only place an equal item need be looked for. With "Apple" and "pear", "PEAR" ends at 1 with
// `present` set, and "zoo" ends at 2, the end.
std::size_t StringList::SortedPlace(std::string_view text, bool& present) const {
  std::size_t lo = 0, hi = spans_.size();
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    if (CompareNoCase(View(mid), text) < 0) lo = mid + 1;
    else hi = mid;
  }
  present = lo < spans_.size() && CompareNoCase(View(lo), text) == 0;
  return lo;
}

void StringList::SetText(std::string_view text) {
  // Saved because Clear sets the index to 0.
  const int keep = index_;
  Clear();
  // Sized once: growing by doubling would hold up to twice the text while a big file loads.
  std::size_t lines = 0, bytes = 0;
  ForEachLine(text, [&](std::string_view line) {
    ++lines;
    bytes += line.size();
  });
  bytes_.reserve(bytes);
  spans_.reserve(lines);
  ForEachLine(text, [this](std::string_view line) {
    // Sorted lists go through Add for order and duplicates, so the line count reserved above is an
    // upper bound for them.
    if (sorted_) Add(std::string(line));
    else spans_.push_back(Store(line));
  });
  index_ = keep;  // ASSIGN and PASTE leave the current index alone
}

void StringList::Add(const std::string& text) {
  if (!sorted_) {
    spans_.push_back(Store(text));
    return;
  }
  bool present = false;
  const std::size_t at = SortedPlace(text, present);
  // A sorted list holds no two items that differ only in case; the first one stays and the new
  // text is dropped.
  if (present) return;
  spans_.insert(spans_.begin() + static_cast<std::ptrdiff_t>(at), Store(text));
}

void StringList::InsertAtCurrent(const std::string& text) {
  if (sorted_) {
    Add(text);  // a sorted list has no place but its order
    return;
  }
  // The index may lie outside the list: with 3 items, 7 inserts at the end and -1 at the front. It
  // is not moved, so an index within the list now names the new item.
  const auto at = static_cast<std::size_t>(std::clamp(index_, 0, static_cast<int>(spans_.size())));
  spans_.insert(spans_.begin() + static_cast<std::ptrdiff_t>(at), Store(text));
}

void StringList::ReplaceCurrent(const std::string& text) {
  if (!HasCurrent()) {
    Add(text);
    return;
  }
  const auto i = static_cast<std::size_t>(index_);
  if (sorted_) {
    const Span old = spans_[i];
    // Taken out before Add, or the old text would count as a duplicate of a replacement that
    // differs only in case. The index stays, though the new text may land elsewhere.
    spans_.erase(spans_.begin() + index_);
    Add(text);
    Forget(old);
    return;
  }
  Span& span = spans_[i];
  if (text.size() <= span.length) {  // fits where the old text was
    bytes_.replace(span.offset, text.size(), text);
    // The tail of the old text is left as a gap: 4 bytes over 10 leave 6 dead.
    dead_ += span.length - text.size();
    span.length = static_cast<std::uint32_t>(text.size());
    return;
  }
  const Span old = span;
  spans_[i] = Store(text);
  Forget(old);
}

void StringList::DeleteCurrent() {
  if (!HasCurrent()) return;
  const Span old = spans_[static_cast<std::size_t>(index_)];
  spans_.erase(spans_.begin() + index_);
  Forget(old);
  // The index now names the item that followed. After deleting the last of 3 it steps back from 2
  // to 1, and on an emptied list it is 0.
  if (static_cast<std::size_t>(index_) >= spans_.size()) index_ = std::max(0, static_cast<int>(spans_.size()) - 1);
}

void StringList::Clear() {
  // A list refilled in a loop keeps its buffers, as long as they are modest: growing them again on
  // every pass costs more than the filling. A big list gives its memory back.
  constexpr std::size_t kKeptBytes = std::size_t{1} << 20;
  if (bytes_.capacity() > kKeptBytes) std::string().swap(bytes_);
  else bytes_.clear();
  if (spans_.capacity() * sizeof(Span) > kKeptBytes) std::vector<Span>().swap(spans_);
  else spans_.clear();
  dead_ = 0;
  index_ = 0;
}

bool StringList::Sort(int) {
  // Only the spans are reordered, the bytes stay put. Being stable, the sort leaves items that
  // differ only in case in their former order.
  std::stable_sort(spans_.begin(), spans_.end(), [this](const Span& a, const Span& b) {
    const std::string_view text(bytes_);
    return CompareNoCase(text.substr(a.offset, a.length), text.substr(b.offset, b.length)) < 0;
  });
  return true;
}

bool StringList::Reverse(int) {
  std::reverse(spans_.begin(), spans_.end());
  return true;
}

void StringList::Assign(const std::vector<std::string>& items) {
  const int keep = index_;
  Clear();
  index_ = keep;
  for (const std::string& s : items) Add(s);
}

StringList* NumberedList(int number) {
  if (number < 1 || number > kListCount) return nullptr;
  return TheRuntime().lists[static_cast<std::size_t>(number - 1)].get();
}

bool CreateNumberedList(int number, bool sorted) {
  // An existing list is never replaced; it has to be closed first.
  if (number < 1 || number > kListCount || NumberedList(number)) return false;
  TheRuntime().lists[static_cast<std::size_t>(number - 1)] = std::make_unique<StringList>(sorted);
  return true;
}

void CloseNumberedList(int number) {
  if (number >= 1 && number <= kListCount) TheRuntime().lists[static_cast<std::size_t>(number - 1)].reset();
}

void ReleaseAllLists() {
  for (auto& l : TheRuntime().lists) l.reset();
}

ListRef ResolveList(std::string_view text) {
  const std::string_view t = Trimmed(text);
  // 99 stands for "no list number": it lies outside 1..32, so empty and non-numeric text falls
  // through to the element lookup.
  int number = t.empty() ? 99 : ReadInt(t);
  if (number == kNotANumber) number = 99;
  // A valid number is returned even when no such list exists, so "5" with slot 5 empty gives 5 and
  // nullptr.
  if (number >= 1 && number <= kListCount) return {number, NumberedList(number)};
  // Elements can be named only while a dialog is open and the hook is installed. A number out of
  // range, such as "40", starts with a digit and so is no identifier.
  if (const auto finder = TheRuntime().hooks.elementList; TheRuntime().dialogOpen && finder && IsIdentifier(t)) return {0, finder(t)};
  return {};
}

ListAccess* ListOrError(std::string_view text) {
  ListAccess* list = ResolveList(text).list;
  if (!list) SetError(kErrInvalidList);
  return list;
}

std::vector<std::string> TakeDroppedFiles() {
  const auto taker = TheRuntime().hooks.droppedFiles;
  return taker ? taker() : std::vector<std::string>{};
}

}  // namespace taluma
