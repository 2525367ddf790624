#pragma once
// What the trainer learns from the record: when the Koch level moves on, which characters come more
// often, how fast instant recognition goes, and the figures the statistics window shows.
// Windows-free.

#include <cstdint>
#include <string>
#include <vector>

#include "Record.h"
#include "morse/ToneSynth.h"
#include "practice/Random.h"

namespace progress {

// A Koch session moves the level on when it reaches this share with at least this many characters:
// fewer would let a lucky short test decide.
inline constexpr int kAdaptivePercent = 90;
inline constexpr std::int64_t kAdaptiveMinChars = 100;

struct KochStep {
  bool raise = false;
  int newLevel = 0;
  std::string reason;  // for the learner: why the level moves on, or what it still takes
};

// The adaptive rule for a checked session, given the level the trainer is at now. Only a Koch session
// at that level decides; a session of another type or level gives no reason at all.
KochStep NextKochLevel(const SessionRow& session, int currentLevel);

// The figures of one character over the recent sessions.
struct CharSummary {
  char c = '\0';
  std::int64_t sent = 0;
  std::int64_t right = 0;
  std::int64_t responses = 0;
  std::int64_t meanResponseMs = -1;  // -1: no response timed
  int ErrorPercent() const;          // of its sendings, rounded; 0 when never sent
};

// The characters of the last `lastSessions` rows, in the record's character order; a character
// that was never sent nor timed is left out.
std::vector<CharSummary> SummariseCharacters(const std::vector<SessionRow>& rows, std::size_t lastSessions);

// How many recent sessions the weighting and the statistics' bars look at.
inline constexpr std::size_t kRecentSessions = 50;

// Weights for the group generators from the recent sessions: 100 for a character always right and
// answered at the usual speed, up to 400 more for its error rate and 100 more for slow responses.
// A character the record has not seen counts as one with a quarter of its sendings wrong, so a
// newly added Koch character comes more often too. No weight is below 100 or above 600: the
// weakest character comes at most six times as often as the strongest, and none is left out.
practice::CharacterWeights WeakCharacterWeights(const std::vector<SessionRow>& rows);

// Speed of instant recognition: five right answers in a row, each within a second per character,
// raise the speed by 2 wpm (to at most 60); a wrong answer lowers it by 2, never below where it
// started.
class RecognitionPacer {
 public:
  static constexpr int kStreak = 5;
  static constexpr std::int64_t kQuickMsPerChar = 1000;
  static constexpr int kStep = 2;

  explicit RecognitionPacer(int startWpm);
  int Wpm() const { return wpm_; }
  // Returns true when the speed changed.
  bool Answer(bool right, std::int64_t responseMs, int characters);

 private:
  int startWpm_;
  int wpm_;
  int streak_ = 0;
};

// The speed the word PARIS and the gap after it are sent at with this keyer's settings, in words per
// minute, rounded: the effective speed, spacing and any other timing included.
int EffectiveWpm(const morse::Keyer& keyer);

// Accuracy of each session, oldest first.
std::vector<int> SessionPercents(const std::vector<SessionRow>& rows);

// The statistics window's figures as text, lines ended by lineEnd: the sessions (date, type, speed,
// score) and a line per character.
std::string StatisticsText(const std::vector<SessionRow>& rows, const std::string& lineEnd);

}  // namespace progress
