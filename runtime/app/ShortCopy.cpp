// The program's own memcpy, linked in place of the C library's. Scripts move short strings all the
// time (a list item, a counter, a piece of an argument), and the C library's copy moves the last few
// bytes of every block with microcoded string instructions, which under Wine costs more than the
// rest of appending an item to a list. Here a block of up to 16 bytes is two overlapping moves, and a
// longer one 16 bytes at a time. Every move is a fixed-size __builtin_memcpy, which the compiler
// turns into plain loads and stores; the file is built without loop-to-library-call rewriting (see
// CMakeLists.txt), so none of it becomes a call to memcpy again.
#include <cstddef>
#include <cstdint>

namespace {

template <std::size_t N>
inline void Move(unsigned char* to, const unsigned char* from) {
  unsigned char block[N];
  __builtin_memcpy(block, from, N);
  __builtin_memcpy(to, block, N);
}

// Up to 2N bytes, at least N: the first and the last N, overlapping where they meet.
template <std::size_t N>
inline void MoveEnds(unsigned char* to, const unsigned char* from, std::size_t n) {
  unsigned char head[N], tail[N];
  __builtin_memcpy(head, from, N);
  __builtin_memcpy(tail, from + n - N, N);
  __builtin_memcpy(to, head, N);
  __builtin_memcpy(to + n - N, tail, N);
}

}  // namespace

extern "C" void* memcpy(void* destination, const void* source, std::size_t n) {
  auto* to = static_cast<unsigned char*>(destination);
  const auto* from = static_cast<const unsigned char*>(source);
  if (n <= 16) {
    if (n >= 8) MoveEnds<8>(to, from, n);
    else if (n >= 4) MoveEnds<4>(to, from, n);
    else if (n >= 2) MoveEnds<2>(to, from, n);
    else if (n == 1) *to = *from;
    return destination;
  }
  const std::size_t last = n - 16;  // the final block may overlap the one before it
  for (std::size_t i = 0; i < last; i += 16) Move<16>(to + i, from + i);
  Move<16>(to + last, from + last);
  return destination;
}
