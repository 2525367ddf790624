/*
 * Keeps the practice record as a tab-separated text file that is read and rewritten whole.
 * FormatRow and ParseRow are the two halves of one row format and must change together;
 * ParseRecord runs ParseRow over the lines and marks the record damaged when one does not fit.
 * RecordStore::Add reads the file, refuses a damaged or unreadable one, adds the row and hands the
 * full content to WriteWhole, which swaps it in through a temporary file. SetAside is the way out
 * of damage: it renames the old file and starts a new one from the rows that could be read.
 */
#include "Record.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <memory>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "morse/MorseCode.h"

namespace progress {
namespace {

constexpr std::size_t kColumns = 11;
constexpr std::int64_t kMaxCount = 1'000'000'000'000;

bool HasCode(char c) { return !morse::CodeFor(static_cast<unsigned char>(c)).empty(); }

// A typed character as the record writes it.
char Written(char typed) { return typed == '\0' ? '\0' : HasCode(typed) ? typed : '~'; }

// Neighbouring separators give empty pieces and an empty text gives one, so a doubled blank shows
// up as a bad entry. The pieces are views into text, which has to outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t from = 0;;) {
    const std::size_t at = text.find(separator, from);
    parts.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) return parts;
    from = at + 1;
  }
}

bool ParseCount(std::string_view text, std::int64_t max, std::int64_t& value) {
  // Thirteen digits are enough for kMaxCount and stay far below the int64 limit, so the loop
  // cannot overflow before the final comparison.
  if (text.empty() || text.size() > 13) return false;
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value <= max;
}

bool ParseSmall(std::string_view text, int& value) {
  std::int64_t v = 0;
  if (!ParseCount(text, 100000, v)) return false;
  value = static_cast<int>(v);
  return true;
}

// "C:a:b" entries of one field; calls take(c, a, b) for each.
template <typename Take>
bool ParseTriples(std::string_view field, std::string& why, Take take) {
  // An empty field is valid and means no character has such an entry. Without this return, Split
  // would yield one empty entry and the row would fail.
  if (field.empty()) return true;
  for (const std::string_view entry : Split(field, ' ')) {
    const std::vector<std::string_view> parts = Split(entry, ':');
    std::int64_t a = 0, b = 0;
    if (parts.size() != 3 || parts[0].size() != 1 || !HasCode(parts[0][0]) || !ParseCount(parts[1], kMaxCount, a) ||
        !ParseCount(parts[2], kMaxCount, b) || !take(parts[0][0], a, b)) {
      why = "\"" + std::string(entry) + "\"";
      return false;
    }
  }
  return true;
}

bool ParseConfusions(std::string_view field, SessionRow& row, std::string& why) {
  if (field.empty()) return true;
  for (const std::string_view entry : Split(field, ' ')) {
    // C>T:count or C>:count
    const std::size_t colon = entry.rfind(':');
    std::int64_t count = 0;
    // With the last colon at index 3 a character was typed, as in E>I:3; at index 2 there is none,
    // as in E>:2, which is stored under '\0'.
    const bool shape = entry.size() >= 4 && entry[1] == '>' && colon != std::string_view::npos && (colon == 2 || colon == 3);
    if (!shape || !HasCode(entry[0]) || !ParseCount(entry.substr(colon + 1), kMaxCount, count) || count == 0 ||
        (colon == 3 && entry[2] != '~' && !HasCode(entry[2]))) {
      why = "\"" + std::string(entry) + "\"";
      return false;
    }
    row.chars[entry[0]].typedInstead[colon == 3 ? entry[2] : '\0'] += count;
  }
  return true;
}

// The line end the file uses: a record saved by a spreadsheet on Windows may end its lines in CR LF.
std::string LineEndOf(const std::string& content) {
  const std::size_t lf = content.find('\n');
  return (lf != std::string::npos && lf > 0 && content[lf - 1] == '\r') ? "\r\n" : "\n";
}

// Missing and failed are kept apart because Add starts a new record for a missing file; taking a
// failed read for a missing file would replace the rows in it.
enum class ReadState { kRead, kMissing, kFailed, kTooLarge };

ReadState ReadWhole(const std::string& path, std::string& content) {
  errno = 0;
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return errno == ENOENT ? ReadState::kMissing : ReadState::kFailed;
  content.clear();
  char chunk[65536];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
    content.append(chunk, got);
    // Checked after each chunk, so an oversized file is given up at most 64 KiB past the limit
    // instead of being loaded whole.
    if (static_cast<std::int64_t>(content.size()) > kMaxRecordBytes) return ReadState::kTooLarge;
  }
  return std::ferror(file.get()) ? ReadState::kFailed : ReadState::kRead;
}

