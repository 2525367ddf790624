#pragma once
// The keying tone: a sine of the chosen pitch and volume from a look-up table driven by a 30-bit
// fixed-point phase accumulator, switched on and off with 32-sample exponential ramps (or, when asked
// for, raised-cosine edges). Samples are 16-bit signed, 8000 per second, one channel. Windows-free.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Keying.h"
#include "MorseCode.h"

namespace morse {

inline constexpr std::size_t kSineTableSize = 32768;  // one cycle; indexed by the top 15 phase bits
inline constexpr std::uint32_t kPhaseMask = (1u << 30) - 1;
inline constexpr int kRampSamples = 32;

// The keying state of one session: the timing the speed and spacing controls set and the tone the
// pitch and volume controls set. Every value is read afresh for each character rendered, so a change
// is heard from the next character on. The window and batch mode each own one (in engine::Session).
struct Keyer {
  std::int32_t DotSamples = DotSamplesForWpm(25);  // one dot, in samples
  int Wpm = 25;                                    // the speed DotSamples came from
  std::int32_t Spacing = 0;                        // spacing control position, 0..kMaxSpacing
  long double Pitch = 1000.0L;                     // Hz, 400..1000
  std::int32_t VolumeLevel = 8;                    // 0 (silent) .. 8 (full scale)
  std::uint32_t PhaseAcc = 0;                      // 2^30 is one cycle
  std::vector<std::int16_t> SineTable = std::vector<std::int16_t>(kSineTableSize);  // one cycle, scaled
  KeyingOptions Options;  // all off: the trainer's own timing and ramps

  // A fresh keyer has its sine table built for its volume.
  Keyer() { BuildSineTable(); }

  // The four settings as the controls give them; the volume rebuilds the sine table.
  void SetWpm(int wpm) {
    Wpm = std::clamp(wpm, kMinWpm, kMaxWpm);
    DotSamples = DotSamplesForWpm(wpm);
  }
  void SetSpacing(int spacing) { Spacing = spacing; }
  void SetPitch(int hz) { Pitch = hz; }
  void SetVolumeLevel(int level);

  // Refills SineTable from VolumeLevel: round(sin(2 pi i / 32768) * level / 8 * 32767), ties to even.
  void BuildSineTable();

  // n tone samples at buffer[count..], starting at the rising zero crossing; count advances by n.
  // The cosine envelope rises over the first samples and leaves its fall to the gap that follows,
  // so the tone measures n samples between its half-amplitude points.
  void AppendTone(std::int16_t* buffer, std::int32_t& count, std::int32_t n);

  // n samples of silence after a tone: the cosine envelope's fall first, then zeros.
  void AppendGap(std::int16_t* buffer, std::int32_t& count, std::int32_t n);

  // Renders one character with the current timing and tone into buffer (which must hold
  // MaxCharacterSamples() samples; with the trainer's timing kMaxCharacterSamples) and returns the
  // number of bytes written.
  std::int32_t RenderCharacter(std::int16_t* buffer, unsigned char c);

  // The plan's clock for the current settings; it carries on from the last character while the
  // timing stays the same.
  KeyingClock& Clock();
  std::int32_t MaxCharacterSamples() { return Clock().MaxCharacterSamples(); }

 private:
  void PrepareShaping(std::uint32_t inc);
  std::uint32_t NextIncrement(std::uint32_t inc) {
    return chirpAt_ < chirp_.size() ? chirp_[chirpAt_++] : inc;
  }
  std::int16_t Shaped(double gain) const;

  KeyingClock clock_;
  struct ClockInputs {
    std::int32_t dotSamples = -1;
    int wpm = 0;
    std::int32_t spacing = 0;
    KeyingOptions options;
    bool operator==(const ClockInputs&) const = default;
  } clockInputs_;  // what clock_ was made from
  std::vector<double> rise_;  // cosine gains from the first sample until full amplitude
  int riseMs_ = 0;            // what rise_ was built for
  std::vector<std::uint32_t> chirp_;  // phase increments of a key-down's first samples
  std::uint32_t chirpFor_ = 0;        // the steady increment chirp_ settles to
  std::size_t chirpAt_ = 0;
  std::size_t tailLeft_ = 0;  // fall samples still owed to the gap
};

// A chirp: each key-down starts this much sharp and settles with this time constant.
inline constexpr double kChirpHz = 40.0;
inline constexpr double kChirpSettleSamples = 80.0;  // 10 ms

// The length of the cosine envelope's edge in samples for a 10 % to 90 % time of riseMs.
double CosineEdgeSamples(int riseMs);

// round(pitch * 2^30 / 8000), ties to even: 800 Hz gives 107374182.
std::uint32_t PhaseIncrement(long double pitch);

// n zero samples at buffer[count..]; count advances by n.
void AppendSilence(std::int16_t* buffer, std::int32_t& count, std::int32_t n);

}  // namespace morse
