#pragma once
// The script text's unpacker: run lengths in the two-colour fax code, one run per character and one
// per line (its length, offset by the line number). Windows-free.

#include <cstddef>
#include <cstdint>
#include <span>

namespace taluma {

// The line-count modulus: a line's first run is (characters + 1 + line number) mod kLineModulus.
// A run value can reach 2623, so every residue has a code and a line holds up to 2622 characters.
constexpr int kLineModulus = 2624;
constexpr std::size_t kMaxPackedLine = kLineModulus - 2;

// Byte <-> run value inside a line: the commonest script characters get the shortest runs.
int RunOfByte(unsigned char byte);
unsigned char ByteOfRun(int run);

struct UnpackResult {
  std::size_t length = 0;   // bytes written before the NUL
  bool truncated = false;   // the text did not fit into `out`
};

// Decodes `packed` into `out`: the text, then a NUL (out must hold at least one byte). Never reads
// outside `packed` nor writes outside `out`; text beyond out.size() - 1 bytes is cut off and flagged.
// Bad input just ends the text early. The caller may pass overlapping spans: the input is copied first.
UnpackResult Unpack(std::span<const std::uint8_t> packed, std::span<char> out);

}  // namespace taluma
