#pragma once
// The character-to-code table, the Koch teaching order and the keying plan: how one byte of practice
// text becomes tone and silence stretches measured in samples at 8000 samples per second.
// Windows-free.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace morse {

inline constexpr std::int32_t kSampleRate = 8000;
inline constexpr int kFirstCoded = 32;  // space
inline constexpr int kLastCoded = 90;   // 'Z'

// Indexed by byte value - 32; an empty entry has no code. Punctuation doubles as procedural signals:
// + AR, * and $ SK, # KN, = BT, ! AS, % SN, & KA.
extern const std::array<std::string_view, kLastCoded - kFirstCoded + 1> MorseCodeTable;

// The order in which the Koch method introduces characters; every one of them has a code.
inline constexpr std::string_view KochOrder = "WBMHATJSNIODELKZGCUQRVFPYX5.7/9,168?2043";

// The code of a byte: only 32..90 are looked up, so lower case letters and control bytes have none.
std::string_view CodeFor(unsigned char c);

inline constexpr int kMinWpm = 10;
inline constexpr int kMaxWpm = 60;
inline constexpr int kMaxSpacing = 12;

// 9600 samples is 1.2 s: a dot lasts 1.2/wpm seconds, rounded down to whole samples. A speed
// outside the control's range (a track bar read while its window goes away gives 0) is clamped.
constexpr std::int32_t DotSamplesForWpm(int wpm) { return 9600 / std::clamp(wpm, kMinWpm, kMaxWpm); }

// The spacing control's hint, also shown in the window title.
std::string_view SpacingName(std::int32_t spacing);

struct Stretch {
  bool tone;
  std::int32_t samples;
};

// Walks the keying plan of one byte: per element a tone (1 or 3 dots) and a one-dot gap, then for
// every byte, coded or not, a gap of (spacing + 2) dots. Calls emit(Stretch) for each stretch.
template <typename Emit>
void ForEachStretch(unsigned char c, std::int32_t dot, std::int32_t spacing, Emit&& emit) {
  for (char symbol : CodeFor(c)) {
    emit(Stretch{true, symbol == '-' ? 3 * dot : dot});
    emit(Stretch{false, dot});
  }
  emit(Stretch{false, (spacing + 2) * dot});
}

// Length of one character in samples, all its stretches together.
std::int64_t CharacterSamples(unsigned char c, std::int32_t dot, std::int32_t spacing);

// The longest character at any setting: 34 dots at 10 wpm and spacing 12.
inline constexpr std::int32_t kMaxCharacterSamples = 34 * DotSamplesForWpm(kMinWpm);

}  // namespace morse
