#pragma once
// Band conditions, each off by default: white noise at a signal-to-noise ratio, slow fading (QSB), a
// weaker second station at another pitch and speed (QRM). Applied to the samples the keyer renders,
// one character at a time, so the device, the recording and batch mode get the same sound. Everything
// random comes from one seed. Windows-free.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ToneSynth.h"

namespace morse {

// The noise is measured in this bandwidth, that of a usual CW filter: at 0 dB the noise power that
// passes such a filter equals the power of the steady tone.
inline constexpr double kNoiseBandwidthHz = 500.0;
inline constexpr int kMinSnrDb = -10;
inline constexpr int kMaxSnrDb = 40;
inline constexpr double kMinQsbRateHz = 0.01;
inline constexpr double kMaxQsbRateHz = 5.0;
// The other station's amplitude against ours (about -8 dB).
inline constexpr double kQrmLevel = 0.4;

struct BandSettings {
  bool noise = false;
  int snrDb = 10;           // kMinSnrDb..kMaxSnrDb
  bool qsb = false;
  int qsbDepth = 50;        // percent of the amplitude the deepest fade takes away, 0..100
  double qsbRateHz = 0.2;   // fades per second
  bool qrm = false;

  bool operator==(const BandSettings&) const = default;
  bool Any() const { return noise || qsb || qrm; }
};

// splitmix64: small, fast, and the same numbers on every system for the same seed.
class BandRandom {
 public:
  explicit BandRandom(std::uint64_t seed = 0) : state_(seed) {}
  std::uint64_t Next();
  // Uniform in 0..n-1.
  std::uint32_t Below(std::uint32_t n) { return static_cast<std::uint32_t>((Next() >> 32) * n >> 32); }
  // Mean 0, variance 1, nearly normal: the sum of four uniform draws, in whole numbers so that it
  // does not depend on the system's mathematics library.
  double Gaussian();

 private:
  std::uint64_t state_;
};

class Band {
 public:
  // Conditions for a new test. main is the keyer whose samples will pass through Process (its
  // speed, pitch and keying set the other station's); qrmText is what the other station sends, over
  // and over.
  void Start(const BandSettings& settings, std::uint64_t seed, const Keyer& main, const std::string& qrmText);

  // Applies the conditions to n samples of the main keyer at volume level volumeLevel (which the
  // noise and the other station follow), in place. With no condition on, the samples stay as they are.
  void Process(std::int16_t* samples, std::int32_t n, std::int32_t volumeLevel);

  const BandSettings& Settings() const { return settings_; }
  // The factor every sample is scaled by to leave room for the noise and the other station.
  double Headroom() const { return headroom_; }
  // The noise's standard deviation as a fraction of the steady tone's amplitude.
  double NoiseSigma() const { return noiseSigma_; }
  const Keyer* QrmKeyer() const { return qrm_.get(); }

 private:
  double NextQrmSample();

  BandSettings settings_;
  BandRandom random_;
  std::int64_t time_ = 0;  // samples since the start
  double qsbPhase_ = 0;
  double headroom_ = 1;
  double noiseSigma_ = 0;

  std::unique_ptr<Keyer> qrm_;
  std::string qrmText_;
  std::size_t qrmPos_ = 0;
  std::vector<std::int16_t> qrmBuffer_;
  std::size_t qrmAt_ = 0, qrmEnd_ = 0;
};

}  // namespace morse
