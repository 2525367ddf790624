// The packing side of ResourceCodec, apart so that only talpack links the compressor.
#include "loader/ResourceCodec.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>

namespace taluma {

std::string PackResource(std::string_view bytes) {
  // UnpackResource refuses a recorded length above this limit, so larger input is not packed.
  if (bytes.size() > kMaxResourceBytes) return std::string(bytes);
  uLongf bound = compressBound(static_cast<uLong>(bytes.size()));
  std::string out(kPackedHeaderBytes + bound, '\0');
  auto* dest = reinterpret_cast<Bytef*>(out.data() + kPackedHeaderBytes);
  if (compress2(dest, &bound, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()),
                Z_BEST_COMPRESSION) != Z_OK)
    return std::string(bytes);
  // compress2 has lowered bound from the worst case to the real stream size.
  out.resize(kPackedHeaderBytes + bound);
  // The 12 header bytes count too, and a tie keeps the plain bytes.
  if (out.size() >= bytes.size() && !HasPackedMarker(bytes)) return std::string(bytes);
  std::memcpy(out.data(), kPackedMarker.data(), kPackedMarker.size());
  const auto n = static_cast<std::uint32_t>(bytes.size());
  // Lowest byte first, as UnpackResource reads it: 300 is stored as 2C 01 00 00.
  for (std::size_t i = 0; i < 4; ++i) out[kPackedMarker.size() + i] = static_cast<char>((n >> (8 * i)) & 0xFF);
  return out;
}

}  // namespace taluma
