#include "Session.h"

#include <limits>

#include "practice/Random.h"

namespace engine {

// A test is refused before it is rendered when one WAV file could not hold it.
static_assert(practice::kMaxTestBytes == std::numeric_limits<std::int32_t>::max() - wave::kHeaderSize);

Session::Session() { practice::SeedRandomFromClock(); }

void Session::ApplySound(const SoundSettings& sound) {
  keyer.SetWpm(sound.wpm);
  keyer.SetSpacing(sound.spacing);
  keyer.SetPitch(sound.pitch);
  keyer.SetVolumeLevel(sound.volume);
}

std::int32_t Session::RenderCharacter(std::int16_t* buffer, unsigned char c) {
  const std::int32_t bytes = keyer.RenderCharacter(buffer, c);
  recorder.Append(buffer, bytes);
  return bytes;
}

}  // namespace engine
