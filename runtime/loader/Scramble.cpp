#include "loader/Scramble.h"

#include <numeric>
#include <utility>

namespace taluma {
namespace {

// The row depends on the line, its length and the position, so equal characters in equal lines
// rarely look alike.
std::size_t RowOf(std::size_t index, std::size_t length, std::size_t pos) {
  return (index * 11 + length * 5 + pos * 3) & 15;
}

// Mixing the position in after the lookup.
std::uint8_t PositionMask(std::size_t pos) { return static_cast<std::uint8_t>((pos * 7 + 3) & 15); }

}  // namespace

ScrambleTable::ScrambleTable(Rng& rng) {
  for (std::size_t r = 0; r < 16; ++r) {
    Row& row = forward_[r];
    std::iota(row.begin(), row.end(), std::uint8_t{0});
    for (std::uint32_t i = 15; i > 0; --i) std::swap(row[i], row[rng.Next(i + 1)]);  // Fisher-Yates
    for (std::uint8_t k = 0; k < 16; ++k) inverse_[r][row[k]] = k;
  }
}

void ScrambleTable::Scramble(std::string& line, std::size_t index) const {
  const std::size_t length = line.size();
  for (std::size_t pos = 0; pos < length; ++pos) {
    const auto c = static_cast<std::uint8_t>(line[pos]);
    if (c < 16) continue;
    const std::uint8_t low = forward_[RowOf(index, length, pos)][c & 15] ^ PositionMask(pos);
    line[pos] = static_cast<char>((c & 0xF0) | low);
  }
}

void ScrambleTable::Descramble(std::string& line, std::size_t index) const {
  const std::size_t length = line.size();
  for (std::size_t pos = 0; pos < length; ++pos) {
    const auto c = static_cast<std::uint8_t>(line[pos]);
    if (c < 16) continue;
    const std::uint8_t low = inverse_[RowOf(index, length, pos)][(c & 15) ^ PositionMask(pos)];
    line[pos] = static_cast<char>((c & 0xF0) | low);
  }
}

}  // namespace taluma
