#pragma once
// Per-line scrambling of the stored script. Characters 0..15 stay as they are; every other character
// keeps its high four bits and has its low four bits replaced through a 16x16 table of permutations
// drawn from the script generator. Both directions live here so that packer and loader cannot drift.
// Windows-free.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "loader/Random.h"

namespace taluma {

class ScrambleTable {
 public:
  // Draws the 16 rows from `rng`, which the caller has just seeded with the header seed.
  explicit ScrambleTable(Rng& rng);

  // `index` is the line's 0-based index in the line store. Length is never changed.
  void Scramble(std::string& line, std::size_t index) const;
  void Descramble(std::string& line, std::size_t index) const;

 private:
  using Row = std::array<std::uint8_t, 16>;
  std::array<Row, 16> forward_{};
  std::array<Row, 16> inverse_{};
};

}  // namespace taluma
