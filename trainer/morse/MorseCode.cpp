#include "MorseCode.h"

namespace morse {

// Bytes 32..90 in order; the empty entries are the characters with no code.
const std::array<std::string_view, kLastCoded - kFirstCoded + 1> MorseCodeTable = {
    "",        // space
    ".-...",   // !  AS
    "",        // "
    "-.--.",   // #  KN
    "...-.-",  // $  SK
    "...-.",   // %  SN
    "-.-.-",   // &  KA
    "",        // '
    "",        // (
    "",        // )
    "...-.-",  // *  SK
    ".-.-.",   // +  AR
    "--..--",  // ,
    "-....-",  // -
    ".-.-.-",  // .
    "-..-.",   // /
    "-----",   // 0
    ".----",   // 1
    "..---",   // 2
    "...--",   // 3
    "....-",   // 4
    ".....",   // 5
    "-....",   // 6
    "--...",   // 7
    "---..",   // 8
    "----.",   // 9
    "",        // :
    "",        // ;
    "",        // <
    "-...-",   // =  BT
    "",        // >
    "..--..",  // ?
    ".-.-",    // @  four elements, not the six of the commercial at
    ".-",      // A
    "-...",    // B
    "-.-.",    // C
    "-..",     // D
    ".",       // E
    "..-.",    // F
    "--.",     // G
    "....",    // H
    "..",      // I
    ".---",    // J
    "-.-",     // K
    ".-..",    // L
    "--",      // M
    "-.",      // N
    "---",     // O
    ".--.",    // P
    "--.-",    // Q
    ".-.",     // R
    "...",     // S
    "-",       // T
    "..-",     // U
    "...-",    // V
    ".--",     // W
    "-..-",    // X
    "-.--",    // Y
    "--..",    // Z
};

std::string_view CodeFor(unsigned char c) {
  if (c < kFirstCoded || c > kLastCoded) return {};
  return MorseCodeTable[static_cast<std::size_t>(c - kFirstCoded)];
}

std::string_view SpacingName(std::int32_t spacing) {
  if (spacing <= 0) return "Normal spacing";
  if (spacing <= 3) return "Increased spacing";
  if (spacing <= 7) return "Long spacing";
  return "Very long spacing";
}

std::int64_t CharacterSamples(unsigned char c, std::int32_t dot, std::int32_t spacing) {
  std::int64_t total = 0;
  ForEachStretch(c, dot, spacing, [&](const Stretch& s) { total += s.samples; });
  return total;
}

}  // namespace morse
