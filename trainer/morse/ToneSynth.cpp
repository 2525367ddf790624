#include "ToneSynth.h"

#include <cmath>
#include <numbers>

namespace morse {

void Keyer::SetVolumeLevel(int level) {
  VolumeLevel = level;
  BuildSineTable();
}

void Keyer::BuildSineTable() {
  const long double scale = static_cast<long double>(VolumeLevel) / 8.0L * 32767.0L;
  for (std::size_t i = 0; i < kSineTableSize; ++i) {
    const long double angle = 2.0L * std::numbers::pi_v<long double> * static_cast<long double>(i) /
                              static_cast<long double>(kSineTableSize);
    // nearbyint rounds half to even in the default rounding mode.
    SineTable[i] = static_cast<std::int16_t>(std::nearbyint(std::sin(angle) * scale));
  }
}

std::uint32_t PhaseIncrement(long double pitch) {
  return static_cast<std::uint32_t>(std::nearbyint(pitch * 1073741824.0L / kSampleRate));
}

void Keyer::AppendTone(std::int16_t* buffer, std::int32_t& count, std::int32_t n) {
  PhaseAcc = 0;  // every element starts at the rising zero crossing
  const std::uint32_t inc = PhaseIncrement(Pitch);
  for (std::int32_t i = 1; i <= n; ++i) {
    std::int32_t v = SineTable[PhaseAcc >> 15];
    // Both ramps shape the same sample when an element is shorter than 63 samples. Each step keeps
    // 8/9 of the value, truncating toward zero as integer division does.
    if (i < kRampSamples) {
      for (std::int32_t k = 0; k < kRampSamples + 1 - i; ++k) v = v * 8 / 9;
    }
    if (i > n - kRampSamples) {
      for (std::int32_t k = 0; k < i - n + kRampSamples + 1; ++k) v = v * 8 / 9;
    }
    buffer[count++] = static_cast<std::int16_t>(v);
    PhaseAcc = (PhaseAcc + inc) & kPhaseMask;
  }
}

void AppendSilence(std::int16_t* buffer, std::int32_t& count, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) buffer[count++] = 0;
}

std::int32_t Keyer::RenderCharacter(std::int16_t* buffer, unsigned char c) {
  std::int32_t count = 0;
  ForEachStretch(c, DotSamples, Spacing, [&](const Stretch& s) {
    if (s.tone) {
      AppendTone(buffer, count, s.samples);
    } else {
      AppendSilence(buffer, count, s.samples);
    }
  });
  return 2 * count;
}

}  // namespace morse
