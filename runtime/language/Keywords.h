#pragma once
// Packed keyword strings and the tables that map their words to handlers. Every keyword family of the
// language (commands, functions, LIST operations, OPTION words, flag and style words) is a packed
// string: words written one after another, some sharing letters. A word is matched by the position of
// its first occurrence, so a leading part of a keyword selects that keyword unless it occurs earlier
// inside another one; the tables depend on exactly this. Positions are computed at compile time and
// each table checks, with a static_assert where it is defined, that they are the positions its rows
// were written with. Windows-free.

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace taluma {

// 1-based position of the first occurrence of `word` in `packed`; 0 when it does not occur or is
// empty. The same function answers at compile time (constants, checks) and at run time (lookups).
constexpr std::size_t FindKeyword(std::string_view packed, std::string_view word) {
  if (word.empty()) return 0;
  const std::size_t at = packed.find(word);
  return at == std::string_view::npos ? 0 : at + 1;
}

// A packed string whose positions are used as switch labels:
//   constexpr PackedWords kModes{"HIGHREALTIMEIDLE"};
//   switch (kModes.Find(word)) { case kModes["HIGH"]: ... }
// Indexing with a word that does not occur fails to compile where it is a constant.
class PackedWords {
 public:
  constexpr explicit PackedWords(std::string_view packed) : packed_(packed) {}

  consteval std::size_t operator[](std::string_view word) const {
    const std::size_t position = FindKeyword(packed_, word);
    if (position == 0) throw "word is not in the packed string";
    return position;
  }
  constexpr std::size_t Find(std::string_view upperWord) const { return FindKeyword(packed_, upperWord); }
  constexpr std::string_view Text() const { return packed_; }

 private:
  std::string_view packed_;
};

// One row of a keyword table: the word, the position it was written with, what it selects, and a few
// bits of meaning a family may give it (for example "needs an open dialog").
template <typename Handler>
struct KeywordRow {
  std::string_view word;
  std::size_t position;
  Handler handler;
  unsigned flags = 0;
};

// True when every row's position is its word's first occurrence in `packed`, and every word has its
// own position (two rows with one position would make the second unreachable).
template <typename Handler>
constexpr bool PositionsMatch(std::string_view packed, std::span<const KeywordRow<Handler>> rows) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].position == 0 || FindKeyword(packed, rows[i].word) != rows[i].position) return false;
    for (std::size_t j = 0; j < i; ++j)
      if (rows[j].position == rows[i].position) return false;
  }
  return true;
}

// A packed string and its rows. Lookups match a word by first occurrence, then the row holding that
// position; a word with no row (a prefix that lands inside a keyword, a keyword not built) finds none.
template <typename Handler, std::size_t N>
class KeywordTable {
 public:
  using Row = KeywordRow<Handler>;

  constexpr KeywordTable(std::string_view packed, const std::array<Row, N>& rows) : packed_(packed), rows_(rows) {}

  constexpr bool Consistent() const { return PositionsMatch<Handler>(packed_, rows_); }

  // The row an upper-cased word selects; nullptr when none.
  constexpr const Row* Find(std::string_view upperWord) const { return AtPosition(FindKeyword(packed_, upperWord)); }
  constexpr const Row* AtPosition(std::size_t position) const {
    if (position == 0) return nullptr;
    for (const Row& row : rows_)
      if (row.position == position) return &row;
    return nullptr;
  }
  // A word's position, for switch labels; fails to compile for a word that is not in the string.
  consteval std::size_t operator[](std::string_view word) const { return PackedWords(packed_)[word]; }

  constexpr std::string_view Packed() const { return packed_; }
  constexpr std::span<const Row> Rows() const { return rows_; }

 private:
  std::string_view packed_;
  std::array<Row, N> rows_;
};

// Deduces the size from a braced list of rows: KeywordTable kT = MakeKeywordTable<H>("...", {{...}, ...});
template <typename Handler, std::size_t N>
constexpr KeywordTable<Handler, N> MakeKeywordTable(std::string_view packed, const KeywordRow<Handler> (&rows)[N]) {
  std::array<KeywordRow<Handler>, N> copy{};
  for (std::size_t i = 0; i < N; ++i) copy[i] = rows[i];
  return KeywordTable<Handler, N>(packed, copy);
}

}  // namespace taluma
