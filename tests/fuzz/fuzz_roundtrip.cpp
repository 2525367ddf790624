// libFuzzer target: any bytes as a Taluma source. Whatever the packer accepts must come back from
// the runtime's loader as exactly the packer's stored lines.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "loader/Container.h"
#include "Packer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  const talpack::PackResult packed = talpack::PackScript(source, "0500" "31415926" "53589793" "23846264" "3383");
  if (packed.error) return 0;
  taluma::Rng rng;
  const auto loaded = taluma::LoadContainer(packed.container, rng);
  if (!loaded || loaded->lines != talpack::PrepareLines(source).stored.lines) __builtin_trap();
  return 0;
}
