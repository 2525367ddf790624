#pragma once
// The settings beyond the main window's controls: timing, keying, band conditions and practice
// material, set in the settings window or by batch mode's flags. Each is off by default, and then the
// trainer sounds exactly as it always has. Windows-free.

#include <cstdint>
#include <optional>
#include <string>

#include "morse/Band.h"
#include "morse/Keying.h"

namespace engine {

// What the "Letter groups" practice type sends.
enum GroupMaterial : int { kLetterGroups = 0, kCallsigns = 1, kCommonWords = 2 };

struct ExtraSettings {
  morse::KeyingOptions keying;  // timing, envelope, chirp, accented letters
  morse::BandSettings band;     // noise, fading, a second station
  int groupMaterial = kLetterGroups;
  bool prosigns = false;        // <AR>, <SK>, <BT>, <KN> ... in text files sent as one character

  bool operator==(const ExtraSettings&) const = default;
};

// The practice type to generate for the main window's choice: letter groups become callsigns or
// words when the settings say so.
int PracticeTypeFor(int windowType, int groupMaterial);

// Batch mode's flags for these settings:
//   --timing standard|trainer  --farnsworth WPM  --word-space N  --envelope trainer|cosine[:MS]
//   --noise DB  --qsb DEPTH:RATE  --qrm  --chirp  --seed N  --prosigns  --accents
// FlagArity: -1 not one of them, 0 a flag without a value, 1 one that takes a value.
int FlagArity(const std::string& name);
// Applies one of them (value empty for a flag without one). Numbers are clamped as the settings
// window clamps them; false with a one-line message for a value that cannot be read.
bool ApplyFlag(const std::string& name, const std::string& value, ExtraSettings& settings,
               std::optional<std::uint32_t>& seed, std::string& error);
inline constexpr const char* kFlagUsage =
    "[--timing standard] [--farnsworth WPM] [--word-space N] [--envelope cosine[:MS]] [--noise DB] "
    "[--qsb DEPTH:RATE] [--qrm] [--chirp] [--seed N] [--prosigns] [--accents]";

}  // namespace engine
