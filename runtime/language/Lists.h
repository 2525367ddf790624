#pragma once
// The string lists: 32 numbered lists owned by the runtime, and the list-like elements of the current
// dialog, reached through one access layer that the LIST command and the list functions share.
// Windows-free.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace taluma {

inline constexpr int kListCount = 32;

// What one list may hold: loads and copies that would pass either are refused whole (the OK flag
// cleared, the list as it was), so a script cannot take all memory with one LIST LOADFILE.
inline constexpr std::size_t kMaxListItems = std::size_t{4} << 20;  // 4,194,304 items
inline constexpr std::size_t kMaxListBytes = std::size_t{64} << 20;  // 64 MiB of item text
// No text longer than this can fit: every item brings at most a CR LF pair with it.
inline constexpr std::uint64_t kMaxListTextBytes = kMaxListBytes + 2 * kMaxListItems;

// What is behind a list argument; LIST and the list functions treat some kinds differently
// (SORT with a column, LOADFILE adding instead of replacing, @ITEMS).
enum class ListKind { Numbered, ListBox, Combo, BitList, BitCombo, Table };

// One list as the commands and functions see it. The current index is an int: numbered lists let it
// run past the end (@next), elements use -1 for "no selection".
class ListAccess {
 public:
  virtual ~ListAccess() = default;

  virtual ListKind Kind() const = 0;
  virtual std::size_t Count() const = 0;
  virtual int Index() const = 0;
  virtual void SetIndex(int index) = 0;
  bool HasCurrent() const;
  // One step on: numbered lists by one (past the end too), elements to the next item or to -1.
  virtual void Advance();

  // Item i; for a table `column` < 0 is the caption and all sub-items joined by tabs, 0 the caption
  // alone, n > 0 sub-item n (empty when it does not exist). Other kinds ignore the column.
  virtual std::string Item(std::size_t i, int column = -1) const = 0;
  // Item i's text where a list holds it as such, otherwise Item(i) in `scratch`.
  virtual std::string_view ItemView(std::size_t i, std::string& scratch) const {
    scratch = Item(i);
    return scratch;
  }
  // The current item written into `out`, which keeps its buffer, then one step on when `advance`:
  // how @item and @next walk a list. False, with `out` untouched, when there is no current item.
  virtual bool TakeCurrent(int column, bool advance, std::string& out);
  std::string CurrentItem(int column = -1) const;  // empty when there is no current item

  // Items joined by CR LF (a table: each row followed by a lone CR).
  virtual std::string Text() const;
  // Length of Text(), found without building it.
  virtual std::size_t TextLength() const;
  // Whether the lines of `text` fit within the limits above, replacing the items or added to them.
  bool FitsText(std::string_view text, bool replacing) const;
  // Replaces the items by the lines of `text`, split at CR, LF or CR LF.
  virtual void SetText(std::string_view text);
  // Adds each line of `text` at the end.
  void AppendText(std::string_view text);

  virtual void Add(const std::string& text) = 0;            // a sorted list inserts in order
  virtual void InsertAtCurrent(const std::string& text) = 0;
  virtual void ReplaceCurrent(const std::string& text) = 0;  // adds at the end with no current item
  virtual void DeleteCurrent() = 0;                          // caller checks HasCurrent first
  virtual void Clear() = 0;

  // Sorts ascending without regard to case (a table by 1-based `column`, <= 1 the caption);
  // Reverse reverses (a table sorts descending). False when this kind cannot be sorted.
  virtual bool Sort(int column);
  virtual bool Reverse(int column);

  // Selection queries the list functions need; a numbered list answers from its current index.
  virtual std::size_t SelectedCount() const;
  virtual bool MultiSelect() const { return false; }
  virtual bool IsSelected(std::size_t /*i*/) const { return false; }
};

// A numbered list with an optional sorted mode. The items' bytes live in one buffer and each item is
// an offset and a length into it (8 bytes an item), so a list of a million short lines costs little
// more than its text; replaced and deleted items leave dead bytes that are squeezed out once they
// outweigh the live ones.
class StringList final : public ListAccess {
 public:
  explicit StringList(bool sorted = false) : sorted_(sorted) {}

  ListKind Kind() const override { return ListKind::Numbered; }
  std::size_t Count() const override { return spans_.size(); }
  int Index() const override { return index_; }
  void SetIndex(int index) override { index_ = index; }
  std::string Item(std::size_t i, int column = -1) const override;
  std::string_view ItemView(std::size_t i, std::string&) const override { return View(i); }
  bool TakeCurrent(int column, bool advance, std::string& out) override;
  std::string_view View(std::size_t i) const;
  std::size_t TextLength() const override;
  std::size_t Bytes() const { return bytes_.size() - dead_; }  // the live items' text
  void SetText(std::string_view text) override;
  void Add(const std::string& text) override;
  void InsertAtCurrent(const std::string& text) override;
  void ReplaceCurrent(const std::string& text) override;
  void DeleteCurrent() override;
  void Clear() override;
  bool Sort(int column) override;
  bool Reverse(int column) override;

  bool Sorted() const { return sorted_; }
  // Replaces all items at once (the fillers: registry, windows, processes, fonts).
  void Assign(const std::vector<std::string>& items);

 private:
  struct Span {
    std::uint32_t offset;
    std::uint32_t length;
  };
  Span Store(std::string_view text);
  std::size_t SortedPlace(std::string_view text, bool& present) const;
  void Forget(const Span& span);
  void Squeeze();

  std::string bytes_;
  std::vector<Span> spans_;
  std::size_t dead_ = 0;  // bytes of bytes_ no span covers
  bool sorted_ = false;
  int index_ = 0;
};

// The numbered list `number` (1..32), or nullptr when it does not exist or the number is outside.
StringList* NumberedList(int number);
// Creates list `number`; false when it exists already or the number is outside 1..32.
bool CreateNumberedList(int number, bool sorted);
void CloseNumberedList(int number);
void ReleaseAllLists();  // shut-down and interpreter reset

// What a list argument names. `number` is 1..32 for a numbered list (whether or not it exists;
// `list` is then that list or nullptr), 0 for an element (`list` set) or for no list at all.
struct ListRef {
  int number = 0;
  ListAccess* list = nullptr;
};
ListRef ResolveList(std::string_view text);

// For readers of an existing list: the list, or nullptr with error 4 set.
ListAccess* ListOrError(std::string_view text);

// Letters, digits and '_', not starting with a digit: what element names must be.
bool IsIdentifier(std::string_view text);

// LIST DROPFILES: takes (and forgets) the files of the last drag-and-drop, from the dialog side
// (Runtime::hooks); none until the dialogs are installed.
std::vector<std::string> TakeDroppedFiles();

}  // namespace taluma
