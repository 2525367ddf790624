#pragma once
// Packed keyword strings and the tables that map their words to handlers. Every keyword family of the
// language (commands, functions, LIST operations, OPTION words, flag and style words) is a packed
// string: words written one after another, some sharing letters. A word is matched by the position of
// its first occurrence, so a leading part of a keyword selects that keyword unless it occurs earlier
// inside another one; the tables depend on exactly this. Rows name a word and what it selects; its
// position is computed at compile time, and a table whose rows cannot all be told apart by it does not
// compile. Windows-free.

#include <array>
#include <cstddef>
#include <initializer_list>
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

// True when every letter of `packed` belongs to one of `words` at that word's first occurrence. A
// string that is only its words run together fails this when a word written into it is captured by
// an earlier occurrence: the copy written for it is left over.
template <typename Words, typename WordOf>
constexpr bool SpelledOut(std::string_view packed, const Words& words, WordOf wordOf) {
  for (std::size_t at = 0; at < packed.size(); ++at) {
    bool covered = false;
    for (const auto& w : words) {
      const std::string_view word = wordOf(w);
      const std::size_t position = FindKeyword(packed, word);
      if (position != 0 && position - 1 <= at && at < position - 1 + word.size()) covered = true;
    }
    if (!covered) return false;
  }
  return true;
}

// A packed string whose positions are used as switch labels:
//   constexpr PackedWords kModes{"HIGHREALTIMEIDLE"};
//   static_assert(kModes.SpelledBy({"HIGH", "REALTIME", "IDLE"}));
//   switch (kModes.Find(word)) { case kModes["HIGH"]: ... }
// Indexing with a word that does not occur fails to compile where it is a constant; two words sharing
// a first occurrence fail as duplicate case labels.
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
  // For a string of whole words: they spell it out (see SpelledOut).
  consteval bool SpelledBy(std::initializer_list<std::string_view> words) const {
    return SpelledOut(packed_, words, [](std::string_view w) { return w; });
  }

 private:
  std::string_view packed_;
};

// One row of a keyword table: the word, what it selects, and a few bits of meaning a family may give
// it (for example "needs an open dialog"). The position is the table's to fill in.
template <typename Handler>
struct KeywordRow {
  std::string_view word;
  Handler handler;
  unsigned flags = 0;
  std::size_t position = 0;  // the word's first occurrence in the table's string
};

// True when every row's position is its word's first occurrence in `packed`, and every word has its
// own position: a word whose first occurrence is another row's is captured by it, and its own row
// could never be reached.
template <typename Row>
constexpr bool PositionsMatch(std::string_view packed, std::span<const Row> rows) {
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

  constexpr bool Consistent() const { return PositionsMatch<Row>(packed_, rows_); }
  // For a string that is only the rows' words: they spell it out, so none was captured (see SpelledOut).
  constexpr bool SpelledByRows() const {
    return SpelledOut(packed_, rows_, [](const Row& row) { return row.word; });
  }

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

// Deduces the size from a braced list of rows and works out their positions; a word that is not in
// the string, or is captured by another row's occurrence, stops the compilation here:
//   constexpr auto kT = MakeKeywordTable<H>("...", {{"WORD", Handler}, ...});
template <typename Handler, std::size_t N>
consteval KeywordTable<Handler, N> MakeKeywordTable(std::string_view packed, const KeywordRow<Handler> (&rows)[N]) {
  std::array<KeywordRow<Handler>, N> copy{};
  for (std::size_t i = 0; i < N; ++i) {
    copy[i] = rows[i];
    copy[i].position = FindKeyword(packed, rows[i].word);
    if (copy[i].position == 0) throw "keyword row: the word is not in the packed string";
    for (std::size_t j = 0; j < i; ++j)
      if (copy[j].position == copy[i].position) throw "keyword row: the word is captured by another row's occurrence";
  }
  return KeywordTable<Handler, N>(packed, copy);
}

// The words of a packed string, for the tools that read the language's vocabulary (the script checker
// and the reference's coverage test): the packed string alone cannot tell where its words end
// ("CLOSEEK" is CLOSE and SEEK). Words are separated by blanks; a word written with a leading '-'
// occurs in the string but selects nothing (its command answers it as an unknown word).
class KeywordList {
 public:
  constexpr KeywordList(std::string_view packed, std::string_view words) : packed_(packed), words_(words) {}

  // Calls f(word, selects) for every listed word, in the order written. Defined before Consistent:
  // clang does not evaluate a member template defined after the constant expression that calls it.
  template <typename F>
  constexpr void ForEach(F f) const {
    std::size_t i = 0;
    while (i < words_.size()) {
      if (words_[i] == ' ') {
        ++i;
        continue;
      }
      std::size_t end = words_.find(' ', i);
      if (end == std::string_view::npos) end = words_.size();
      const bool inert = words_[i] == '-';
      f(words_.substr(i + (inert ? 1 : 0), end - i - (inert ? 1 : 0)), !inert);
      i = end;
    }
  }
  // True when every word occurs at a position of its own and the words spell the string out (see
  // SpelledOut): a word added to the string and not listed here fails the check.
  constexpr bool Consistent() const {
    std::array<std::string_view, kMaxWords> words{};
    std::size_t count = 0;
    bool ok = true;
    ForEach([&](std::string_view word, bool) {
      if (count == kMaxWords) {
        ok = false;
        return;
      }
      const std::size_t at = FindKeyword(packed_, word);
      if (at == 0) ok = false;
      for (std::size_t i = 0; i < count; ++i)
        if (FindKeyword(packed_, words[i]) == at) ok = false;
      words[count++] = word;
    });
    return ok && SpelledOut(packed_, std::span<const std::string_view>(words.data(), count),
                            [](std::string_view w) { return w; });
  }
  constexpr std::string_view Packed() const { return packed_; }
  constexpr std::string_view Words() const { return words_; }

 private:
  static constexpr std::size_t kMaxWords = 64;
  std::string_view packed_;
  std::string_view words_;
};

// A family of words that follow a command (its subcommands, or the words one of its arguments
// takes), as the vocabulary export hands them to the checker and the reference.
struct KeywordFamily {
  std::string_view owner;  // the command, and its subcommand where the words follow one: "DIALOG ADD"
  std::string_view role;   // what the words are: "subcommand", "type", "style", "kind", ...
  KeywordList words;
  unsigned argument = 1;   // the command's argument (1-based, a subcommand counted) that takes them
  bool repeated = false;   // every argument from there on, until an empty one, takes one
  bool leadingWord = false;  // only the argument's first word is matched ("SAVEPOS Main")
  std::string_view exact;    // blank-separated words the command compares whole, beside the packed ones
};

}  // namespace taluma
