// libFuzzer target: any bytes as a script container, and as raw packed data for the decoder.
// Neither may read or write outside its buffers, whatever the input.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "loader/Container.h"
#include "loader/Decompress.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  taluma::Rng rng;
  (void)taluma::LoadContainer(input, rng);

  // The decoder alone, with output buffers from tiny to generous.
  if (size > 0) {
    std::vector<char> out(std::size_t{1} + data[0] % 64 + (size * 3) / 2 * (data[0] & 1));
    const taluma::UnpackResult r = taluma::Unpack(input.subspan(1), out);
    if (r.length >= out.size() || out[r.length] != '\0') __builtin_trap();
  }
  return 0;
}
