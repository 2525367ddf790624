#pragma once
// The embedded script container: header, packed text, header line, scrambled statement lines.
// Everything here is Windows-free; start-up hands it the resource's bytes. The packer builds the
// same format from the constants below.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "loader/Random.h"
#include "loader/Script.h"

namespace taluma {

constexpr std::int32_t kContainerMarker = -501;  // bytes 0B FE FF FF
constexpr std::int32_t kMinPacked = 60;
constexpr std::int32_t kMaxPacked = 999000;
constexpr std::size_t kMarkerHeaderSize = 12;
constexpr std::size_t kPlainHeaderSize = 4;

// Header-line characters are stored as (kReflect - c) mod 256; digits land on 'a'..'j', which pack short.
constexpr std::uint8_t kReflect = 154;
constexpr std::string_view kFormatVersion = "0500";
constexpr std::size_t kMinHeaderLine = 32;
constexpr std::size_t kScriptIdLength = 20;

struct ContainerHeader {
  std::size_t dataOffset = 0;  // 4, or 12 with the marker
  std::int32_t packedLength = 0;
};

// Reads the header; nullopt when the bytes are too few to hold it.
std::optional<ContainerHeader> ReadContainerHeader(std::span<const std::uint8_t> container);
bool PackedLengthInRange(std::int32_t n);

// Splits text at CR, LF and CR LF; a terminator at the very end adds no empty line.
LineStore SplitLines(std::string_view text);

std::string ReflectHeaderLine(std::string_view line);  // its own inverse
bool HeaderLineValid(std::string_view reflected);
// Sum of the three 8-digit fields after the version (a field that is not a number counts as 0).
std::uint32_t HeaderSeed(std::string_view reflected);

struct LoadedScript {
  LineStore lines;        // statement lines, descrambled
  std::string scriptId;   // characters 1..20 of the header line
};

// Unpacks, checks and descrambles a container. nullopt = corrupt: packed length out of range
// (nothing unpacked), fewer bytes than the header promises, unpacked text larger than the work
// buffer, or a bad header line. Seeds `rng` with the header seed and draws the descrambling table from it.
std::optional<LoadedScript> LoadContainer(std::span<const std::uint8_t> container, Rng& rng);

}  // namespace taluma
