#pragma once
// The trainer's pseudo-random numbers, shared by the text generators and the random contact.
// Windows-free.

#include <array>
#include <cstdint>
#include <string_view>

namespace practice {

// Seeds the generator; the trainer seeds it once from the clock at start-up.
void SeedRandom(std::uint32_t seed);
void SeedRandomFromClock();

// Uniform in 0..n-1; Random(0) is 0.
std::int32_t Random(std::int32_t n);

// lo + Random(hi - lo + 1): uniform in lo..hi inclusive.
std::int32_t RandomInRange(std::int32_t lo, std::int32_t hi);

// Relative chances of the characters the group generators draw, by byte value.
using CharacterWeights = std::array<std::uint32_t, 256>;

// An index into pool. Without weights it is Random(pool size), the draw the generators have always
// made; with them a character's chance is its weight over the pool's total, a weight of 0 counting
// as 1, so no character is ever left out.
std::int32_t RandomPoolIndex(std::string_view pool, const CharacterWeights* weights);

}  // namespace practice
