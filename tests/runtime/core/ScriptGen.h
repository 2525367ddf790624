#pragma once
// Random Taluma sources for the round-trip tests, the fuzz target and the benchmark, with the lines
// the loader must give back for them (worked out independently of the packer).

#include <cstddef>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace testgen {

struct GeneratedScript {
  std::string source;
  std::vector<std::string> expected;  // the stored lines: named variables as slot references
};

// The stored form of a global-slot reference, as the runtime reads it back.
inline std::string SlotRef(std::size_t slot) {
  if (slot < 64) return std::string(1, static_cast<char>(128 + slot));
  // Two bytes b, c: slot = 64 * b + c - 12352.
  const std::size_t b = slot < 192 ? 192 : 193;
  return std::string{static_cast<char>(b), static_cast<char>(slot + 12352 - 64 * b)};
}

// `lines` source lines: plain lines of random bytes 1..255 (never CR or LF), empty lines, labels and
// lines with named variables. `names` bounds the number of distinct variable names used.
inline GeneratedScript Generate(std::size_t lines, std::uint64_t seed, std::size_t names = 300,
                                std::size_t maxLength = 120) {
  std::mt19937_64 rng(seed);
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
  GeneratedScript g;
  std::map<std::string, std::size_t> slots;
  for (std::size_t i = 0; i < lines; ++i) {
    std::string src, want;
    const std::size_t kind = pick(10);
    if (kind == 0) {
      // empty
    } else if (kind == 1) {
      src = want = ":label_" + std::to_string(pick(50));
    } else {
      const std::size_t len = pick(maxLength);
      for (std::size_t k = 0; k < len; ++k) {
        char c = static_cast<char>(1 + pick(255));
        if (c == '\r' || c == '\n') c = 'x';
        if (c == '%' && !src.empty() && src.back() == '%') c = '#';  // no accidental %%name
        src += c;
      }
      if (!src.empty() && (src[0] == ' ' || src[0] == '\t')) src[0] = 'y';
      want = src;
      if (kind >= 7 && slots.size() < 256) {
        std::string name = "var_" + std::to_string(pick(names));
        if (!src.empty() && src.back() == '%') {
          src += ' ';
          want += ' ';
        }
        std::string upper = name;
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        const std::size_t slot = slots.try_emplace(upper, slots.size()).first->second;
        if (pick(2)) name = upper;  // names are case-insensitive
        src += "%%" + name + " = x";
        want += "%" + SlotRef(slot) + " = x";
      }
    }
    // Leading blanks and tabs are the packer's to strip.
    if (pick(8) == 0) src.insert(0, pick(2) ? "  " : "\t ");
    g.source += src;
    g.source += pick(3) == 0 ? "\r\n" : "\n";
    g.expected.push_back(want);
  }
  return g;
}

// Every byte value 1..255 except CR and LF, spread over as few lines as the length allows.
inline std::string AllBytesLine(unsigned first, unsigned last) {
  std::string s = "z";
  for (unsigned b = first; b <= last; ++b)
    if (b != '\r' && b != '\n') s += static_cast<char>(b);
  return s;
}

}  // namespace testgen
