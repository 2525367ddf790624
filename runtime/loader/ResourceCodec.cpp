/*
 * Turns a stored resource back into its bytes: unmarked input is copied through, while marked
 * input is inflated and returned only if its lengths agree.
 */
#include "loader/ResourceCodec.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>

namespace taluma {
namespace {

}  // namespace

bool HasPackedMarker(std::string_view bytes) {
  return bytes.size() >= kPackedMarker.size() &&
         std::memcmp(bytes.data(), kPackedMarker.data(), kPackedMarker.size()) == 0;
}

std::optional<std::string> UnpackResource(std::string_view stored) {
  if (!HasPackedMarker(stored)) return std::string(stored);
  if (stored.size() < kPackedHeaderBytes) return std::nullopt;
  std::uint32_t n = 0;
  for (std::size_t i = 0; i < 4; ++i)
    n |= static_cast<std::uint32_t>(static_cast<unsigned char>(stored[kPackedMarker.size() + i])) << (8 * i);
  // Checked before the buffer is allocated, because the length comes from the stored bytes
  // themselves.
  if (n > kMaxResourceBytes) return std::nullopt;
  // One byte more than recorded, so a stream that would inflate to more is caught.
  std::string out(std::size_t{n} + 1, '\0');
  uLongf got = static_cast<uLongf>(out.size());
  uLong used = static_cast<uLong>(stored.size() - kPackedHeaderBytes);
  const int rc = uncompress2(reinterpret_cast<Bytef*>(out.data()), &got,
                             reinterpret_cast<const Bytef*>(stored.data() + kPackedHeaderBytes), &used);
  // uncompress2 has set got to the bytes written and used to the input consumed, so a short result
  // and extra bytes after the stream both fail here.
  if (rc != Z_OK || got != n || used != stored.size() - kPackedHeaderBytes) return std::nullopt;
  out.resize(n);
  return out;
}

}  // namespace taluma
