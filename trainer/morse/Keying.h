#pragma once
// Keying beyond the trainer's own timing and ramp, each off by default: standard timing (7-unit word
// gaps, dots exact on average), Farnsworth spacing, an extra word space, a raised-cosine envelope, a
// chirp and the accented letters. The keying plan is counted in dot units (at the character speed)
// and space units (at the effective speed); KeyingClock turns those into whole samples. Windows-free.

#include <cstdint>
#include <functional>
#include <string_view>

#include "MorseCode.h"

namespace morse {

enum class Envelope { kTrainer, kCosine };

inline constexpr int kMinEffectiveWpm = 2;
inline constexpr int kMaxWordSpace = 50;
inline constexpr int kMinRiseMs = 1;
inline constexpr int kMaxRiseMs = 10;
inline constexpr int kDefaultRiseMs = 5;

struct KeyingOptions {
  bool standardTiming = false;  // 7-unit word gaps; dots of exactly 1.2/wpm s on average
  bool farnsworth = false;      // spread extra space between characters and words
  int effectiveWpm = 15;        // Farnsworth's effective speed, kMinEffectiveWpm up to the character speed
  int wordSpace = 0;            // extra dots after every byte without a code, 0..kMaxWordSpace
  Envelope envelope = Envelope::kTrainer;
  int riseMs = kDefaultRiseMs;  // the cosine envelope's 10 % to 90 % rise (and fall) time
  bool chirp = false;           // every key-down starts a little sharp and settles
  bool accents = false;         // the common accented letters get their codes (Latin-1 bytes)

  bool operator==(const KeyingOptions&) const = default;
  // Farnsworth spacing is in force, which always keys with standard timing.
  bool Farnsworth(int wpm) const { return farnsworth && effectiveWpm >= kMinEffectiveWpm && effectiveWpm < wpm; }
  bool Standard(int wpm) const { return standardTiming || Farnsworth(wpm); }
};

// One stretch of the plan: `dots` dot units plus `spaces` space units, tone or silence.
struct UnitStretch {
  bool tone;
  std::int32_t dots;
  std::int32_t spaces;
};

// The keying plan of one code (empty: a byte without one). Between the elements of a character one
// dot; after its last element one space unit, then 2 more plus `spacing` dots. A byte without a code
// is `wordSpaces` space units plus `spacing` + `wordSpace` dots: 2 with the trainer's timing, so one
// blank makes a 5-unit word gap; 4 with standard timing, for 7 units (PARIS is exactly 50).
template <typename Emit>
void ForEachUnitStretch(std::string_view code, std::int32_t spacing, std::int32_t wordSpaces,
                        std::int32_t wordSpace, Emit&& emit) {
  for (std::size_t i = 0; i < code.size(); ++i) {
    emit(UnitStretch{true, code[i] == '-' ? 3 : 1, 0});
    emit(i + 1 < code.size() ? UnitStretch{false, 1, 0} : UnitStretch{false, 0, 1});
  }
  if (code.empty()) {
    emit(UnitStretch{false, spacing + wordSpace, wordSpaces});
  } else {
    emit(UnitStretch{false, spacing, 2});
  }
}

// The code of a byte, the accented letters included when asked for.
std::string_view CodeFor(unsigned char c, bool accents);

// Turns unit stretches into samples. With the trainer's timing a dot is the whole-sample dotSamples
// and a space unit is a dot. With standard timing a dot is 9600/wpm samples exactly and the part of a
// sample left over is carried on to the next stretch, so no stretch is off by a sample or more and a
// long test is off by less than one sample in all. With Farnsworth spacing the space unit is 1/19 of
// the time the effective speed adds to a 50-unit word (the ARRL standard): ta = 60/s - 37.2/c seconds
// per word, so a character gap (3 units) is 3 ta/19 and a word gap (7 units) 7 ta/19.
class KeyingClock {
 public:
  KeyingClock() = default;
  KeyingClock(std::int32_t dotSamples, int wpm, int spacing, const KeyingOptions& options);

  // Same units and plan; the carry of one goes on in the other.
  bool SameTiming(const KeyingClock& other) const;

  std::int32_t Samples(const UnitStretch& stretch);

  // The stretches of one byte in samples, carrying as it goes.
  template <typename Emit>
  void ForEachStretch(unsigned char c, Emit&& emit) {
    ForEachUnitStretch(CodeFor(c, accents_), spacing_, wordSpaces_, wordSpace_,
                       [&](const UnitStretch& u) { emit(Stretch{u.tone, Samples(u)}); });
  }

  // Samples of a whole text from here, leaving this clock as it was.
  std::int64_t TextSamples(std::string_view text) const;
  // No byte takes more samples than this, whatever the carry.
  std::int32_t MaxCharacterSamples() const;
  // No byte takes fewer.
  std::int32_t MinCharacterSamples() const;

 private:
  std::int64_t StretchTicks(const UnitStretch& u) const { return u.dots * dot_ + u.spaces * space_; }
  // visit(exact samples rounded down, stretch count) for every byte value.
  void ForEachCharacterSize(const std::function<void(std::int64_t, std::int64_t)>& visit) const;

  // Lengths are in ticks of 1/den_ sample; carry_ is the tick count the samples so far are ahead of
  // (negative) or behind the exact time, within half a sample.
  std::int64_t den_ = 1;
  std::int64_t dot_ = DotSamplesForWpm(25);
  std::int64_t space_ = DotSamplesForWpm(25);
  std::int64_t carry_ = 0;
  std::int32_t spacing_ = 0;
  mutable std::int32_t maxSamples_ = -1;  // worked out on first use
  std::int32_t wordSpaces_ = 2;
  std::int32_t wordSpace_ = 0;
  bool accents_ = false;
};

}  // namespace morse
