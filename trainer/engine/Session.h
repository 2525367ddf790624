#pragma once
// The engine's state for one run of the trainer: the keyer (timing and tone), the practice test and
// the recording. The window and batch mode each own one Session and set it up through the same
// calls, so what a test sounds like cannot depend on which of them started it. Windows-free.

#include <cstdint>
#include <string>

#include "morse/ToneSynth.h"
#include "practice/PracticeText.h"
#include "wave/Recording.h"

namespace engine {

// The four sound controls as the user sets them.
struct SoundSettings {
  int wpm = 25;
  int spacing = 0;
  int pitch = 800;  // Hz
  int volume = 8;   // level 0 (silent) .. 8 (full scale)
};

class Session {
 public:
  // Seeds the random numbers from the clock: once per run, before the first test.
  Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  morse::Keyer keyer;
  practice::PracticeTest test;
  wave::Recorder recorder;

  void ApplySound(const SoundSettings& sound);

  // Renders one character with the keyer and appends the same bytes to the open recording, if any:
  // the recording gets exactly what the device gets. Returns the byte count.
  std::int32_t RenderCharacter(std::int16_t* buffer, unsigned char c);
};

}  // namespace engine
