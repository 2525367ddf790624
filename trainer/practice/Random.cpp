#include "Random.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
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

std::int32_t RandomPoolIndex(std::string_view pool, const CharacterWeights* weights) {
  const auto n = static_cast<std::int32_t>(pool.size());
  if (!weights) return Random(n);
  auto weight = [&](char c) { return std::max<std::uint32_t>(1, (*weights)[static_cast<unsigned char>(c)]); };
  std::int64_t total = 0;
  for (const char c : pool) total += weight(c);
  // Weights are kept small by their makers; a total past Random's range falls back to alike.
  if (total > INT32_MAX) return Random(n);
  std::int64_t draw = Random(static_cast<std::int32_t>(total));
  for (std::int32_t i = 0; i < n; ++i) {
    draw -= weight(pool[static_cast<std::size_t>(i)]);
    if (draw < 0) return i;
  }
  return n - 1;
}

}  // namespace practice
