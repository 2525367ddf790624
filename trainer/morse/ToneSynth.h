#pragma once
// The keying tone: a sine of the chosen pitch and volume from a look-up table driven by a 30-bit
// fixed-point phase accumulator, switched on and off with 32-sample exponential ramps.
// Samples are 16-bit signed, 8000 per second, one channel. Windows-free.

#include <array>
#include <cstdint>

namespace morse {

inline constexpr std::size_t kSineTableSize = 32768;  // one cycle; indexed by the top 15 phase bits
inline constexpr std::uint32_t kPhaseMask = (1u << 30) - 1;
inline constexpr int kRampSamples = 32;

// Process-wide tone state. Pitch and VolumeLevel change between two renderings only, so a change is
// heard from the next character rendered.
extern std::array<std::int16_t, kSineTableSize> SineTable;  // one cycle scaled by VolumeLevel / 8
extern std::int32_t VolumeLevel;                             // 0 (silent) .. 8 (full scale)
extern long double Pitch;                                    // Hz, 400..1000
extern std::uint32_t PhaseAcc;                               // 2^30 is one cycle

// Refills SineTable from VolumeLevel: round(sin(2 pi i / 32768) * level / 8 * 32767), ties to even.
void BuildSineTable();

// round(Pitch * 2^30 / 8000), ties to even: 800 Hz gives 107374182.
std::uint32_t PhaseIncrement(long double pitch);

// n tone samples at buffer[count..], starting at the rising zero crossing; count advances by n.
void AppendTone(std::int16_t* buffer, std::int32_t& count, std::int32_t n);

// n zero samples at buffer[count..]; count advances by n.
void AppendSilence(std::int16_t* buffer, std::int32_t& count, std::int32_t n);

// Renders one character with the current DotSamples, Spacing, Pitch and VolumeLevel into buffer
// (which must hold kMaxCharacterSamples samples), appends the same bytes to the open recording, if
// any, and returns the number of bytes written.
std::int32_t RenderCharacter(std::int16_t* buffer, unsigned char c);

}  // namespace morse