bool Exists(const std::string& path) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  return file != nullptr;
}

}  // namespace

int SessionRow::Percent() const {
  if (sent <= 0) return 0;
  return static_cast<int>((200 * right + sent) / (2 * sent));
}

// Adds to what the row already holds, so several checks can be summed in one row. Typed characters
// without a code fall together under '~'.
void SessionRow::AddCheck(const score::CopyCheck& check) {
  sent += check.sent;
  right += check.right;
  for (const auto& [c, tally] : check.tallies) {
    CharStats& stats = chars[c];
    stats.sent += tally.sent;
    stats.right += tally.right;
    for (const auto& [typed, count] : tally.typedInstead) stats.typedInstead[Written(typed)] += count;
  }
}

void SessionRow::AddResponse(char c, std::int64_t ms) {
  CharStats& stats = chars[c];
  stats.responseMsTotal += ms < 0 ? 0 : ms;
  ++stats.responses;
}

std::string PracticeTypeName(int type) {
  // By practice type index; the names batch mode's --type takes.
  static const char* const kNames[] = {"koch", "letters", "numbers", "file", "qso", "callsigns", "words"};
  if (type >= 0 && type < static_cast<int>(std::size(kNames))) return kNames[type];
  // An index past the table still gives lower-case letters and digits, such as type9, so ParseRow
  // accepts the row when it is read back.
  return "type" + std::to_string(type);
}

// The Koch characters come first, then the remaining coded ones by code. FormatRow and
// SummariseCharacters walk this order, so a character not in it is neither written nor reported.
const std::string& CharacterOrder() {
  static const std::string order = [] {
    std::string s(morse::KochOrder);
    for (int c = morse::kFirstCoded; c <= morse::kLastCoded; ++c)
      if (HasCode(static_cast<char>(c)) && s.find(static_cast<char>(c)) == std::string::npos) s += static_cast<char>(c);
    return s;
  }();
  return order;
}

std::string FormatRow(const SessionRow& row) {
  std::string characters, confusions, responses;
  auto add = [](std::string& field, const std::string& entry) { field += (field.empty() ? "" : " ") + entry; };
  for (const char c : CharacterOrder()) {
    const auto it = row.chars.find(c);
    if (it == row.chars.end()) continue;
    const CharStats& s = it->second;
    if (s.sent > 0) add(characters, std::string(1, c) + ":" + std::to_string(s.sent) + ":" + std::to_string(s.right));
    std::map<char, std::int64_t> instead;
    for (const auto& [typed, count] : s.typedInstead) instead[Written(typed)] += count;
    for (const auto& [typed, count] : instead) {
      if (count <= 0) continue;
      add(confusions, std::string(1, c) + ">" + (typed ? std::string(1, typed) : std::string()) + ":" +
                          std::to_string(count));
    }
    if (s.responses > 0) {
      // The rounded mean is stored in place of the total: 2500 ms over 3 responses becomes 833,
      // which reads back as a total of 2499.
      const std::int64_t mean = (s.responseMsTotal + s.responses / 2) / s.responses;
      add(responses, std::string(1, c) + ":" + std::to_string(mean) + ":" + std::to_string(s.responses));
    }
  }
  // The column order is tied to the indexes in ParseRow. The percentage is written out but not
  // read back; Percent() works it out anew from sent and right.
  const std::string tab = "\t";
  return row.date + tab + row.type + tab + std::to_string(row.wpm) + tab + std::to_string(row.effectiveWpm) + tab +
         std::to_string(row.kochLevel) + tab + std::to_string(row.sent) + tab + std::to_string(row.right) + tab +
         std::to_string(row.Percent()) + tab + characters + tab + confusions + tab + responses;
}

