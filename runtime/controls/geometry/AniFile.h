#pragma once
// The animated-cursor file reader: the chunk layout the animated icon understands (a RIFF "ACON"
// with an optional INFO list of at most two items, "anih", optional "rate" and "seq ", and a frame
// list of icons), and the frame stepping. Windows-free: frames stay as icon image bytes.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace taluma::controls {

inline constexpr int kMaxAniFrames = 64;

struct AniHeader {
  std::uint32_t size = 0, frames = 0, steps = 0, width = 0, height = 0, bitCount = 0, planes = 0, rate = 0, flags = 0;
};

struct AniFile {
  AniHeader header;
  std::array<std::uint32_t, 81> rates{};  // in 1/60 s, per frame
  std::vector<std::uint32_t> sequence;    // read, but frames play in file order
  std::vector<std::vector<std::uint8_t>> frames;  // each an icon image (bitmap header onwards)
  std::string error;  // empty when the layout was understood

  // Parses the bytes; a layout it does not understand leaves fewer (or no) frames and says why.
  static AniFile Parse(const std::vector<std::uint8_t>& bytes);
};

// Which frame shows, and when it moves on: every tick adds 2 to a counter; past the frame's rate
// the next frame comes (after the last, or at an empty slot, frame 0).
class AniPlayer {
 public:
  void Reset(int frameCount, const std::array<std::uint32_t, 81>* rates);
  // True when the frame changed.
  bool Tick();
  void Select(int frame);
  int Frame() const { return frame_; }

 private:
  int frame_ = 0, frameCount_ = 0;
  std::uint32_t counter_ = 0;
  const std::array<std::uint32_t, 81>* rates_ = nullptr;
};

// The clock panel's text: the system's time text, or only its hours and minutes.
std::string ClockText(const std::string& timeText, bool seconds);

}  // namespace taluma::controls
