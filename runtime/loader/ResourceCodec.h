#pragma once
// The form in which talpack stores a file it embeds as a resource: deflated behind a marker and the
// original length, or the bytes as they are. Resources without the marker (programs packed before
// files were compressed, icons, version information) are read unchanged. Windows-free.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace taluma {

// The most a stored resource may unpack to; talpack reads no larger file either.
constexpr std::size_t kMaxResourceBytes = std::size_t{64} << 20;

// Eight bytes no text file and no program begins with, then the length (32 bits, little-endian),
// then the deflated stream.
constexpr std::array<char, 8> kPackedMarker = {'\x89', 'T', 'L', 'Z', '\r', '\n', '\x1a', '\n'};
constexpr std::size_t kPackedHeaderBytes = kPackedMarker.size() + 4;
bool HasPackedMarker(std::string_view bytes);

// What talpack puts into the program: the deflated form when it is smaller (or when the bytes would
// otherwise be taken for a packed resource), else the bytes themselves.
std::string PackResource(std::string_view bytes);

// The bytes a resource stands for: unpacked when it carries the marker, else as stored. Nothing when
// a marked resource is damaged (its stream does not inflate to exactly the recorded length).
std::optional<std::string> UnpackResource(std::string_view stored);

}  // namespace taluma
