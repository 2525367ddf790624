/*
 * Turns the code strings into two kinds of table, once, on first use. The packing side asks for
 * the bits of a run through TerminatingCode and MakeupCode. The unpacking side gives Lookup the
 * next 13 bits of its input and gets back a run value and the number of bits that the code really
 * takes. Both directions read the same static Tables object, built from the same strings, so they
 * agree on each code.
 */
#include "loader/T4Codes.h"

#include <array>
#include <cassert>

namespace taluma::t4 {
namespace {

// Codes as bit strings, in run order: terminating 0..63, then makeup 64..1728.
constexpr std::array<const char*, 91> kWhite = {
    "00110101", "000111", "0111", "1000", "1011", "1100", "1110", "1111",                     // 0..7
    "10011", "10100", "00111", "01000", "001000", "000011", "110100", "110101",               // 8..15
    "101010", "101011", "0100111", "0001100", "0001000", "0010111", "0000011", "0000100",     // 16..23
    "0101000", "0101011", "0010011", "0100100", "0011000", "00000010", "00000011", "00011010", // 24..31
    "00011011", "00010010", "00010011", "00010100", "00010101", "00010110", "00010111",       // 32..38
    "00101000", "00101001", "00101010", "00101011", "00101100", "00101101", "00000100",       // 39..45
    "00000101", "00001010", "00001011", "01010010", "01010011", "01010100", "01010101",       // 46..52
    "00100100", "00100101", "01011000", "01011001", "01011010", "01011011", "01001010",       // 53..59
    "01001011", "00110010", "00110011", "00110100",                                           // 60..63
    "11011", "10010", "010111", "0110111", "00110110", "00110111", "01100100", "01100101",     // 64..512
    "01101000", "01100111", "011001100", "011001101", "011010010", "011010011", "011010100",  // 576..1024
    "011010101", "011010110", "011010111", "011011000", "011011001", "011011010", "011011011", // 1088..1472
    "010011000", "010011001", "010011010", "011000", "010011011",                             // 1536..1728
};

// The black table with "11" and "10" standing for 64 and 128, and the usual codes of 64 and 128
// standing for 2 and 3.
constexpr std::array<const char*, 91> kBlack = {
    "0000110111", "010", "0000001111", "000011001000", "011", "0011", "0010", "00011",          // 0..7
    "000101", "000100", "0000100", "0000101", "0000111", "00000100", "00000111", "000011000",   // 8..15
    "0000010111", "0000011000", "0000001000", "00001100111", "00001101000", "00001101100",      // 16..21
    "00000110111", "00000101000", "00000010111", "00000011000", "000011001010", "000011001011",  // 22..27
    "000011001100", "000011001101", "000001101000", "000001101001", "000001101010",             // 28..32
    "000001101011", "000011010010", "000011010011", "000011010100", "000011010101",             // 33..37
    "000011010110", "000011010111", "000001101100", "000001101101", "000011011010",             // 38..42
    "000011011011", "000001010100", "000001010101", "000001010110", "000001010111",             // 43..47
    "000001100100", "000001100101", "000001010010", "000001010011", "000000100100",             // 48..52
    "000000110111", "000000111000", "000000100111", "000000101000", "000001011000",             // 53..57
    "000001011001", "000000101011", "000000101100", "000001011010", "000001100110",             // 58..62
    "000001100111",                                                                             // 63
    "11", "10", "000011001001", "000001011011", "000000110011", "000000110100",                  // 64..384
    "000000110101", "0000001101100", "0000001101101", "0000001001010", "0000001001011",         // 448..704
    "0000001001100", "0000001001101", "0000001110010", "0000001110011", "0000001110100",        // 768..1024
    "0000001110101", "0000001110110", "0000001110111", "0000001010010", "0000001010011",        // 1088..1344
    "0000001010100", "0000001010101", "0000001011010", "0000001011011", "0000001100100",        // 1408..1664
    "0000001100101",                                                                            // 1728
};

// 1792..2560, the same for both colours.
constexpr std::array<const char*, 13> kExtended = {
    "00000001000", "00000001100", "00000001101", "000000010010", "000000010011",
    "000000010100", "000000010101", "000000010110", "000000010111", "000000011100",
    "000000011101", "000000011110", "000000011111",
};

// Reads the string from its left end, shifting earlier digits up, so the first digit becomes the
// highest bit. "0111" gives bits 7 and length 4. The length has to be kept because leading zeros
// vanish from the number: "0111" and "00111" both have the value 7.
constexpr Code Parse(const char* s) {
  Code c;
  for (; *s; ++s) {
    c.bits = static_cast<std::uint16_t>((c.bits << 1) | (*s == '1' ? 1 : 0));
    ++c.length;
  }
  return c;
}

struct Tables {
  // Runs 0..63 sit at their own index and multiples of 64 follow. 64 is at 64, 1728 at 63 + 27 =
  // 90, 1792 at 91 and 2560 at 63 + 40 = 103, the last slot.
  std::array<std::array<Code, 91 + 13>, 2> codes{};  // index: run, or 63 + value / 64
  // One entry for each possible 13-bit window, so decoding is a single index with no bit-by-bit
  // search.
  std::array<std::array<Decoded, 1u << kMaxCodeLength>, 2> lookup{};

