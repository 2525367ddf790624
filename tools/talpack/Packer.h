#pragma once
// Taluma source script -> script container. Portable: runs on the build host and on Windows.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace talpack {

constexpr std::size_t kMaxNamedVariables = 256;

// The largest script file talpack reads. A container holds about 1.5 MB of script text, so only a
// script that is almost all indentation could be larger and still pack; a bigger file (or a device
// that never ends) is refused after reading this much.
constexpr std::size_t kMaxSourceBytes = 32u << 20;

struct PackError {
  std::size_t line = 0;  // 1-based source line
  std::string message;
};

// The source lines in their stored form: a leading UTF-8 byte-order mark dropped (editors add it, and
// it would make the first line an unknown command or hide a label), leading blanks and tabs gone,
// %%name references turned into global-slot references. Every source line is kept, so line numbers
// stay the source's.
struct StoredLines {
  std::vector<std::string> lines;
  std::vector<std::string> names;  // upper-case, by slot
};
struct PrepareResult {
  StoredLines stored;
  std::optional<PackError> error;
};
PrepareResult PrepareLines(std::string_view source);

// The stored form of a reference to global slot 0..255 (without the '%').
std::string SlotReference(std::size_t slot);

// A fresh header line: the format version, three 8-digit seed fields and four more digits.
std::string MakeHeaderLine(std::mt19937_64& entropy);

struct PackResult {
  std::vector<std::uint8_t> container;
  std::optional<PackError> error;
  std::size_t namedVariables = 0;
};
PackResult PackScript(std::string_view source, std::string_view headerLine);

}  // namespace talpack
