/*
 * Gives callers fixed results in place of real work, with its state in inline variables so that
 * all source files including the header share one copy.
 */
#pragma once
// Temporary stand-in for the engine until its headers land.
#include <cstdint>
#include <string>
namespace morse {
inline int32_t DotSamples = 384, Spacing = 0, VolumeLevel = 8;
inline double Pitch = 1000;
inline void BuildSineTable() {}
inline std::string SpacingName(int s) { return s == 0 ? "Normal spacing" : s <= 3 ? "Increased spacing" : s <= 7 ? "Long spacing" : "Very long spacing"; }
// Fills b with 800 samples of a ramp from 0 to 9000 that repeats every ten samples, so b needs
// room for 800. The 1600 returned counts bytes, two per sample.
inline std::size_t RenderCharacter(int16_t* b, unsigned char) { for (int i = 0; i < 800; ++i) b[i] = static_cast<int16_t>((i % 10) * 1000); return 1600; }
}
namespace practice {
inline std::string TestText, BaseName;
inline int32_t ReadPos = 0;
inline void SeedRandom() {}
inline std::string GeneratePracticeText(int, int, const std::string&, int, int) { TestText = "PARIS PARIS "; BaseName = "x"; ReadPos = 1; return {}; }
}
namespace wave {
inline void StartRecording(const std::string&, const std::string&) {}
inline bool RecordingOpen() { return false; }
inline void CloseRecording() {}
inline void SaveTextFile(const std::string&, const std::string&, const std::string&) {}
inline std::string EncoderParameters(const std::string&, const std::string&) { return {}; }
}
