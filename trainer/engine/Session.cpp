#include "Session.h"

#include <limits>

#include "practice/Random.h"
#include "practice/RandomQso.h"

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

void Session::ApplyExtras(const ExtraSettings& extras) {
  extras_ = extras;
  keyer.Options = extras.keying;
}

practice::PracticeSettings Session::PracticeSettingsFor(int type, int kochChars, const std::string& textFileName) const {
  practice::PracticeSettings settings;
  settings.wpm = keyer.Wpm;
  settings.spacing = keyer.Spacing;
  settings.type = PracticeTypeFor(type, extras_.groupMaterial);
  settings.kochChars = kochChars;
  settings.textFileName = textFileName;
  settings.keying = extras_.keying;
  settings.prosigns = extras_.prosigns;
  return settings;
}

void Session::StartBand() {
  // Without conditions nothing is drawn, so the texts' random numbers go as they always have.
  if (!extras_.band.Any()) {
    band.Start(extras_.band, 0, keyer, "");
    return;
  }
  std::string qrmText;
  if (extras_.band.qrm) {
    // A few contacts of its own, sent over and over.
    practice::PracticeTest other;
    for (int i = 0; i < 4; ++i) {
      practice::BuildRandomQso(other, keyer.Wpm);
      qrmText += other.TestText + "   ";
    }
  }
  const auto high = static_cast<std::uint64_t>(practice::Random(1 << 30));
  const auto low = static_cast<std::uint64_t>(practice::Random(1 << 30));
  band.Start(extras_.band, high << 30 | low, keyer, qrmText);
}

std::span<const std::int16_t> Session::RenderCharacter(unsigned char c) {
  const auto most = static_cast<std::size_t>(keyer.MaxCharacterSamples());
  if (rendered_.size() < most) rendered_.resize(most);
  const std::int32_t bytes = keyer.RenderCharacter(rendered_.data(), c);
  band.Process(rendered_.data(), bytes / 2, keyer.VolumeLevel);
  recorder.Append(rendered_.data(), bytes);
  return {rendered_.data(), static_cast<std::size_t>(bytes / 2)};
}

}  // namespace engine
