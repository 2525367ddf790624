// Times the trainer's engine on a long text, the way batch mode renders it (generator, renderer,
// WAV file), and reports the peak memory of the process.
//
//   render_bench make-text FILE MINUTES WPM   writes random contacts, one a line, lasting MINUTES
//   render_bench render FILE WPM OUTDIR [FLAG...]   renders FILE as a "Text from file:" test, with
//                                                    any of batch mode's flags
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Batch.h"
#include "morse/MorseCode.h"
#include "practice/PracticeText.h"
#include "practice/Random.h"
#include "practice/RandomQso.h"

namespace {

int MakeText(const std::string& fileName, int minutes, int wpm) {
  practice::SeedRandom(1);
  const std::int64_t target = static_cast<std::int64_t>(minutes) * 60 * morse::kSampleRate;
  const std::int32_t dot = morse::DotSamplesForWpm(wpm);
  std::string text;
  std::int64_t samples = 0;
  practice::PracticeTest contact;
  while (samples < target) {
    practice::BuildRandomQso(contact, wpm);
    contact.TestText += "\r\n";
    for (char c : contact.TestText) samples += morse::CharacterSamples(static_cast<unsigned char>(c), dot, 0);
    text += contact.TestText;
  }
  std::ofstream(fileName, std::ios::binary) << text;
  std::printf("text: %zu characters, %.1f minutes at %d wpm\n", text.size(), static_cast<double>(samples) / 8000 / 60, wpm);
  return 0;
}

long PeakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;  // KiB on Linux
}

int Render(const std::string& fileName, const std::string& wpm, const std::string& outDir,
           const std::vector<std::string>& flags) {
  std::vector<std::string> args = {"--out", outDir, "--type", "file", "--file", fileName, "--wpm", wpm};
  args.insert(args.end(), flags.begin(), flags.end());
  const auto start = std::chrono::steady_clock::now();
  const auto result = batch::RunBatchCommand(args, "");
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (result.exitStatus != 0) {
    std::fprintf(stderr, "%s\n", result.error.c_str());
    return 1;
  }
  std::ifstream wav(result.wavPath, std::ios::binary | std::ios::ate);
  const double audio = static_cast<double>(static_cast<long long>(wav.tellg()) - 46) / 2 / morse::kSampleRate;
  // One line for the script: wall seconds, audio seconds, peak resident KiB.
  std::printf("%.3f %.1f %ld\n", seconds, audio, PeakKiB());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "make-text" && argc == 5) return MakeText(argv[2], std::stoi(argv[3]), std::stoi(argv[4]));
  if (command == "render" && argc >= 5) return Render(argv[2], argv[3], argv[4], {argv + 5, argv + argc});
  std::fprintf(stderr, "usage: render_bench make-text FILE MINUTES WPM | render FILE WPM OUTDIR [FLAG...]\n");
  return 2;
}
