#include "CopyCheck.h"

#include <algorithm>
#include <array>
#include <limits>

#include "morse/MorseCode.h"

namespace score {
namespace {

constexpr std::int64_t kCharCost = 2;
constexpr std::int64_t kBreakCost = 1;

enum Move : std::uint8_t { kDiagonal = 0, kUp = 1, kLeft = 2 };

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsVisible(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u > ' ' && u != 127;
}

template <typename IsCharacter>
std::string Tokens(std::string_view text, IsCharacter isCharacter) {
  std::string out;
  bool pendingBreak = false;
  for (const char raw : text) {
    const char c = Upper(raw);
    if (!isCharacter(c)) {
      pendingBreak = !out.empty();
      continue;
    }
    if (pendingBreak) out += ' ';
    pendingBreak = false;
    out += c;
  }
  return out;
}

// The 2-bit moves of the band, row after row; each row starts on a byte.
class MoveTable {
 public:
  MoveTable(std::int64_t rows, std::int64_t width)
      : rowBytes_(static_cast<std::size_t>((width + 3) / 4)), bits_(static_cast<std::size_t>(rows) * rowBytes_) {}
  // Packs one row's moves, one per byte in `row` (which holds a multiple of 4 bytes).
  void SetRow(std::int64_t i, const std::uint8_t* row) {
    std::uint8_t* out = &bits_[static_cast<std::size_t>(i) * rowBytes_];
    for (std::size_t b = 0; b < rowBytes_; ++b, row += 4)
      out[b] = static_cast<std::uint8_t>(row[0] | (row[1] << 2) | (row[2] << 4) | (row[3] << 6));
  }
  Move Get(std::int64_t i, std::int64_t k) const {
    return static_cast<Move>((bits_[static_cast<std::size_t>(i) * rowBytes_ + static_cast<std::size_t>(k / 4)] >>
                              ((k % 4) * 2)) & 3u);
  }