// Stops at the first column that does not fit and may then leave row partly filled, so row is to
// be used only after true; why says what was wrong.
bool ParseRow(std::string_view line, SessionRow& row, std::string& why) {
  row = SessionRow{};
  const std::vector<std::string_view> f = Split(line, '\t');
  if (f.size() < kColumns) {
    why = std::to_string(f.size()) + " columns where " + std::to_string(kColumns) + " belong";
    return false;
  }
  if (f[0].empty() || f[0].size() > 40) {
    why = "no date";
    return false;
  }
  for (const char c : f[0]) {
    if (static_cast<unsigned char>(c) < ' ') {
      why = "a control character in the date";
      return false;
    }
  }
  row.date = f[0];
  if (f[1].empty() || f[1].size() > 20 ||
      f[1].find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789") != std::string_view::npos) {
    why = "type \"" + std::string(f[1]) + "\" is not a practice type";
    return false;
  }
  row.type = f[1];
  const char* const kNumberNames[] = {"wpm", "effective_wpm", "koch_level"};
  int* const numbers[] = {&row.wpm, &row.effectiveWpm, &row.kochLevel};
  for (std::size_t k = 0; k < 3; ++k) {
    if (!ParseSmall(f[2 + k], *numbers[k])) {
      why = std::string(kNumberNames[k]) + " \"" + std::string(f[2 + k]) + "\" is not a whole number";
      return false;
    }
  }
  if (!ParseCount(f[5], kMaxCount, row.sent) || !ParseCount(f[6], kMaxCount, row.right) || row.right > row.sent) {
    why = "sent \"" + std::string(f[5]) + "\" and right \"" + std::string(f[6]) + "\" are not two counts, right <= sent";
    return false;
  }
  std::string entry;
  if (!ParseTriples(f[8], entry, [&](char c, std::int64_t sent, std::int64_t right) {
        CharStats& s = row.chars[c];
        s.sent += sent;
        s.right += right;
        return right <= sent;
      })) {
    why = "characters entry " + entry + " is not C:sent:right";
    return false;
  }
  if (!ParseConfusions(f[9], row, entry)) {
    why = "confusions entry " + entry + " is not C>T:count";
    return false;
  }
  if (!ParseTriples(f[10], entry, [&](char c, std::int64_t mean, std::int64_t count) {
        CharStats& s = row.chars[c];
        s.responseMsTotal += mean * count;
        s.responses += count;
        return mean <= 3'600'000;
      })) {
    why = "response_ms entry " + entry + " is not C:mean:count";
    return false;
  }
  return true;
}

