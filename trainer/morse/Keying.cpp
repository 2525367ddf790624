#include "Keying.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace morse {
namespace {

// Latin-1 capitals (and the sharp s) as the usual European codes send them.
struct AccentCode {
  unsigned char c;
  std::string_view code;
};
constexpr AccentCode kAccentCodes[] = {
    {0xC0, ".--.-"},    // A grave
    {0xC1, ".--.-"},    // A acute
    {0xC4, ".-.-"},     // A umlaut
    {0xC5, ".--.-"},    // A ring
    {0xC6, ".-.-"},     // AE
    {0xC7, "-.-.."},    // C cedilla
    {0xC8, ".-..-"},    // E grave
    {0xC9, "..-.."},    // E acute
    {0xD0, "..--."},    // eth
    {0xD1, "--.--"},    // N tilde
    {0xD3, "---."},     // O acute
    {0xD6, "---."},     // O umlaut
    {0xD8, "---."},     // O stroke
    {0xDC, "..--"},     // U umlaut
    {0xDE, ".--.."},    // thorn
    {0xDF, "...--.."},  // sharp s
};

}  // namespace

std::string_view CodeFor(unsigned char c, bool accents) {
  if (accents && c >= 0xC0) {
    for (const AccentCode& a : kAccentCodes)
      if (a.c == c) return a.code;
  }
  return CodeFor(c);
}

KeyingClock::KeyingClock(std::int32_t dotSamples, int wpm, int spacing, const KeyingOptions& options)
    : spacing_(spacing), wordSpace_(std::clamp(options.wordSpace, 0, kMaxWordSpace)), accents_(options.accents) {
  const std::int64_t c = std::clamp(wpm, kMinWpm, kMaxWpm);
  if (!options.Standard(static_cast<int>(c))) {
    den_ = 1;
    dot_ = space_ = dotSamples;
    wordSpaces_ = 2;
    return;
  }
  // In ticks of 1/(19 c s) sample: a dot is 9600/c samples, a space unit ta/19 with
  // ta = 8000 (60/s - 37.2/c) samples. Without Farnsworth s = c and the two are equal.
  const std::int64_t s = options.Farnsworth(static_cast<int>(c)) ? options.effectiveWpm : c;
  den_ = 19 * c * s;
  dot_ = 182400 * s;
  space_ = 480000 * c - 297600 * s;
  wordSpaces_ = 4;
}

bool KeyingClock::SameTiming(const KeyingClock& o) const {
  return den_ == o.den_ && dot_ == o.dot_ && space_ == o.space_ && spacing_ == o.spacing_ &&
         wordSpaces_ == o.wordSpaces_ && wordSpace_ == o.wordSpace_ && accents_ == o.accents_;
}

std::int32_t KeyingClock::Samples(const UnitStretch& u) {
  const std::int64_t exact = carry_ + StretchTicks(u);
  // Round to the nearest sample, halves up; what is left over goes to the next stretch.
  const std::int64_t samples = (exact + den_ / 2) / den_;
  carry_ = exact - samples * den_;
  return static_cast<std::int32_t>(samples);
}

std::int64_t KeyingClock::TextSamples(std::string_view text) const {
  KeyingClock clock = *this;
  std::int64_t total = 0;
  for (char c : text) clock.ForEachStretch(static_cast<unsigned char>(c), [&](const Stretch& s) { total += s.samples; });
  return total;
}

void KeyingClock::ForEachCharacterSize(const std::function<void(std::int64_t, std::int64_t)>& visit) const {
  for (int c = 0; c < 256; ++c) {
    std::int64_t ticks = 0;
    std::int64_t stretches = 0;
    ForEachUnitStretch(CodeFor(static_cast<unsigned char>(c), accents_), spacing_, wordSpaces_, wordSpace_,
                       [&](const UnitStretch& u) {
                         ticks += StretchTicks(u);
                         ++stretches;
                       });
    visit(ticks / den_, stretches);
  }
}

std::int32_t KeyingClock::MaxCharacterSamples() const {
  if (maxSamples_ < 0) {
    std::int64_t most = 0;
    // Each stretch rounds by less than one sample either way.
    ForEachCharacterSize([&](std::int64_t samples, std::int64_t stretches) { most = std::max(most, samples + stretches + 1); });
    maxSamples_ = static_cast<std::int32_t>(most);
  }
  return maxSamples_;
}

std::int32_t KeyingClock::MinCharacterSamples() const {
  std::int64_t least = INT32_MAX;
  ForEachCharacterSize([&](std::int64_t samples, std::int64_t stretches) {
    least = std::min(least, std::max<std::int64_t>(0, samples - stretches - 1));
  });
  return static_cast<std::int32_t>(least);
}

}  // namespace morse