 private:
  std::size_t rowBytes_;
  std::vector<std::uint8_t> bits_;
};

struct Band {
  std::int64_t low, high;  // the diagonals j - i the band covers
  std::int64_t Width() const { return high - low + 1; }
};

// The least-cost alignment inside the band; returns its cost and leaves the moves from the end of
// both texts to their start in `moves`. Values are cost * scale - right
// characters, so equal costs are decided by the number right; Value is the narrowest integer that
// holds them. Cells outside the band hold `infinite`, which no sum of costs brings near overflow.
template <typename Value>
std::int64_t AlignInBand(const std::string& s, const std::string& t, Band band, std::vector<Move>& moves) {
  const auto n = static_cast<std::int64_t>(s.size());
  const auto m = static_cast<std::int64_t>(t.size());
  const std::int64_t width = band.Width();
  const auto scale = static_cast<Value>(n + 1);
  const auto charCost = static_cast<Value>(kCharCost * scale), breakCost = static_cast<Value>(kBreakCost * scale);
  const Value infinite = std::numeric_limits<Value>::max() / 4;
  MoveTable table(n + 1, width);
  // Row i keeps diagonal j - i at index j - i - low + 1 (of `current`; row i - 1 of `previous`), so
  // the neighbours of both edges exist.
  std::vector<Value> previous(static_cast<std::size_t>(width + 2), infinite);
  std::vector<Value> current(static_cast<std::size_t>(width + 2), infinite);
  std::vector<std::uint8_t> rowMoves(static_cast<std::size_t>((width + 3) / 4 * 4), kDiagonal);
  // A break pairs only with a break, for nothing; a character with itself, one right (-1), with
  // another character for a wrong one's cost, never with a break.
  std::array<Value, 256> pairWithBreak, pairWithCharacter;
  pairWithBreak.fill(infinite);
  pairWithBreak[' '] = 0;
  pairWithCharacter.fill(charCost);
  pairWithCharacter[' '] = infinite;
  std::vector<Value> insertCost(static_cast<std::size_t>(m) + 1, 0);
  for (std::int64_t j = 1; j <= m; ++j)
    insertCost[static_cast<std::size_t>(j)] = t[static_cast<std::size_t>(j - 1)] == ' ' ? breakCost : charCost;

  for (std::int64_t i = 0; i <= n; ++i) {
    const std::int64_t first = std::max<std::int64_t>(0, i + band.low);
    const std::int64_t last = std::min(m, i + band.high);
    const std::int64_t at = 1 - (i + band.low);
    Value* const cur = current.data();
    const Value* const prev = previous.data();
    std::uint8_t* const step = rowMoves.data();
    std::fill(current.begin(), current.end(), infinite);
    if (i == 0) {
      cur[at] = 0;
      for (std::int64_t j = 1; j <= last; ++j) {
        const auto here = static_cast<std::size_t>(j + at);
        cur[here] = static_cast<Value>(cur[here - 1] + insertCost[static_cast<std::size_t>(j)]);
        step[here - 1] = kLeft;
      }
    } else {
      const auto sc = static_cast<unsigned char>(s[static_cast<std::size_t>(i - 1)]);
      const bool sentBreak = sc == ' ';
      const Value upCost = sentBreak ? breakCost : charCost;
      // What pairing the sent token with each typed one costs, looked up rather than decided.
      const Value* const pair = sentBreak ? pairWithBreak.data() : pairWithCharacter.data();
      if (!sentBreak) pairWithCharacter[sc] = -1;
      std::int64_t j = first;
      Value left = infinite;  // the cell before j in this row
      if (j == 0) {
        left = cur[at] = static_cast<Value>(prev[at + 1] + upCost);
        step[at - 1] = kUp;
        ++j;
      }
      for (; j <= last; ++j) {
        const auto here = static_cast<std::size_t>(j + at);
        const auto tc = static_cast<unsigned char>(t[static_cast<std::size_t>(j - 1)]);
        const auto up = static_cast<Value>(prev[here + 1] + upCost);
        const auto diagonal = static_cast<Value>(prev[here] + pair[tc]);
        const auto fromLeft = static_cast<Value>(left + insertCost[static_cast<std::size_t>(j)]);
        // Of equal values the diagonal first, then up, then left.
        Value best = diagonal <= up ? diagonal : up;
        std::uint8_t move = diagonal <= up ? std::uint8_t{kDiagonal} : std::uint8_t{kUp};
        move = fromLeft < best ? std::uint8_t{kLeft} : move;
        best = fromLeft < best ? fromLeft : best;
        cur[here] = best;
        step[here - 1] = move;
        left = best;
      }
      if (!sentBreak) pairWithCharacter[sc] = charCost;
    }
    table.SetRow(i, rowMoves.data());
    std::swap(previous, current);
  }

  const std::int64_t value = previous[static_cast<std::size_t>(m - n - band.low + 1)];
  moves.clear();
  for (std::int64_t i = n, j = m; i > 0 || j > 0;) {
    const Move move = table.Get(i, j - i - band.low);
    moves.push_back(move);
    if (move != kLeft) --i;
    if (move != kUp) --j;
  }
  // value = cost * scale - right, with 0 <= right < scale.
  return (value + scale - 1) / scale;
}

// The alignment in the band, or -1 when the band would pass the cell cap.
std::int64_t Align(const std::string& s, const std::string& t, Band band, std::vector<Move>& moves) {
  const auto n = static_cast<std::int64_t>(s.size());
  const auto m = static_cast<std::int64_t>(t.size());
  if ((n + 1) * band.Width() > kMaxAlignmentCells) return -1;
  // The largest value: every token deleted and inserted, at the character cost, times the scale.
  const std::int64_t largest = kCharCost * (n + m + 2) * (n + 1);
  if (largest < std::numeric_limits<std::int32_t>::max() / 8) return AlignInBand<std::int32_t>(s, t, band, moves);
  return AlignInBand<std::int64_t>(s, t, band, moves);
}

// A lower bound of the cost: a character of one text with no equal left in the other is wrong,
// missed or extra, 2 each.
std::int64_t LeastCost(const std::string& s, const std::string& t) {
  std::array<std::int64_t, 256> balance{};
  for (const char c : s) ++balance[static_cast<unsigned char>(c)];
  for (const char c : t) --balance[static_cast<unsigned char>(c)];
  std::int64_t unmatchedSent = 0, unmatchedTyped = 0;
  for (int c = 0; c < 256; ++c) {
    if (c == ' ') continue;
    const std::int64_t b = balance[static_cast<std::size_t>(c)];
    (b > 0 ? unmatchedSent : unmatchedTyped) += b > 0 ? b : -b;
  }
  return kCharCost * std::max(unmatchedSent, unmatchedTyped);
}

void Tally(CopyCheck& check, const Column& column) {
  if (column.mark == Mark::kRight || column.mark == Mark::kWrong || column.mark == Mark::kMissed) {
    CharTally& tally = check.tallies[column.sent];
    ++tally.sent;
    ++check.sent;
    if (column.mark == Mark::kRight) {
      ++tally.right;
      ++check.right;
    } else {
      ++tally.typedInstead[column.typed];
    }
  }
  if (column.mark == Mark::kWrong) ++check.wrong;
  if (column.mark == Mark::kMissed) ++check.missed;
  if (column.mark == Mark::kExtra) ++check.extra;
}

char Shown(char c) { return c == '\0' ? '_' : c; }

std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string ErrorsInWords(const CopyCheck& check) {
  constexpr int kListed = 40;
  std::string words;
  int listed = 0;
  std::int64_t group = 1;
  for (const Column& c : check.columns) {
    if (c.mark == Mark::kBreak || c.mark == Mark::kBreakMissed) ++group;
    std::string what;
    if (c.mark == Mark::kWrong) what = std::string(1, c.sent) + " typed as " + c.typed;
    else if (c.mark == Mark::kMissed) what = std::string(1, c.sent) + " missed";
    else if (c.mark == Mark::kExtra) what = std::string(1, c.typed) + " extra";
    else continue;
    if (listed++ < kListed) words += (words.empty() ? "" : "; ") + ("group " + std::to_string(group) + " " + what);
  }
  const std::int64_t errors = check.wrong + check.missed + check.extra;
  if (errors == 0) return "No errors.";
  std::string line = "Errors (" + std::to_string(errors) + "): " + words;
  if (errors > kListed) line += "; and " + std::to_string(errors - kListed) + " more";
  return line + ".";
}

}  // namespace

int CopyCheck::Percent() const {
  if (sent <= 0) return 0;
  return static_cast<int>((200 * right + sent) / (2 * sent));
}

std::string SentTokens(std::string_view sent) {
  return Tokens(sent, [](char c) { return !morse::CodeFor(static_cast<unsigned char>(c)).empty(); });
}

std::string TypedTokens(std::string_view typed) { return Tokens(typed, IsVisible); }

CheckResult CheckCopy(std::string_view sentText, std::string_view typedText) {
  const std::string s = SentTokens(sentText);
  const std::string t = TypedTokens(typedText);
  // Aligned back to front, so the way back through the table runs front to back and, of equal
  // alignments, leans to pairing characters early: "K1ABD X" for K1ABC reads as D for C and an
  // extra X, not as an extra D and X for C.
  const std::string sBack(s.rbegin(), s.rend()), tBack(t.rbegin(), t.rend());
  const auto n = static_cast<std::int64_t>(s.size());
  const auto m = static_cast<std::int64_t>(t.size());
  const std::int64_t d = m - n;
  CheckResult result;

  // Widen the band until no path outside it can cost as little: one that leaves the band of
  // half-width w takes at least 2w + |d| + 1 insertions and deletions, each costing 1 or more.
  std::vector<Move> moves;
  const std::int64_t spread = d < 0 ? -d : d;
  auto bandOf = [&](std::int64_t w) {
    return Band{std::max(-n, std::min<std::int64_t>(0, d) - w), std::min(m, std::max<std::int64_t>(0, d) + w)};
  };
  auto tooFar = [&] {
    result.error = "the copy is too far from the sent text to be checked (" + std::to_string(n) +
                   " characters and breaks sent, " + std::to_string(m) + " typed)";
    return result;
  };
  // The cost is at least `least`, so the band must be this wide at the end: when that is already
  // past the cap there is no point in starting.
  const std::int64_t least = std::max<std::int64_t>(32, (LeastCost(s, t) - spread + 1) / 2);
  if ((n + 1) * bandOf(least).Width() > kMaxAlignmentCells) return tooFar();
  // A narrow band first: its alignment bounds the cost from above, and the band that bound calls for
  // holds the best alignment for certain. A poor bound (a long burst the narrow band could not
  // follow) is not trusted to ask for more than sixteen times the band at once.
  for (std::int64_t w = 32;;) {
    const Band band = bandOf(w);
    const std::int64_t cost = Align(sBack, tBack, band, moves);
    if (cost < 0) return tooFar();
    if (cost <= 2 * w + spread || (band.low == -n && band.high == m)) break;
    w = std::max(least, std::min((cost - spread + 1) / 2, 16 * w));
  }

  CopyCheck& check = result.check;
  check.columns.reserve(moves.size());
  std::size_t i = 0, j = 0;
  for (const Move move : moves) {
    Column c{'\0', '\0', Mark::kRight};
    if (move != kLeft) c.sent = s[i++];
    if (move != kUp) c.typed = t[j++];
    if (move == kDiagonal) c.mark = c.sent == ' ' ? Mark::kBreak : c.sent == c.typed ? Mark::kRight : Mark::kWrong;
    else if (move == kUp) c.mark = c.sent == ' ' ? Mark::kBreakMissed : Mark::kMissed;
    else c.mark = c.typed == ' ' ? Mark::kBreakExtra : Mark::kExtra;
    check.columns.push_back(c);
    Tally(check, c);
  }
  result.ok = true;
  return result;
}

std::string ScoreLine(const CopyCheck& check) {
  return std::to_string(check.right) + " of " + std::to_string(check.sent) + " characters right (" +
         std::to_string(check.Percent()) + "%)";
}

std::string MostMissedLine(const CopyCheck& check, int count) {
  struct Missed {
    char c;
    std::int64_t errors, sent;
  };
  std::vector<Missed> missed;
  for (const auto& [c, tally] : check.tallies)
    if (tally.sent > tally.right) missed.push_back({c, tally.sent - tally.right, tally.sent});
  // Most errors first; of equal counts, the larger share of its sendings first.
  std::stable_sort(missed.begin(), missed.end(), [](const Missed& a, const Missed& b) {
    if (a.errors != b.errors) return a.errors > b.errors;
    return a.errors * b.sent > b.errors * a.sent;
  });
  std::string line;
  for (std::size_t k = 0; k < missed.size() && k < static_cast<std::size_t>(count); ++k) {
    if (!line.empty()) line += ", ";
    line += std::string(1, missed[k].c) + " (" + std::to_string(missed[k].errors) + " of " +
            std::to_string(missed[k].sent) + ")";
  }
  return line;
}

std::string FormatCheck(const CopyCheck& check, std::size_t width, std::string_view lineEnd) {
  const std::string end(lineEnd);
  std::string out;
  const std::vector<Column>& columns = check.columns;
  width = std::max<std::size_t>(width, 8);
  for (std::size_t from = 0; from < columns.size();) {
    // Cut after the last break that fits, so a group is not split across two blocks.
    std::size_t to = std::min(columns.size(), from + width);
    if (to < columns.size()) {
      for (std::size_t k = to; k > from + width / 2; --k) {
        const Mark mark = columns[k - 1].mark;
        if (mark == Mark::kBreak || mark == Mark::kBreakMissed || mark == Mark::kBreakExtra) {
          to = k;
          break;
        }
      }
    }
    std::string sent = "Sent:  ", typed = "Typed: ", marks = "       ";
    for (std::size_t k = from; k < to; ++k) {
      const Column& c = columns[k];
      sent += Shown(c.sent);
      typed += Shown(c.typed);
      marks += c.mark == Mark::kWrong ? 'x' : c.mark == Mark::kMissed ? '-' : c.mark == Mark::kExtra ? '+' : ' ';
    }
    if (!out.empty()) out += end;
    out += TrimRight(sent) + end + TrimRight(typed) + end;
    if (const std::string m = TrimRight(marks); m.size() > 7) out += m + end;
    from = to;
  }
  if (!out.empty()) out += end;
  out += ErrorsInWords(check) + end;
  if (const std::string missed = MostMissedLine(check); !missed.empty()) out += "Most often missed: " + missed + end;
  out += ScoreLine(check) + end;
  return out;
}

}  // namespace score