  Tables() {
    for (std::size_t colour = 0; colour < 2; ++colour) {
      const auto& names = colour == 0 ? kWhite : kBlack;
      for (std::size_t i = 0; i < names.size(); ++i) codes[colour][i] = Parse(names[i]);
      // The extended codes go into both colours' tables, starting right after the 91 codes of the
      // colour itself.
      for (std::size_t i = 0; i < kExtended.size(); ++i) codes[colour][91 + i] = Parse(kExtended[i]);
      for (std::size_t i = 0; i < codes[colour].size(); ++i) {
        const Code c = codes[colour][i];
        // The reverse of the index rule: slot 65 holds (65 - 63) * 64 = 128.
        const int value = i <= 63 ? static_cast<int>(i) : static_cast<int>(i - 63) * 64;
        const unsigned shift = kMaxCodeLength - c.length;
        // Left-aligns the code in the 13-bit window; the free low bits then run through all their
        // values. White run 2, "0111", has shift 9 and first 7 << 9 = 3584, so it fills the 512
        // entries 3584..4095.
        const unsigned first = static_cast<unsigned>(c.bits) << shift;
        for (unsigned k = 0; k < (1u << shift); ++k) {
          Decoded& d = lookup[colour][first + k];
          // A zero length marks an entry that no code has claimed yet. If one code were the start
          // of another, their ranges would overlap and the window could not tell them apart.
          assert(d.length == 0 && "the code tables must be prefix-free");
          d.value = static_cast<std::int16_t>(value);
          d.length = c.length;
        }
      }
    }
  }
};

const Tables& GetTables() {
  // Built on the first call and kept until the program ends, so the references that Lookup returns
  // stay valid.
  static const Tables tables;
  return tables;
}

}  // namespace

Code TerminatingCode(Colour colour, int run) {
  assert(run >= 0 && run <= kMaxTerminating);
  return GetTables().codes[static_cast<std::size_t>(colour)][static_cast<std::size_t>(run)];
}

Code MakeupCode(Colour colour, int value) {
  // The remainder check matters because the division would round 100 down to the slot of 64.
  assert(value >= 64 && value <= kMaxMakeup && value % 64 == 0);
  return GetTables().codes[static_cast<std::size_t>(colour)][static_cast<std::size_t>(63 + value / 64)];
}

const Decoded& Lookup(Colour colour, std::uint32_t top13Bits) {
  // Bits above the low 13 are masked off, which keeps the index in range. The caller must move on
  // by the entry's length, not by 13, since the rest of the window belongs to the next code.
  return GetTables().lookup[static_cast<std::size_t>(colour)][top13Bits & ((1u << kMaxCodeLength) - 1)];
}

}  // namespace taluma::t4
