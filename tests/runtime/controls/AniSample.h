/*
 * Builds whole RIFF animated cursors as byte vectors, so tests can parse them without files on
 * disk. Put32 and Chunk write the primitives, IconFrame makes one image and AniSample nests the
 * pieces. It works from the inside out, because a chunk's size stands before its data.
 */
#pragma once
// Animated-cursor files made in memory, in the layout the player reads.
#include <cstdint>
#include <string>
#include <vector>

namespace taluma::controls::test {

using Bytes = std::vector<std::uint8_t>;

// Low byte first, as RIFF and icon files store numbers: 36 becomes 24 00 00 00 in hex.
inline void Put32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline Bytes Chunk(const std::string& id, const Bytes& data) {
  Bytes b(id.begin(), id.end());
  Put32(b, static_cast<std::uint32_t>(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  // The pad byte keeps the next chunk on an even offset but isn't counted in the size: five data
  // bytes give size 5 and 14 bytes in all.
  if (data.size() % 2) b.push_back(0);
  return b;
}
inline Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes b;
  for (const Bytes& p : parts) b.insert(b.end(), p.begin(), p.end());
  return b;
}

// One icon frame: directory, one entry, then a 32 x 32 image of `bits` bits per pixel whose
// colour-table entry 1 is `colour` (0x00RRGGBB) and whose pixels all use it.
inline Bytes IconFrame(int bits, std::uint32_t colour) {
  // At 4 bits, 512 pixel and 128 mask bytes; with the 40-byte header and 64-byte colour table that
  // makes 744.
  const std::uint32_t colours = 1u << bits, xorSize = 32 * 32 * static_cast<std::uint32_t>(bits) / 8, andSize = 32 * 4;
  Bytes image;
  Put32(image, 40), Put32(image, 32), Put32(image, 64);  // header, width, height (both masks)
  image.push_back(1), image.push_back(0), image.push_back(static_cast<std::uint8_t>(bits)), image.push_back(0);
  for (int i = 0; i < 6; ++i) Put32(image, 0);
  for (std::uint32_t i = 0; i < colours; ++i) Put32(image, i == 1 ? colour : 0);
  // Index 1 in each pixel, two to a byte at 4 bits and eight at 1 bit; other depths don't fit this
  // fill.
  const std::uint8_t fill = bits == 4 ? 0x11 : 0xFF;
  image.insert(image.end(), xorSize, fill);
  image.insert(image.end(), andSize, 0);  // all opaque
  Bytes b{0, 0, 1, 0, 1, 0};               // icon directory: one image
  b.push_back(32), b.push_back(32), b.push_back(static_cast<std::uint8_t>(bits == 4 ? 16 : 2)), b.push_back(0);
  b.push_back(1), b.push_back(0), b.push_back(static_cast<std::uint8_t>(bits)), b.push_back(0);
  Put32(b, static_cast<std::uint32_t>(image.size()));
  // The image's offset: 6 directory bytes plus the 16-byte entry.
  Put32(b, 22);
  return Cat({b, image});
}

inline Bytes AniSample(int frames, int bits = 4, bool withInfo = true, bool withRate = true) {
  Bytes anih;
  for (std::uint32_t v : {36u, static_cast<std::uint32_t>(frames), static_cast<std::uint32_t>(frames), 32u, 32u, 0u, 0u, 6u, 1u})
    Put32(anih, v);
  Bytes rate, seq, fram{'f', 'r', 'a', 'm'};
  // Three frames get rates 4, 6 and 8, so the first and last differ from the header's 6.
  for (int i = 0; i < frames; ++i) Put32(rate, static_cast<std::uint32_t>(4 + 2 * i)), Put32(seq, static_cast<std::uint32_t>(i));
  const std::uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF};
  for (int i = 0; i < frames; ++i) fram = Cat({fram, Chunk("icon", IconFrame(bits, colours[i % 3]))});
  Bytes body{'A', 'C', 'O', 'N'};
  if (withInfo)
    body = Cat({body, Chunk("LIST", Cat({Bytes{'I', 'N', 'F', 'O'}, Chunk("INAM", Bytes{'s', 'p', 'i', 'n', 0}),
                                         Chunk("IART", Bytes{'m', 'e', 0})}))});
  body = Cat({body, Chunk("anih", anih)});
  if (withRate) body = Cat({body, Chunk("rate", rate), Chunk("seq ", seq)});
  body = Cat({body, Chunk("LIST", fram)});
  return Chunk("RIFF", body);
}

}  // namespace taluma::controls::test
