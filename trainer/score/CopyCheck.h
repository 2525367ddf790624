#pragma once
// The copy check: what the learner typed aligned against what was sent, with every error placed and
// counted. Windows-free.
//
// Both texts become a sequence of characters and breaks. A sent text counts only characters that
// have a Morse code (upper-cased first, so a saved lower-case test reads the same); everything else,
// blanks, line ends and characters sent as gaps alike, is a break, and a run of breaks is one. A typed
// text counts every visible character, so a typed character that has no code is simply wrong; blanks,
// tabs and line ends are its breaks.
//
// The alignment is a weighted edit distance: a wrong, missed or extra character costs 2, a missed or
// extra break 1 (so a run-together group is cheap and never outweighs a character), and a character is
// never paired with a break. Among alignments of the least cost the one with the most right
// characters wins, so a swapped pair counts as one missed and one extra character, one of the two
// right.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace score {

// What one column of the alignment shows.
enum class Mark : char {
  kRight,        // the sent character, typed
  kWrong,        // another character typed in its place
  kMissed,       // a sent character with nothing typed for it
  kExtra,        // a typed character with nothing sent there
  kBreak,        // a break in both
  kBreakMissed,  // a sent break the copy runs together
  kBreakExtra,   // a break typed inside a sent group
};

// One column: the sent and the typed token ('\0' where there is none, ' ' for a break).
struct Column {
  char sent;
  char typed;
  Mark mark;
};

// The characters typed for one sent character: how often it was sent, how often right, and what
// was typed instead ('\0' counts the times nothing was).
struct CharTally {
  std::int64_t sent = 0;
  std::int64_t right = 0;
  std::map<char, std::int64_t> typedInstead;
};

struct CopyCheck {
  std::vector<Column> columns;
  std::int64_t sent = 0;   // sent characters: blanks, line ends and gaps not counted
  std::int64_t right = 0;  // of those, typed right
  std::int64_t wrong = 0, missed = 0, extra = 0;
  std::map<char, CharTally> tallies;  // by sent character

  // right of sent in per cent, rounded half up; 0 when nothing was sent.
  int Percent() const;
};

// Each table of the alignment is at most this many cells (2 bits each): 32 MiB.
inline constexpr std::int64_t kMaxAlignmentCells = std::int64_t{1} << 27;

struct CheckResult {
  bool ok = false;
  std::string error;  // one line, when !ok
  CopyCheck check;
};

// Aligns `typed` against `sent`. Fails only when the two are so long and so far apart that the
// alignment would pass kMaxAlignmentCells.
CheckResult CheckCopy(std::string_view sent, std::string_view typed);

// The tokens as the alignment sees them: upper case, breaks as single blanks, none at either end.
std::string SentTokens(std::string_view sent);
std::string TypedTokens(std::string_view typed);

// "45 of 50 characters right (90%)"
std::string ScoreLine(const CopyCheck& check);

// The sent characters with the most errors (wrong or missed), most first, at most `count`:
// "M (3 of 12), H (1 of 8)". Empty when there were none.
std::string MostMissedLine(const CopyCheck& check, int count = 5);

// The whole result as text, lines ended by `lineEnd`: the alignment in blocks of at most `width`
// columns (a "Sent" row, a "Typed" row with '_' where nothing stands, and a row of marks: x wrong,
// - missed, + extra), the errors in words, the characters most often missed, and the score line last.
std::string FormatCheck(const CopyCheck& check, std::size_t width = 60, std::string_view lineEnd = "\n");

}  // namespace score
