#pragma once
// The two run-length code tables of the script packing: the one-dimensional fax codes, white and
// black, with the black table's two short codes swapped to the makeup values 64 and 128 (script text
// needs those far more often than runs of 2 and 3). Shared by the runtime's decoder and the packer.
// Windows-free.

#include <cstdint>

namespace taluma::t4 {

enum class Colour : std::uint8_t { kWhite = 0, kBlack = 1 };

inline Colour Other(Colour c) { return c == Colour::kWhite ? Colour::kBlack : Colour::kWhite; }

// A code, right-aligned in `bits`, `length` bits long (1..13).
struct Code {
  std::uint16_t bits = 0;
  std::uint8_t length = 0;
};

constexpr int kMaxTerminating = 63;
constexpr int kMaxMakeup = 2560;  // makeup values are 64, 128, ... 2560
constexpr int kMaxCodeLength = 13;

// Terminating code of a run 0..63.
Code TerminatingCode(Colour colour, int run);
// Makeup code of a multiple of 64 in 64..2560 (1792 and up: the extended codes, shared by both colours).
Code MakeupCode(Colour colour, int value);

// Decoding: the entry for the top 13 bits of the window. length 0 means no code starts with them.
struct Decoded {
  std::int16_t value = 0;
  std::uint8_t length = 0;
};
const Decoded& Lookup(Colour colour, std::uint32_t top13Bits);

}  // namespace taluma::t4