// rows and lines stay parallel: lines[k] is the text that rows[k] was read from, without its line
// end. Empty text is a valid record without rows, not damage.
ParsedRecord ParseRecord(std::string_view text) {
  ParsedRecord record;
  if (text.empty()) return record;
  std::size_t lineNumber = 0;
  for (std::size_t from = 0; from < text.size();) {
    std::size_t end = text.find('\n', from);
    const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(from, end - from);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    from = next;
    ++lineNumber;
    if (lineNumber == 1) {
      // A spreadsheet may save the file with a byte-order mark.
      if (line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
      const bool header = line.substr(0, kRecordHeader.size()) == kRecordHeader &&
                          (line.size() == kRecordHeader.size() || line[kRecordHeader.size()] == '\t');
      if (!header) {
        record.damaged = true;
        record.problem = "line 1 is not the record's header (" + std::string(kRecordHeader.substr(0, 20)) + "...)";
        return record;
      }
      continue;
    }
    // Blank lines are skipped yet still counted, so the line number in problem matches the one an
    // editor shows.
    if (line.empty()) continue;
    SessionRow row;
    std::string why;
    if (!ParseRow(line, row, why)) {
      // Reading goes on past a bad line so that the good rows after it are kept for SetAside;
      // problem keeps the first fault found.
      if (!record.damaged) record.problem = "line " + std::to_string(lineNumber) + ": " + why;
      record.damaged = true;
      continue;
    }
    record.rows.push_back(std::move(row));
    record.lines.emplace_back(line);
  }
  return record;
}

std::string LocalDateTime(std::int64_t secondsSinceEpoch) {
  const auto t = static_cast<std::time_t>(secondsSinceEpoch);
  std::tm tm{};
#ifdef _WIN32
  // This call takes the result first and the time second; the POSIX one below has them the other
  // way round.
  localtime_s(&tm, &t);
#else
  localtime_r(&t, &tm);
#endif
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
  return text;
}

bool RecordStore::RenameCommit(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

// commit puts the finished temporary file in the record's place. It has to replace an existing
// file and return false when it fails.
RecordStore::RecordStore(std::string path, Commit commit) : path_(std::move(path)), commit_(std::move(commit)) {}

RecordStore::Loaded RecordStore::Load() const {
  Loaded loaded;
  std::string content;
  switch (ReadWhole(path_, content)) {
    case ReadState::kMissing:
      return loaded;
    case ReadState::kFailed:
      loaded.state = State::kUnreadable;
      loaded.message = "The record \"" + path_ + "\" cannot be read.";
      return loaded;
    case ReadState::kTooLarge:
      loaded.state = State::kUnreadable;
      loaded.message = "The record \"" + path_ + "\" is larger than " + std::to_string(kMaxRecordBytes >> 20) +
                       " MiB and is not read; set it aside to start a new one.";
      return loaded;
    case ReadState::kRead:
      break;
  }
  loaded.record = ParseRecord(content);
  if (loaded.record.damaged) {
    loaded.state = State::kDamaged;
    loaded.message = "The record \"" + path_ + "\" is damaged (" + loaded.record.problem +
                     "). It is left as it is and no session is added to it until it is set aside.";
  } else {
    loaded.state = State::kReadable;
  }
  return loaded;
}

// Returns the line as written, or an empty string with error set. A caller can pass that line as
// replaceLine to a later Add to have the row replaced; if it is no longer the last row, the new
// one is appended and the old one stays.
std::string RecordStore::Add(const SessionRow& row, const std::string& replaceLine, std::string& error) const {
  std::string content;
  switch (ReadWhole(path_, content)) {
    case ReadState::kMissing:
      content.clear();
      break;
    case ReadState::kRead:
      break;
    // A file that cannot be read or is too large is left alone, since writing would replace
    // content that was never taken in.
    default:
      error = "the record \"" + path_ + "\" cannot be read";
      return {};
  }
  const ParsedRecord record = ParseRecord(content);
  if (record.damaged) {
    error = "the record is damaged (" + record.problem + "); set it aside in the statistics window";
    return {};
  }
  if (content.empty()) content = std::string(kRecordHeader) + "\n";
  const std::string end = LineEndOf(content);
  // Without a final line end the new row would run on from the last one. The step above made sure
  // content is not empty, which back() needs.
  if (content.back() != '\n') content += end;
  if (!replaceLine.empty() && !record.lines.empty() && record.lines.back() == replaceLine) {
    // The row is the file's last line: drop it, whatever blank lines follow it.
    const std::size_t at = content.rfind(replaceLine);
    if (at != std::string::npos) content.resize(at);
  }
  const std::string line = FormatRow(row);
  // Never write a line the next reading would call damage.
  SessionRow readBack;
  std::string why;
  if (!ParseRow(line, readBack, why)) {
    error = "the session cannot be recorded (" + why + ")";
    return {};
  }
  content += line + end;
  if (!WriteWhole(content, error)) return {};
  return line;
}

std::string RecordStore::SetAside(std::string& error) const {
  const Loaded loaded = Load();
  if (loaded.state != State::kDamaged && loaded.state != State::kUnreadable) {
    error = "the record is not damaged";
    return {};
  }
  std::string base = path_;
  if (base.size() > 4 && base.compare(base.size() - 4, 4, ".tsv") == 0) base.resize(base.size() - 4);
  std::string aside;
  for (int n = 1;; ++n) {
    // progress.tsv becomes progress-damaged-1.tsv, or takes the first number up to 1000 that is
    // not in use.
    aside = base + "-damaged-" + std::to_string(n) + ".tsv";
    if (!Exists(aside)) break;
    if (n == 1000) {
      error = "no free name to set the record aside";
      return {};
    }
  }
  if (std::rename(path_.c_str(), aside.c_str()) != 0) {
    error = "the record cannot be renamed to \"" + aside + "\"";
    return {};
  }
  std::string content = std::string(kRecordHeader) + "\n";
  // Only lines that parsed are carried over; an unreadable file yields none, so its new record
  // starts with the header alone.
  for (const std::string& line : loaded.record.lines) content += line + "\n";
  if (!WriteWhole(content, error)) {
    // Puts the old record back under its own name, so that a failed write does not leave the
    // trainer without one.
    std::rename(aside.c_str(), path_.c_str());
    return {};
  }
  return aside;
}

// The old record stays in place until the commit: the new content goes to path_.new first, and a
// failure before or during the commit removes that file.
bool RecordStore::WriteWhole(const std::string& content, std::string& error) const {
  const std::string temporary = path_ + ".new";
  bool written = false;
  if (std::FILE* file = std::fopen(temporary.c_str(), "wb")) {
    written = std::fwrite(content.data(), 1, content.size(), file) == content.size() && std::fflush(file) == 0;
    // On the disk before the rename, or a crash could leave the new name on empty data.
#ifdef _WIN32
    written = written && _commit(_fileno(file)) == 0;
#else
    written = written && fsync(fileno(file)) == 0;
#endif
    // fclose comes first in the expression so that the file is closed even when an earlier step
    // failed; its own result counts too, since closing can report a late write error.
    written = std::fclose(file) == 0 && written;
  }
  if (!written || !commit_(temporary, path_)) {
    std::remove(temporary.c_str());
    error = "the record \"" + path_ + "\" cannot be written";
    return false;
  }
  return true;
}

}  // namespace progress
