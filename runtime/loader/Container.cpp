/*
 * Turns the bytes of a packed container into descrambled statement lines. LoadContainer drives the
 * other functions in a fixed order: header, length checks, unpacking, line splitting, header line,
 * seed, descrambling. A check that does not pass returns nullopt before the next stage uses the
 * data, and the generator is seeded only once the header line has passed.
 */
#include "loader/Container.h"

#include <cstring>
#include <vector>

#include "loader/Decompress.h"
#include "loader/Scramble.h"

namespace taluma {
namespace {

std::int32_t ReadInt32(const std::uint8_t* p) {
  const std::uint32_t u = std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
                          (std::uint32_t{p[3]} << 24);
  return static_cast<std::int32_t>(u);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A single non-digit makes the whole field 0. Eight digits give at most 99999999, so neither a
// field nor HeaderSeed's sum of three, 299999997, overflows 32 bits.
std::uint32_t FieldValue(std::string_view field) {
  std::uint32_t v = 0;
  for (char c : field) {
    if (!IsDigit(c)) return 0;
    v = v * 10 + static_cast<std::uint32_t>(c - '0');
  }
  return v;
}

}  // namespace

std::optional<ContainerHeader> ReadContainerHeader(std::span<const std::uint8_t> container) {
  if (container.size() < kPlainHeaderSize) return std::nullopt;
  const std::int32_t first = ReadInt32(container.data());
  if (first != kContainerMarker) return ContainerHeader{kPlainHeaderSize, first};
  if (container.size() < kMarkerHeaderSize) return std::nullopt;
  return ContainerHeader{kMarkerHeaderSize, ReadInt32(container.data() + 8)};
}

bool PackedLengthInRange(std::int32_t n) { return n >= kMinPacked && n <= kMaxPacked; }

LineStore SplitLines(std::string_view text) {
  LineStore lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    // CR LF counts as one terminator; LF CR would be two, with an empty line between them.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::string ReflectHeaderLine(std::string_view line) {
  std::string out(line);
  for (char& c : out) c = static_cast<char>(kReflect - static_cast<std::uint8_t>(c));
  return out;
}

bool HeaderLineValid(std::string_view h) {
  if (h.size() < kMinHeaderLine || h.substr(0, 4) != kFormatVersion) return false;
  // The last four characters are left out: a 32-character line has positions 0..27 tested, which
  // covers all that HeaderSeed reads.
  for (std::size_t i = 0; i + 4 < h.size(); ++i)
    if (!IsDigit(h[i])) return false;
  return true;
}

std::uint32_t HeaderSeed(std::string_view h) {
  if (h.size() < 28) return 0;
  return FieldValue(h.substr(4, 8)) + FieldValue(h.substr(12, 8)) + FieldValue(h.substr(20, 8));
}

std::optional<LoadedScript> LoadContainer(std::span<const std::uint8_t> container, Rng& rng) {
  const auto header = ReadContainerHeader(container);
  if (!header || !PackedLengthInRange(header->packedLength)) return std::nullopt;
  const auto n = static_cast<std::size_t>(header->packedLength);
  if (container.size() - header->dataOffset < n) return std::nullopt;

  // The work buffer of N * 3 / 2 bytes: the packed bytes go in, the text comes out in their place.
  std::vector<char> work(n * 3 / 2);
  // Header and data fit because N is at least 60 here: the buffer has N / 2 spare bytes, 30 or
  // more, and the header takes at most 12.
  std::memcpy(work.data(), container.data(), header->dataOffset + n);
  const auto packed = std::span(reinterpret_cast<const std::uint8_t*>(work.data()) + header->dataOffset, n);
  const UnpackResult unpacked = Unpack(packed, work);
  if (unpacked.truncated) return std::nullopt;  // a cut-off script must not run

  LoadedScript script;
  script.lines = SplitLines(std::string_view(work.data(), unpacked.length));
  work = {};
  if (script.lines.empty()) return std::nullopt;
  const std::string headerLine = ReflectHeaderLine(script.lines.front());
  if (!HeaderLineValid(headerLine)) return std::nullopt;

  script.scriptId = headerLine.substr(0, kScriptIdLength);
  rng.Seed(HeaderSeed(headerLine));
  // The header line goes first, so that j is 0 for the first statement line. The table draws from
  // rng, so seeding has to come before it.
  script.lines.erase(script.lines.begin());
  const ScrambleTable table(rng);
  for (std::size_t j = 0; j < script.lines.size(); ++j) table.Descramble(script.lines[j], j);
  return script;
}

}  // namespace taluma
