#include "Random.h"

#include <chrono>
#include <random>

namespace practice {
namespace {

std::mt19937& Generator() {
  static std::mt19937 generator{5489u};
  return generator;
}

}  // namespace

void SeedRandom(std::uint32_t seed) { Generator().seed(seed); }

void SeedRandomFromClock() {
  const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  SeedRandom(static_cast<std::uint32_t>(ticks ^ (ticks >> 32)));
}

std::int32_t Random(std::int32_t n) {
  if (n <= 0) return 0;
  // Scaling the 32-bit draw keeps every value of 0..n-1 equally likely within one part in 2^32.
  const std::uint64_t draw = Generator()();
  return static_cast<std::int32_t>((draw * static_cast<std::uint64_t>(n)) >> 32);
}

std::int32_t RandomInRange(std::int32_t lo, std::int32_t hi) { return lo + Random(hi - lo + 1); }

}  // namespace practice
