/*
 * Turns script source into a container. PrepareLines rewrites the source as stored lines and stops
 * at the first one it can't accept; PackScript then scrambles each line with a table derived from
 * the header line and hands it to an Encoder, which writes lengths and characters as T.4 fax run
 * codes. The encoder's colour and line number carry over between lines, so the header must go in
 * first and the lines in source order.
 */
#include "Packer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>

#include "loader/Container.h"
#include "loader/Decompress.h"
#include "loader/Random.h"
#include "loader/Scramble.h"
#include "loader/T4Codes.h"

namespace talpack {
namespace {

namespace t4 = taluma::t4;

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsNameChar(char c) {
  // Bytes from 128 up are negative where char is signed, and isalnum is undefined for them without
  // the cast.
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

class BitWriter {
 public:
  void Put(t4::Code code) {
    for (int b = code.length - 1; b >= 0; --b) PutBit((code.bits >> b) & 1u);
  }
  void PutBit(unsigned bit) {
    // A fresh zero byte opens at each multiple of eight bits, so a 0 bit only needs counting and
    // the last byte's unused bits stay zero.
    if (bits_ % 8 == 0) bytes_.push_back(0);
    if (bit) bytes_.back() = static_cast<std::uint8_t>(bytes_.back() | (0x80u >> (bits_ % 8)));
    ++bits_;
  }
  std::size_t Bytes() const { return bytes_.size(); }
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t bits_ = 0;
};

// The cheapest way to write each character: a terminating run alone, or one of the makeup runs
// (which stand for value / 8 + 55 inside a line) followed by a terminating run.
struct CharCode {
  int makeup = 0;  // 0 = none
  int run = 0;
};
struct CharCodes {
  std::array<std::array<CharCode, 256>, 2> best{};
  CharCodes() {
    for (std::size_t colour = 0; colour < 2; ++colour) {
      const auto c = static_cast<t4::Colour>(colour);
      for (std::size_t byte = 0; byte < 256; ++byte) {
        const int h = taluma::RunOfByte(static_cast<unsigned char>(byte));
        int bestBits = 1 << 30;
        if (h <= t4::kMaxTerminating) {
          best[colour][byte] = {0, h};
          bestBits = t4::TerminatingCode(c, h).length;
        }
        // Makeup 64 stands for 64 / 8 + 55 = 63, so a character with run 70 becomes makeup 64 and
        // terminating 7. On equal bit counts the earlier candidate stays.
        for (int v = 64; v <= t4::kMaxMakeup; v += 64) {
          const int rest = h - (v / 8 + 55);
          if (rest < 0 || rest > t4::kMaxTerminating) continue;
          const int bits = t4::MakeupCode(c, v).length + t4::TerminatingCode(c, rest).length;
          if (bits < bestBits) {
            bestBits = bits;
            best[colour][byte] = {v, rest};
          }
        }
      }
    }
  }
};

class Encoder {
 public:
  Encoder() { out_.PutBit(1); }  // the start marker

  void Line(std::string_view text) {
    const auto count = static_cast<int>(text.size()) + 1;
    // With lineNumber_ 5, a line of 100 characters gives 101 + 5 = 106, below the modulus written
    // as makeup 64 and terminating 42.
    const int value = (count + lineNumber_) % taluma::kLineModulus;
    lineNumber_ = (lineNumber_ + 1) % taluma::kLineModulus;
    if (value >= 64) out_.Put(t4::MakeupCode(colour_, value / 64 * 64));
    Terminate(value % 64);
    static const CharCodes codes;
    for (char ch : text) {
      const CharCode& cc = codes.best[static_cast<std::size_t>(colour_)][static_cast<unsigned char>(ch)];
      if (cc.makeup) out_.Put(t4::MakeupCode(colour_, cc.makeup));
      Terminate(cc.run);
    }
  }
  std::size_t Bytes() const { return out_.Bytes(); }
  std::vector<std::uint8_t> Take() { return out_.Take(); }

 private:
  void Terminate(int run) {
    // Only a terminating code ends a run, so the colour flips here and not after a makeup code.
    out_.Put(t4::TerminatingCode(colour_, run));
    colour_ = t4::Other(colour_);
  }

  BitWriter out_;
  t4::Colour colour_ = t4::Colour::kWhite;
  int lineNumber_ = 0;
};

// The packed length the runtime will accept for this much packed data and text: its work buffer of
// N * 3 / 2 bytes must hold the text and its NUL.
std::size_t RequiredPackedLength(std::size_t packedBytes, std::size_t textBytes) {
  // Two thirds of the text and its NUL, rounded up: 1000 text bytes need 2004 / 3 = 668, since 668
  // * 3 / 2 = 1002 holds 1001 and 667 would give 1000.
  const std::size_t forText = (2 * (textBytes + 1) + 2) / 3;
  return std::max({static_cast<std::size_t>(taluma::kMinPacked), packedBytes, forText});
}

void PutInt32(std::vector<std::uint8_t>& out, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

}  // namespace

std::string SlotReference(std::size_t slot) {
  // All bytes 128 and up, so no upper-casing of the line can change a reference.
  if (slot < 64) return std::string(1, static_cast<char>(128 + slot));
  // Slot 100 becomes bytes 192, 164 and slot 200 becomes 193, 200. One-byte references end at 191,
  // so the first byte tells the length.
  if (slot < 192) return std::string{static_cast<char>(192), static_cast<char>(slot + 64)};
  return std::string{static_cast<char>(193), static_cast<char>(slot)};
}

PrepareResult PrepareLines(std::string_view source) {
  PrepareResult result;
  std::map<std::string, std::size_t> slots;
  if (source.starts_with(kUtf8Bom)) source.remove_prefix(kUtf8Bom.size());
  const taluma::LineStore raw = taluma::SplitLines(source);
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const std::size_t lineNo = i + 1;
    std::string_view line = raw[i];
    if (line.find('\0') != std::string_view::npos) {
      result.error = PackError{lineNo, "NUL byte in the line"};
      return result;
    }
    // A blank line finds nothing and yields npos; min turns that into the line's size, leaving an
    // empty line that still counts.
    line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
    std::string stored;
    for (std::size_t p = 0; p < line.size(); ++p) {
      // Anything but %% before a name character is copied one byte at a time, so in %%%x the first
      // % stays and the other two start the reference.
      if (line.substr(p, 2) != "%%" || p + 2 >= line.size() || !IsNameChar(line[p + 2])) {
        stored += line[p];
        continue;
      }
      std::size_t end = p + 2;
      while (end < line.size() && IsNameChar(line[end])) ++end;
      const std::string name = Upper(line.substr(p + 2, end - p - 2));
      // The map's size before insertion is the next free slot, which keeps names in slot order.
      // %%ab and %%AB share one slot.
      auto [it, added] = slots.try_emplace(name, slots.size());
      if (added) {
        if (it->second >= kMaxNamedVariables) {
          result.error = PackError{lineNo, "more than 256 named variables (%%" + name + ")"};
          return result;
        }
        result.stored.names.push_back(name);
      }
      stored += '%' + SlotReference(it->second);
      p = end - 1;
    }
    // Measured after indentation is dropped and references are replaced, so a longer source line
    // may still fit.
    if (stored.size() > taluma::kMaxPackedLine) {
      result.error = PackError{lineNo, "line too long: " + std::to_string(stored.size()) + " characters, at most " +
                                           std::to_string(taluma::kMaxPackedLine)};
      return result;
    }
    result.stored.lines.push_back(std::move(stored));
  }
  return result;
}

std::string MakeHeaderLine(std::mt19937_64& entropy) {
  std::string header(taluma::kFormatVersion);
  std::uniform_int_distribution<int> digit(0, 9);
  while (header.size() < taluma::kMinHeaderLine) header += static_cast<char>('0' + digit(entropy));
  return header;
}

PackResult PackScript(std::string_view source, std::string_view headerLine) {
  PackResult result;
  PrepareResult prepared = PrepareLines(source);
  if (prepared.error) {
    result.error = prepared.error;
    return result;
  }
  std::vector<std::string>& lines = prepared.stored.lines;
  result.namedVariables = prepared.stored.names.size();

  taluma::Rng rng;
  rng.Seed(taluma::HeaderSeed(headerLine));
  const taluma::ScrambleTable table(rng);

  Encoder encoder;
  // The header bypasses the scramble table, which is itself derived from it, and takes encoder
  // line number 0; script line j gets j + 1.
  encoder.Line(taluma::ReflectHeaderLine(headerLine));
  std::size_t textBytes = headerLine.size() + 1;
  for (std::size_t j = 0; j < lines.size(); ++j) {
    table.Scramble(lines[j], j);
    encoder.Line(lines[j]);
    textBytes += lines[j].size() + 1;
    // Testing after each line stops early and lets the error name the line that crossed the limit.
    if (RequiredPackedLength(encoder.Bytes(), textBytes) > static_cast<std::size_t>(taluma::kMaxPacked)) {
      result.error = PackError{j + 1, "the script packs beyond " + std::to_string(taluma::kMaxPacked) + " bytes"};
      return result;
    }
  }

  std::vector<std::uint8_t> packed = encoder.Take();
  const std::size_t n = RequiredPackedLength(packed.size(), textBytes);
  packed.resize(n, 0);  // zero bits end the text
  std::vector<std::uint8_t>& out = result.container;
  PutInt32(out, taluma::kContainerMarker);
  PutInt32(out, static_cast<std::int32_t>(textBytes + 1));  // the unpacked size, for tools
  PutInt32(out, static_cast<std::int32_t>(n));
  out.insert(out.end(), packed.begin(), packed.end());
  return result;
}

}  // namespace talpack
