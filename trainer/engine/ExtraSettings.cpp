/*
 * Reads the values of the extra flags and stores them, clamped, in an ExtraSettings. The option
 * parser first asks FlagArity whether a name belongs here and whether to fetch a value, then
 * passes both to ApplyFlag, which selects the field by name. PracticeTypeFor is separate: it is
 * used when a session builds its practice settings.
 */
#include "ExtraSettings.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "practice/PracticeText.h"

namespace engine {
namespace {

// A decimal integer, saturated far beyond any range the settings allow.
bool ParseLong(const std::string& text, long long& value) {
  std::size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
  if (i == text.size()) return false;
  long long magnitude = 0;
  for (std::size_t k = i; k < text.size(); ++k) {
    if (text[k] < '0' || text[k] > '9') return false;
    // The cap leaves room for another digit without overflow, yet lies above the largest seed, so
    // an overlong --seed still fails its range check instead of being cut to a valid number.
    magnitude = std::min<long long>(magnitude * 10 + (text[k] - '0'), 1'000'000'000'000LL);
  }
  value = text[0] == '-' ? -magnitude : magnitude;
  return true;
}

// A plain decimal number such as 0.2 or 3: no exponents, no hexadecimal, no infinities.
bool ParseDecimal(const std::string& text, double& value) {
  // strtod alone would accept "1e3", "0x10", "inf" and leading spaces; the character list keeps
  // them out.
  if (text.empty() || text.size() > 24 || text.find_first_not_of("+-.0123456789") != std::string::npos) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtod(text.c_str(), &end);
  // The end check refuses trailing characters: "1.2.3" stops after "1.2". errno is cleared
  // beforehand because strtod does not reset it on success.
  return errno == 0 && end == text.c_str() + text.size() && std::isfinite(value);
}

// Clamps while still in long long, so the narrowing to int cannot change the value.
int Clamp(long long v, int lo, int hi) { return static_cast<int>(std::clamp<long long>(v, lo, hi)); }

struct Flag {
  const char* name;
  int arity;
};
// Each name here needs a branch in ApplyFlag, or it is recognised and then refused as unknown.
constexpr Flag kFlags[] = {
    {"--timing", 1}, {"--farnsworth", 1}, {"--word-space", 1}, {"--envelope", 1}, {"--noise", 1},
    {"--qsb", 1},    {"--qrm", 0},        {"--chirp", 0},      {"--seed", 1},     {"--prosigns", 0},
    {"--accents", 0},
};

}  // namespace

// The group material matters only for the letter type; other window choices pass through
// unchanged.
int PracticeTypeFor(int windowType, int groupMaterial) {
  if (windowType != practice::kLetterType) return windowType;
  switch (groupMaterial) {
    case kCallsigns:
      return practice::kCallsignType;
    case kCommonWords:
      return practice::kWordType;
    default:
      return windowType;
  }
}

int FlagArity(const std::string& name) {
  for (const Flag& f : kFlags)
    if (name == f.name) return f.arity;
  return -1;
}

// Settings may be partly changed when this returns false: "cosine:x" has already selected the
// cosine envelope before its rise time is refused.
bool ApplyFlag(const std::string& name, const std::string& value, ExtraSettings& settings,
               std::optional<std::uint32_t>& seed, std::string& error) {
  morse::KeyingOptions& keying = settings.keying;
  morse::BandSettings& band = settings.band;
  long long number = 0;
  auto whole = [&]() {
    if (ParseLong(value, number)) return true;
    error = "option " + name + " needs a whole number, not \"" + value + "\"";
    return false;
  };
  if (name == "--timing") {
    if (value != "standard" && value != "trainer") {
      error = "unknown timing \"" + value + "\" (standard or trainer)";
      return false;
    }
    keying.standardTiming = value == "standard";
  } else if (name == "--farnsworth") {
    if (!whole()) return false;
    // Effective speeds from 2 wpm; one at or above the character speed is plain timing.
    keying.farnsworth = true;
    keying.effectiveWpm = Clamp(number, morse::kMinEffectiveWpm, morse::kMaxWpm);
  } else if (name == "--word-space") {
    if (!whole()) return false;
    keying.wordSpace = Clamp(number, 0, morse::kMaxWordSpace);
  } else if (name == "--envelope") {
    // Takes the part before the colon, or the whole value without one. The size comparison refuses
    // "trainer:5", and "cosine:" fails because its rise time is empty.
    const std::string shape = value.substr(0, value.find(':'));
    if (shape == "trainer" && shape.size() == value.size()) {
      keying.envelope = morse::Envelope::kTrainer;
    } else if (shape == "cosine") {
      keying.envelope = morse::Envelope::kCosine;
      // Set before looking for a number, so a plain "cosine" after "cosine:MS" returns to the
      // default rise.
      keying.riseMs = morse::kDefaultRiseMs;
      if (shape.size() < value.size()) {
        if (!ParseLong(value.substr(shape.size() + 1), number)) {
          error = "option --envelope cosine:MS needs a rise time in whole milliseconds, not \"" + value + "\"";
          return false;
        }
        keying.riseMs = Clamp(number, morse::kMinRiseMs, morse::kMaxRiseMs);
      }
    } else {
      error = "unknown envelope \"" + value + "\" (trainer, cosine or cosine:MS)";
      return false;
    }
  } else if (name == "--noise") {
    if (!whole()) return false;
    band.noise = true;
    band.snrDb = Clamp(number, morse::kMinSnrDb, morse::kMaxSnrDb);
  } else if (name == "--qsb") {
    // "80:0.2" splits into depth 80 and rate 0.2. Both parts must parse before any band field is
    // changed.
    const auto colon = value.find(':');
    double rate = 0;
    if (colon == std::string::npos || !ParseLong(value.substr(0, colon), number) ||
        !ParseDecimal(value.substr(colon + 1), rate)) {
      error = "option --qsb needs DEPTH:RATE, a depth in percent and a rate in fades per second (80:0.2), not \"" +
              value + "\"";
      return false;
    }
    band.qsb = true;
    band.qsbDepth = Clamp(number, 0, 100);
    band.qsbRateHz = std::clamp(rate, morse::kMinQsbRateHz, morse::kMaxQsbRateHz);
  } else if (name == "--qrm") {
    band.qrm = true;
  } else if (name == "--chirp") {
    keying.chirp = true;
  } else if (name == "--seed") {
    if (!whole()) return false;
    // Out-of-range seeds are refused rather than clamped, and the check makes the cast below
    // lossless.
    if (number < 0 || number > std::numeric_limits<std::uint32_t>::max()) {
      error = "option --seed needs a number from 0 to 4294967295, not \"" + value + "\"";
      return false;
    }
    seed = static_cast<std::uint32_t>(number);
  } else if (name == "--prosigns") {
    settings.prosigns = true;
  } else if (name == "--accents") {
    keying.accents = true;
  } else {
    error = "unknown option " + name;
    return false;
  }
  return true;
}

}  // namespace engine
