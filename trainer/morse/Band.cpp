#include "Band.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace morse {

std::uint64_t BandRandom::Next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

double BandRandom::Gaussian() {
  const std::uint64_t bits = Next();
  std::int64_t sum = 0;
  for (int i = 0; i < 4; ++i) sum += static_cast<std::int64_t>((bits >> (16 * i)) & 0xFFFF);
  // Four uniform 0..65535: mean 131070, variance 4 (65536^2 - 1) / 12.
  static const double kSd = std::sqrt(4.0 * (65536.0 * 65536.0 - 1.0) / 12.0);
  return static_cast<double>(sum - 131070) / kSd;
}

void Band::Start(const BandSettings& settings, std::uint64_t seed, const Keyer& main, const std::string& qrmText) {
  settings_ = settings;
  settings_.snrDb = std::clamp(settings.snrDb, kMinSnrDb, kMaxSnrDb);
  settings_.qsbDepth = std::clamp(settings.qsbDepth, 0, 100);
  settings_.qsbRateHz = std::clamp(settings.qsbRateHz, kMinQsbRateHz, kMaxQsbRateHz);
  random_ = BandRandom(seed);
  time_ = 0;
  qsbPhase_ = 2 * std::numbers::pi * random_.Below(360) / 360.0;

  // Steady tone power A^2 / 2 against white noise whose power in the band is sigma^2 B / (fs / 2).
  noiseSigma_ = settings_.noise ? std::sqrt(0.5 * (kSampleRate / 2.0) / kNoiseBandwidthHz /
                                            std::pow(10.0, settings_.snrDb / 10.0))
                                : 0.0;
  // Room for the tone, the other station and three standard deviations of noise.
  headroom_ = 1.0 / (1.0 + (settings_.qrm ? kQrmLevel : 0.0) + 3.0 * noiseSigma_);

  qrm_.reset();
  qrmText_.clear();
  if (settings_.qrm && !qrmText.empty()) {
    qrm_ = std::make_unique<Keyer>();
    Keyer& k = *qrm_;
    // Another operator: 4 to 10 wpm faster or slower, 150 to 400 Hz off our pitch, keying as we do
    // but at full scale (Process scales it with our volume).
    const int offset = 4 + static_cast<int>(random_.Below(7));
    const bool faster = main.Wpm - offset < kMinWpm || (main.Wpm + offset <= kMaxWpm && random_.Below(2) == 0);
    k.SetWpm(faster ? main.Wpm + offset : main.Wpm - offset);
    const long double shift = 150 + random_.Below(251);
    const bool higher = main.Pitch - shift < 300 || (main.Pitch + shift <= 1400 && random_.Below(2) == 0);
    k.Pitch = higher ? main.Pitch + shift : main.Pitch - shift;
    k.Options = main.Options;
    k.Options.farnsworth = false;
    k.Options.chirp = false;
    k.SetVolumeLevel(8);
    qrmText_ = qrmText;
    qrmBuffer_.assign(static_cast<std::size_t>(k.MaxCharacterSamples()), 0);
    // It has been sending for a while: start somewhere in its text, after up to two seconds.
    qrmPos_ = random_.Below(static_cast<std::uint32_t>(qrmText_.size()));
    qrmAt_ = 0;
    qrmEnd_ = std::min<std::size_t>(qrmBuffer_.size(), random_.Below(2 * kSampleRate));
  }
}

double Band::NextQrmSample() {
  if (qrmAt_ == qrmEnd_) {
    Keyer& k = *qrm_;
    if (qrmBuffer_.size() < static_cast<std::size_t>(k.MaxCharacterSamples()))
      qrmBuffer_.resize(static_cast<std::size_t>(k.MaxCharacterSamples()));
    const auto c = static_cast<unsigned char>(qrmText_[qrmPos_]);
    qrmPos_ = (qrmPos_ + 1) % qrmText_.size();
    qrmEnd_ = static_cast<std::size_t>(k.RenderCharacter(qrmBuffer_.data(), c) / 2);
    qrmAt_ = 0;
  }
  return qrmBuffer_[qrmAt_++];
}

void Band::Process(std::int16_t* samples, std::int32_t n, std::int32_t volumeLevel) {
  if (!settings_.Any()) return;
  const double amplitude = std::clamp(volumeLevel, 0, 8) / 8.0 * 32767.0;
  const double qsbStep = 2 * std::numbers::pi * settings_.qsbRateHz / kSampleRate;
  const double depth = settings_.qsbDepth / 100.0;
  for (std::int32_t i = 0; i < n; ++i, ++time_) {
    double x = samples[i];
    if (settings_.qsb) x *= 1.0 - depth * 0.5 * (1.0 - std::cos(qsbPhase_ + qsbStep * static_cast<double>(time_)));
    if (qrm_) x += kQrmLevel * NextQrmSample() * volumeLevel / 8.0;
    if (settings_.noise) x += noiseSigma_ * amplitude * random_.Gaussian();
    samples[i] = static_cast<std::int16_t>(std::clamp(std::lrint(x * headroom_), -32767L, 32767L));
  }
}

}  // namespace morse
