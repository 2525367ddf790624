/*
 * Derives decisions and figures from session rows, which must come oldest first because the recent
 * ones are taken from the end. SummariseCharacters adds up the counts per character;
 * WeakCharacterWeights and StatisticsText both build on it with the same kRecentSessions window.
 * NextKochLevel judges a single session and only proposes a level, leaving the caller to apply it.
 * RecognitionPacer alone keeps state between calls, a speed and a streak that Answer updates.
 */
#include "Learning.h"

#include <algorithm>

#include "morse/MorseCode.h"

namespace progress {
namespace {

std::string Ordinal(int n) {
  const int tens = n % 100;
  const char* suffix = (tens >= 11 && tens <= 13) ? "th" : n % 10 == 1 ? "st" : n % 10 == 2 ? "nd" : n % 10 == 3 ? "rd" : "th";
  return std::to_string(n) + suffix;
}

std::size_t FirstRecent(const std::vector<SessionRow>& rows, std::size_t last) {
  return rows.size() > last ? rows.size() - last : 0;
}

}  // namespace

KochStep NextKochLevel(const SessionRow& session, int currentLevel) {
  KochStep step;
  step.newLevel = currentLevel;
  if (session.type != PracticeTypeName(0) || session.kochLevel != currentLevel) return step;
  const std::string level = "Koch level " + std::to_string(currentLevel);
  if (currentLevel >= static_cast<int>(morse::KochOrder.size())) {
    step.reason = "Adaptive Koch: " + std::to_string(session.Percent()) + "% at " + level +
                  "; every Koch character is in already.";
    return step;
  }
  // The level is the number of Koch characters in use, so it doubles as the zero-based index of
  // the next one. The test for a full set has to come before this line, or the index would run
  // past the end.
  const char next = morse::KochOrder[static_cast<std::size_t>(currentLevel)];
  if (session.sent < kAdaptiveMinChars) {
    step.reason = "Adaptive Koch: " + std::to_string(session.sent) + " characters are too few to decide (it takes " +
                  std::to_string(kAdaptiveMinChars) + " at " + std::to_string(kAdaptivePercent) + "% to add " + next +
                  ").";
    return step;
  }
  // Exactly 90 % or more, not 89.5 % rounded up.
  if (session.right * 100 < session.sent * kAdaptivePercent) {
    step.reason = "Adaptive Koch: " + std::to_string(session.Percent()) + "% at " + level + "; " +
                  std::to_string(kAdaptivePercent) + "% adds " + next + ".";
    return step;
  }
  step.raise = true;
  step.newLevel = currentLevel + 1;
  step.reason = "Adaptive Koch: " + std::to_string(session.Percent()) + "% of " + std::to_string(session.sent) +
                " characters at " + level + ", so the next test adds " + next + ", the " + Ordinal(step.newLevel) +
                " character (level " + std::to_string(step.newLevel) + ").";
  return step;
}

int CharSummary::ErrorPercent() const {
  if (sent <= 0) return 0;
  // Rounds half up in whole numbers: 1 wrong of 8 gives (200 + 8) / 16 = 13.
  return static_cast<int>((200 * (sent - right) + sent) / (2 * sent));
}

std::vector<CharSummary> SummariseCharacters(const std::vector<SessionRow>& rows, std::size_t lastSessions) {
  std::map<char, CharSummary> byChar;
  std::map<char, std::int64_t> responseTotal;
  for (std::size_t r = FirstRecent(rows, lastSessions); r < rows.size(); ++r) {
    for (const auto& [c, stats] : rows[r].chars) {
      CharSummary& s = byChar[c];
      s.c = c;
      s.sent += stats.sent;
      s.right += stats.right;
      s.responses += stats.responses;
      responseTotal[c] += stats.responseMsTotal;
    }
  }
  std::vector<CharSummary> out;
  for (const char c : CharacterOrder()) {
    const auto it = byChar.find(c);
    if (it == byChar.end() || (it->second.sent == 0 && it->second.responses == 0)) continue;
    CharSummary s = it->second;
    // The mean is taken over the summed times, so a session with many answers weighs more than one
    // with few; half the count is added to round.
    if (s.responses > 0) s.meanResponseMs = (responseTotal[c] + s.responses / 2) / s.responses;
    out.push_back(s);
  }
  return out;
}

practice::CharacterWeights WeakCharacterWeights(const std::vector<SessionRow>& rows) {
  const std::vector<CharSummary> summary = SummariseCharacters(rows, kRecentSessions);
  // The usual response: the median of the characters timed often enough to trust.
  std::vector<std::int64_t> means;
  for (const CharSummary& s : summary)
    if (s.responses >= 3) means.push_back(s.meanResponseMs);
  std::int64_t usual = 0;
  if (!means.empty()) {
    // Only the middle element needs its sorted place. With an even count it is the upper of the
    // two, so 600, 700, 900 and 1000 give 900.
    std::nth_element(means.begin(), means.begin() + static_cast<std::ptrdiff_t>(means.size() / 2), means.end());
    usual = means[means.size() / 2];
  }
  // Bytes outside the coded range keep weight 0, which RandomPoolIndex raises to 1.
  practice::CharacterWeights weights{};
  for (int c = morse::kFirstCoded; c <= morse::kLastCoded; ++c) {
    // slowBonus is the percentage above the usual time, capped at 100: 1200 ms against a usual 800
    // gives 50. It stays 0 with fewer than three responses.
    std::int64_t sent = 0, wrong = 0, slowBonus = 0;
    for (const CharSummary& s : summary) {
      if (s.c != static_cast<char>(c)) continue;
      sent = s.sent;
      wrong = s.sent - s.right;
      if (usual > 0 && s.responses >= 3 && s.meanResponseMs > usual)
        slowBonus = std::min<std::int64_t>(100, 100 * (s.meanResponseMs - usual) / usual);
    }
    // A quarter wrong before anything is known; each sending moves the estimate toward what it shows.
    const std::int64_t errorBonus = 400 * (4 * wrong + 1) / (4 * sent + 4);
    // An unseen character gets 100 + 400 * 1 / 4 = 200; after 10 sendings without an error, 400 /
    // 44 = 9 leaves 109. The error part stays below 400 as long as wrong does not exceed sent.
    weights[static_cast<std::size_t>(c)] = static_cast<std::uint32_t>(100 + errorBonus + slowBonus);
  }
  return weights;
}

RecognitionPacer::RecognitionPacer(int startWpm)
    : startWpm_(std::clamp(startWpm, morse::kMinWpm, morse::kMaxWpm)), wpm_(startWpm_) {}

// Only quick right answers build the streak; a slow right one clears it but keeps the speed. From
// a start of 20, five quick answers give 22, a wrong one goes back to 20, and another wrong one
// changes nothing and returns false.
bool RecognitionPacer::Answer(bool right, std::int64_t responseMs, int characters) {
  const int before = wpm_;
  if (!right) {
    streak_ = 0;
    wpm_ = std::max(startWpm_, wpm_ - kStep);
  } else if (responseMs <= kQuickMsPerChar * std::max(1, characters)) {
    if (++streak_ >= kStreak) {
      streak_ = 0;
      wpm_ = std::min(morse::kMaxWpm, wpm_ + kStep);
    }
  } else {
    streak_ = 0;
  }
  return wpm_ != before;
}

int EffectiveWpm(const morse::Keyer& keyer) {
  morse::Keyer probe = keyer;
  std::vector<std::int16_t> buffer(static_cast<std::size_t>(probe.MaxCharacterSamples()));
  std::int64_t bytes = 0;
  for (const char c : std::string_view("PARIS ")) bytes += probe.RenderCharacter(buffer.data(), static_cast<unsigned char>(c));
  // The samples are 16 bits wide, hence two bytes each. A word lasting 3 seconds gives (120 + 3) /
  // 6 = 20 wpm once the sample rate cancels out.
  const std::int64_t samples = bytes / 2;
  if (samples <= 0) return 0;
  // 60 seconds of samples over the word's length.
  return static_cast<int>((2 * 60 * morse::kSampleRate + samples) / (2 * samples));
}

std::vector<int> SessionPercents(const std::vector<SessionRow>& rows) {
  std::vector<int> out;
  out.reserve(rows.size());
  for (const SessionRow& row : rows) out.push_back(row.Percent());
  return out;
}

// Session lines reach back 100 rows but the character lines only kRecentSessions, so the two parts
// can cover different spans.
std::string StatisticsText(const std::vector<SessionRow>& rows, const std::string& lineEnd) {
  constexpr std::size_t kListed = 100;
  std::string out;
  if (rows.empty()) return "No session has been checked yet." + lineEnd;
  const std::size_t first = FirstRecent(rows, kListed);
  out += "Sessions: " + std::to_string(rows.size());
  if (first > 0) out += " (the last " + std::to_string(kListed) + " listed)";
  out += lineEnd;
  for (std::size_t r = first; r < rows.size(); ++r) {
    const SessionRow& row = rows[r];
    out += row.date + "  " + row.type + "  " + std::to_string(row.wpm) + " wpm (" + std::to_string(row.effectiveWpm) +
           " effective)";
    if (row.type == PracticeTypeName(0)) out += "  level " + std::to_string(row.kochLevel);
    out += "  " + std::to_string(row.right) + " of " + std::to_string(row.sent) + " right (" +
           std::to_string(row.Percent()) + "%)" + lineEnd;
  }
  const std::vector<CharSummary> chars = SummariseCharacters(rows, kRecentSessions);
  out += lineEnd + "Characters over the last " + std::to_string(std::min(rows.size(), kRecentSessions)) +
         " sessions:" + lineEnd;
  for (const CharSummary& s : chars) {
    out += std::string(1, s.c) + ": " + std::to_string(s.sent - s.right) + " of " + std::to_string(s.sent) +
           " wrong (" + std::to_string(s.ErrorPercent()) + "%)";
    if (s.meanResponseMs >= 0)
      out += ", " + std::to_string(s.meanResponseMs) + " ms on average over " + std::to_string(s.responses) +
             (s.responses == 1 ? " answer" : " answers");
    out += lineEnd;
  }
  return out;
}

}  // namespace progress
