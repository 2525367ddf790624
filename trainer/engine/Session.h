#pragma once
// The engine's state for one run of the trainer: the keyer (timing and tone), the band conditions,
// the practice test and the recording. The window and batch mode each own one Session and set it up
// through the same calls, so what a test sounds like cannot depend on which of them started it.
// Windows-free.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ExtraSettings.h"
#include "morse/Band.h"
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
  morse::Band band;
  practice::PracticeTest test;
  wave::Recorder recorder;

  void ApplySound(const SoundSettings& sound);
  // The keying options apply from the next character rendered, the band conditions from the next
  // StartBand.
  void ApplyExtras(const ExtraSettings& extras);
  const ExtraSettings& Extras() const { return extras_; }

  // The practice settings for the window's choices (or batch mode's), these extras included.
  practice::PracticeSettings PracticeSettingsFor(int type, int kochChars, const std::string& textFileName) const;

  // A new test's band: fresh noise and fading, and the other station's text, all drawn from the
  // practice random numbers (so a seeded run repeats). Call after the test's text is generated.
  void StartBand();

  // Renders one character with the keyer, puts the band conditions on it and appends the same bytes
  // to the open recording, if any: the recording gets exactly what the device gets. The samples stay
  // valid until the next call.
  std::span<const std::int16_t> RenderCharacter(unsigned char c);

 private:
  ExtraSettings extras_;
  std::vector<std::int16_t> rendered_;
};

}  // namespace engine
