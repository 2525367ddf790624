#pragma once
// The learner's record: one row per checked session, kept in a tab-separated text file with a header
// line, so a spreadsheet opens it as it is. Windows-free.
//
// Columns, in this order (a reader ignores any further ones):
//   date           local time the session was checked, "YYYY-MM-DD HH:MM:SS"
//   type           koch, letters, numbers, file, qso, callsigns, words, recognition, or "type" and
//                  the practice type's number for one this version does not name
//   wpm            character speed
//   effective_wpm  the speed the word PARIS and its gap were sent at, spacing included
//   koch_level     the Koch character count the session used
//   sent, right    characters sent (blanks, line ends and gaps not counted) and typed right
//   percent        right of sent, rounded (for the spreadsheet; a reader recomputes it)
//   characters     per sent character "C:sent:right", blank-separated, e.g. "W:20:19 B:22:20"
//   confusions     what was typed instead, "C>T:count" ("C>:count" when nothing was), e.g. "B>W:2"
//                  (a typed character without a Morse code is written ~)
//   response_ms    per character "C:mean:count" of the response times of instant recognition
// Characters are listed in Koch order, then the other punctuation. ':', '>', '~' and the blank have no
// Morse code, so they never stand for a character.
//
// The file is replaced whole (written beside it, then renamed over it), so a crash leaves either the
// old or the new file. The rows already there are kept byte for byte: a new session only appends a
// line. A file that is not a record, or holds a row that cannot be read, is left alone and no session
// is added to it until the learner sets it aside (SetAside).

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "score/CopyCheck.h"

namespace progress {

inline constexpr std::string_view kRecordHeader =
    "date\ttype\twpm\teffective_wpm\tkoch_level\tsent\tright\tpercent\tcharacters\tconfusions\tresponse_ms";

// A record larger than this is refused unread (about 300,000 sessions).
inline constexpr std::int64_t kMaxRecordBytes = std::int64_t{64} << 20;

// One character's figures within a session.
struct CharStats {
  std::int64_t sent = 0;
  std::int64_t right = 0;
  std::map<char, std::int64_t> typedInstead;  // '\0': nothing typed
  std::int64_t responseMsTotal = 0;
  std::int64_t responses = 0;
};

struct SessionRow {
  std::string date;
  std::string type;
  int wpm = 0;
  int effectiveWpm = 0;
  int kochLevel = 0;
  std::int64_t sent = 0;
  std::int64_t right = 0;
  std::map<char, CharStats> chars;

  int Percent() const;
  // Adds a check's figures (characters, right, confusions) to this row.
  void AddCheck(const score::CopyCheck& check);
  // Adds one response time, in milliseconds, for character c.
  void AddResponse(char c, std::int64_t ms);
};

// The name of a practice type in the record.
std::string PracticeTypeName(int type);
inline constexpr const char* kRecognitionType = "recognition";

// The order characters are listed in: Koch order, then the punctuation outside it.
const std::string& CharacterOrder();

// A row as one line, without the line end.
std::string FormatRow(const SessionRow& row);
// Reads one line (without its line end); false with the reason when it is not a row.
bool ParseRow(std::string_view line, SessionRow& row, std::string& why);

// A record file's text, read.
struct ParsedRecord {
  std::vector<SessionRow> rows;   // the rows that could be read, oldest first
  std::vector<std::string> lines; // their lines as they stand in the file
  bool damaged = false;
  std::string problem;            // why it is damaged: the first bad line and what is wrong
};
ParsedRecord ParseRecord(std::string_view text);

// "YYYY-MM-DD HH:MM:SS" in local time.
std::string LocalDateTime(std::int64_t secondsSinceEpoch);

// The record file. Every call reads the file afresh, so a session recorded by another copy of the
// trainer meanwhile is not lost.
class RecordStore {
 public:
  // Moves a finished temporary file over the record in one step; true on success. The system
  // decides how: the C library's rename does it on POSIX systems (RenameCommit) but will not replace
  // an existing file on Windows, whose front end passes its own.
  using Commit = std::function<bool(const std::string& from, const std::string& to)>;
  static bool RenameCommit(const std::string& from, const std::string& to);

  RecordStore(std::string path, Commit commit);

  const std::string& Path() const { return path_; }

  enum class State { kMissing, kReadable, kDamaged, kUnreadable };
  struct Loaded {
    State state = State::kMissing;
    ParsedRecord record;
    std::string message;  // for the learner, when the state is kDamaged or kUnreadable
  };
  Loaded Load() const;

  // Adds a row; or, when replaceLine is the file's last line, puts the row in its place (a session
  // checked again). Returns the line written, or an empty string with error set.
  std::string Add(const SessionRow& row, const std::string& replaceLine, std::string& error) const;

  // A damaged record: renames it to path + ".damaged-N.tsv" and writes a new record of its readable
  // rows. Returns the name the old file got, or an empty string with error set.
  std::string SetAside(std::string& error) const;

 private:
  bool WriteWhole(const std::string& content, std::string& error) const;

  std::string path_;
  Commit commit_;
};

}  // namespace progress
