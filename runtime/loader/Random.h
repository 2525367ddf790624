#pragma once
// The runtime's one pseudo-random generator. Script-visible: the line descrambler, @random, RANDOM
// and @encrypt all draw from it, so its sequence is part of the container format. Windows-free.

#include <cstdint>

namespace taluma {

class Rng {
 public:
  void Seed(std::uint32_t seed) { state_ = seed; }
  std::uint32_t State() const { return state_; }

  // A draw in 0..n-1 (0 for n = 0): step the state, then the high 32 bits of state * n.
  std::uint32_t Next(std::uint32_t n) {
    state_ = state_ * 134775813u + 1u;
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(state_) * n) >> 32);
  }

 private:
  std::uint32_t state_ = 0;
};

// The process-wide generator.
inline Rng& ScriptRng() {
  static Rng rng;
  return rng;
}

}  // namespace taluma
