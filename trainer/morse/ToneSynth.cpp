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

double CosineEdgeSamples(int riseMs) {
  // A raised cosine 0.5 (1 - cos(pi t / L)) passes 10 % and 90 % 1 - 2 acos(0.8) / pi of L apart.
  const double tenToNinety = 1.0 - 2.0 * std::acos(0.8) / std::numbers::pi;
  return std::clamp(riseMs, kMinRiseMs, kMaxRiseMs) * (kSampleRate / 1000.0) / tenToNinety;
}

void Keyer::PrepareShaping(std::uint32_t inc) {
  if (Options.envelope == Envelope::kCosine && riseMs_ != Options.riseMs) {
    riseMs_ = Options.riseMs;
    const double edge = CosineEdgeSamples(riseMs_);
    rise_.clear();
    for (int j = 0; j < edge; ++j) rise_.push_back(0.5 * (1.0 - std::cos(std::numbers::pi * j / edge)));
  }
  if (Options.chirp && chirpFor_ != inc) {
    chirpFor_ = inc;
    chirp_.clear();
    // Until the offset is below a hundredth of a hertz.
    for (int i = 0; kChirpHz * std::exp(-i / kChirpSettleSamples) >= 0.01; ++i) {
      const double hz = static_cast<double>(Pitch) + kChirpHz * std::exp(-i / kChirpSettleSamples);
      chirp_.push_back(PhaseIncrement(hz));
    }
  }
}

std::int16_t Keyer::Shaped(double gain) const {
  return static_cast<std::int16_t>(std::lrint(SineTable[PhaseAcc >> 15] * gain));
}

void Keyer::AppendTone(std::int16_t* buffer, std::int32_t& count, std::int32_t n) {
  PhaseAcc = 0;  // every element starts at the rising zero crossing
  const std::uint32_t inc = PhaseIncrement(Pitch);
  const bool cosine = Options.envelope == Envelope::kCosine;
  if (cosine || Options.chirp) PrepareShaping(inc);
  chirpAt_ = Options.chirp ? 0 : chirp_.size();
  tailLeft_ = cosine ? rise_.size() : 0;
  if (cosine) {
    for (std::int32_t i = 0; i < n; ++i) {
      buffer[count++] = Shaped(static_cast<std::size_t>(i) < rise_.size() ? rise_[static_cast<std::size_t>(i)] : 1.0);
      PhaseAcc = (PhaseAcc + NextIncrement(inc)) & kPhaseMask;
    }
    return;
  }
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
    PhaseAcc = (PhaseAcc + (Options.chirp ? NextIncrement(inc) : inc)) & kPhaseMask;
  }
}

void Keyer::AppendGap(std::int16_t* buffer, std::int32_t& count, std::int32_t n) {
  // The fall mirrors the rise: full amplitude at the first sample, half way at the tone's length.
  const std::size_t tail = std::min(tailLeft_, static_cast<std::size_t>(std::max(n, 0)));
  const std::uint32_t inc = PhaseIncrement(Pitch);
  for (std::size_t k = 0; k < tail; ++k) {
    buffer[count++] = Shaped(1.0 - rise_[k]);
    PhaseAcc = (PhaseAcc + NextIncrement(inc)) & kPhaseMask;
  }
  tailLeft_ = 0;
  AppendSilence(buffer, count, n - static_cast<std::int32_t>(tail));
}

void AppendSilence(std::int16_t* buffer, std::int32_t& count, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) buffer[count++] = 0;
}

KeyingClock& Keyer::Clock() {
  const ClockInputs inputs{DotSamples, Wpm, Spacing, Options};
  if (inputs == clockInputs_) return clock_;
  clockInputs_ = inputs;
  // A change that leaves the timing as it was (the envelope, say) keeps the carry.
  const KeyingClock now(DotSamples, Wpm, Spacing, Options);
  if (!now.SameTiming(clock_)) clock_ = now;
  return clock_;
}

std::int32_t Keyer::RenderCharacter(std::int16_t* buffer, unsigned char c) {
  std::int32_t count = 0;
  Clock().ForEachStretch(c, [&](const Stretch& s) {
    if (s.tone) {
      AppendTone(buffer, count, s.samples);
    } else {
      AppendGap(buffer, count, s.samples);
    }
  });
  return 2 * count;
}

}  // namespace morse
