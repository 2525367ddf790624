#include "loader/Decompress.h"

#include <cassert>
#include <vector>

#include "loader/T4Codes.h"

namespace taluma {
namespace {

constexpr char kCr = '\r';

// A 16-bit window over the input copy, top bit = next unread bit. The copy has 4 zero bytes after
// the data, so refilling never needs a bounds test beyond `bitsTotal`.
class BitReader {
 public:
  BitReader(const std::vector<std::uint8_t>& bytes, std::size_t dataBytes)
      : bytes_(bytes), bitsTotal_(dataBytes * 8) {}

  std::uint32_t Window() const {
    const std::size_t byte = pos_ / 8;
    if (byte + 2 >= bytes_.size()) return 0;  // only the zero tail is left
    const std::uint32_t three = (std::uint32_t{bytes_[byte]} << 16) | (std::uint32_t{bytes_[byte + 1]} << 8) |
                                bytes_[byte + 2];
    return (three >> (8 - pos_ % 8)) & 0xFFFFu;
  }
  void Skip(std::size_t bits) { pos_ += bits; }
  bool PastEnd() const { return pos_ > bitsTotal_; }

 private:
  const std::vector<std::uint8_t>& bytes_;
  std::size_t bitsTotal_;
  std::size_t pos_ = 0;
};

// Skips the leading zeros and the one bit that starts the stream; false when there is no 1 bit.
bool SkipStartMarker(const std::vector<std::uint8_t>& bytes, std::size_t dataBytes, BitReader& reader) {
  std::size_t bit = 0;
  for (std::size_t i = 0; i < dataBytes; ++i) {
    if (bytes[i] == 0) {
      bit += 8;
      continue;
    }
    for (int b = 7; b >= 0; --b, ++bit)
      if (bytes[i] & (1u << b)) {
        reader.Skip(bit + 1);
        return true;
      }
  }
  return false;
}

}  // namespace

int RunOfByte(unsigned char byte) {
  if (byte >= 96 && byte <= 127) return byte - 96;
  if (byte >= 32 && byte <= 95) return byte;
  if (byte >= 128) return byte - 32;
  return byte + 224;
}

unsigned char ByteOfRun(int run) {
  assert(run >= 0);
  if (run <= 31) return static_cast<unsigned char>(run + 96);
  if (run <= 95) return static_cast<unsigned char>(run);
  if (run <= 223) return static_cast<unsigned char>(run + 32);
  return static_cast<unsigned char>((run - 224) & 0xFF);
}

UnpackResult Unpack(std::span<const std::uint8_t> packed, std::span<char> out) {
  assert(!out.empty());
  UnpackResult result;
  std::vector<std::uint8_t> copy(packed.begin(), packed.end());
  copy.resize(packed.size() + 4, 0);

  const std::size_t limit = out.size() - 1;  // room for the NUL
  std::size_t written = 0;
  auto put = [&](char c) {
    if (written < limit) {
      out[written++] = c;
      return true;
    }
    result.truncated = true;
    return false;
  };

  BitReader reader(copy, packed.size());
  if (SkipStartMarker(copy, packed.size(), reader)) {
    t4::Colour colour = t4::Colour::kWhite;
    int h = 0;
    bool inLine = false;
    int count = 0;
    int lineNumber = 0;
    for (;;) {
      const std::uint32_t window = reader.Window();
      if ((window >> 8) == 0) break;  // end-of-line code or the zero padding
      const t4::Decoded& code = t4::Lookup(colour, window >> (16 - t4::kMaxCodeLength));
      if (code.length == 0) break;
      const int v = code.value;
      if (v <= t4::kMaxTerminating) {
        h += v;
        if (inLine) {
          if (!put(static_cast<char>(ByteOfRun(h)))) break;
        } else {
          count = ((h - lineNumber) % kLineModulus + kLineModulus) % kLineModulus;
          lineNumber = (lineNumber + 1) % kLineModulus;  // only its residue matters
          inLine = true;
        }
        if (--count <= 0) {
          inLine = false;
          if (!put(kCr)) break;
        }
        colour = t4::Other(colour);
        h = 0;
      } else {
        h = inLine ? v / 8 + 55 : v;
      }
      reader.Skip(code.length);
      if (reader.PastEnd()) break;
    }
  }
  out[written] = '\0';
  result.length = written;
  return result;
}

}  // namespace taluma
