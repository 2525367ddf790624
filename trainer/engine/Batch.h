#pragma once
// Batch mode: dahdit given options renders one whole test straight to DIR/BaseName.wav and
// DIR/BaseName.txt, without a window, through the same generator, renderer and WAV classes.
//
//   dahdit.exe --out DIR [--type koch|letters|numbers|file|qso|callsigns|words] [--koch N]
//              [--file PATH] [--wpm N] [--spacing N] [--pitch HZ] [--volume LEVEL] [--mp3]
//              and the flags of the extra settings (ExtraSettings.h)
//
// Windows-free; the caller prints the error line and starts the encoder.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ExtraSettings.h"

namespace batch {

inline constexpr int kUsageError = 2;

// Defaults are the trainer's first-run settings. Values are clamped as the window's controls clamp
// them.
struct BatchOptions {
  std::string outDir;
  int type = 0;          // a practice type index
  int kochChars = 2;     // 2..40
  std::string textFile;  // for the file type
  int wpm = 25;          // 10..60
  int spacing = 0;       // 0..12
  int pitch = 800;       // Hz, nearest 100 in 400..1000
  int volume = 8;        // level 0 (silent) .. 8 (full scale)
  bool mp3 = false;
  engine::ExtraSettings extra;                 // timing, keying, band conditions, material
  std::optional<std::uint32_t> seed;   // fixes the text and the band conditions
};

// Parses the options; on failure returns false with a one-line message in error.
bool ParseBatchOptions(const std::vector<std::string>& args, BatchOptions& options, std::string& error);

struct BatchResult {
  int exitStatus = 0;
  std::string error;             // one line, for standard error, when exitStatus != 0
  std::string note;              // one line worth telling even on success, or empty
  std::string wavPath;
  std::string textPath;
  std::string encoderPath;       // set when the encoder is to be started
  std::string encoderParameters;
};

// Renders the test. programFolder (ending in a separator) is where "lame.exe" is looked for.
// Nothing is left behind on failure, and existing files of the same name are kept until the new
// ones are complete.
BatchResult RunBatch(const BatchOptions& options, const std::string& programFolder);

// Both steps, as the program's entry calls them.
BatchResult RunBatchCommand(const std::vector<std::string>& args, const std::string& programFolder);

}  // namespace batch
