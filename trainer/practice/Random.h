#pragma once
// The trainer's pseudo-random numbers, shared by the text generators and the random contact.
// Windows-free.

#include <cstdint>

namespace practice {

// Seeds the generator; the trainer seeds it once from the clock at start-up.
void SeedRandom(std::uint32_t seed);
void SeedRandomFromClock();

// Uniform in 0..n-1; Random(0) is 0.
std::int32_t Random(std::int32_t n);

// lo + Random(hi - lo + 1): uniform in lo..hi inclusive.
std::int32_t RandomInRange(std::int32_t lo, std::int32_t hi);

}  // namespace practice
