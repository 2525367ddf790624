/*
 * Turns command-line words into a finished WAV and text file. The options are parsed and clamped
 * first, then a session is set up, a text generated, and each character rendered into a WAV under
 * a temporary name. The files take their final names only after the byte count, the close and the
 * text file have all succeeded. Errors travel back as a BatchResult rather than being printed, and
 * the encoder's path and parameters are returned for the caller to start it.
 */
#include "Batch.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "Session.h"
#include "morse/MorseCode.h"
#include "practice/PracticeText.h"
#include "practice/Random.h"
#include "wave/Recording.h"
#include "wave/WaveStream.h"

namespace batch {
namespace {

const std::string kUsage = std::string(
                               "usage: dahdit --out DIR [--type koch|letters|numbers|file|qso|callsigns|words] "
                               "[--koch N] [--file PATH] [--wpm N] [--spacing N] [--pitch HZ] [--volume LEVEL] "
                               "[--mp3] ") +
                           engine::kFlagUsage;

// A decimal integer, saturated at the int range: the controls clamp whatever is typed.
bool ParseInt(const std::string& text, int& value) {
  // One leading sign is consumed here; an empty text or a bare sign then fails, and value is left
  // untouched on failure.
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i == text.size()) return false;
  long long magnitude = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    // Capping after every digit keeps the product far inside long long however many digits follow:
    // 99999999999 ends as 2147483647, which the caller's clamp then brings into range.
    magnitude = std::min<long long>(magnitude * 10 + (text[i] - '0'), std::numeric_limits<int>::max());
  }
  value = static_cast<int>(negative ? -magnitude : magnitude);
  return true;
}

// The match is exact and case-sensitive: "words" gives 6, "Words" gives -1. The loop bound has to
// match the number of names in the table.
int TypeIndex(const std::string& name) {
  // In the order of the practice type indexes.
  static const char* const kTypes[] = {"koch", "letters", "numbers", "file", "qso", "callsigns", "words"};
  for (int i = 0; i < 7; ++i) {
    if (name == kTypes[i]) return i;
  }
  return -1;
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// The folder without trailing separators and, where the system can tell, as a full path: the
// encoder is handed these names and may start in another folder.
std::string NormalFolder(std::string folder) {
  while (folder.size() > 1 && IsSeparator(folder.back()) && folder[folder.size() - 2] != ':') folder.pop_back();
#ifdef _WIN32
  // With a null buffer _fullpath allocates the result itself, so it must be freed here. If it
  // returns null, the folder stays as given.
  if (char* full = _fullpath(nullptr, folder.c_str(), 0)) {
    folder = full;
    std::free(full);
  }
#endif
  while (folder.size() > 1 && IsSeparator(folder.back())) folder.pop_back();
  return folder;
}

bool ReplaceFile(const std::string& from, const std::string& to) {
  // The C library's rename does not replace an existing file on every system.
  std::remove(to.c_str());
  return std::rename(from.c_str(), to.c_str()) == 0;
}

// Bad options and write errors share exit status 2. The encoder path stays empty, so the caller
// starts no encoder after a failure.
BatchResult Failure(std::string message) {
  BatchResult result;
  result.exitStatus = kUsageError;
  result.error = "dahdit: " + std::move(message);
  return result;
}

}  // namespace

// Starts from defaults, so nothing in options survives from before, and a repeated option takes
// its last value. On failure options may be partly filled and should not be used.
bool ParseBatchOptions(const std::vector<std::string>& args, BatchOptions& options, std::string& error) {
  options = BatchOptions{};
  bool haveOut = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::string value;
    bool inlineValue = false;
    // Splits "--name=value" at the first '=', so "--out=a=b" gives the value "a=b". Words without
    // the leading dashes are not split.
    if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
      inlineValue = true;
    }
    if (name == "--mp3" && !inlineValue) {
      options.mp3 = true;
      continue;
    }
    // A flag that takes no value but was given one, such as "--qrm=1", is not accepted here and
    // falls through to the unknown option error.
    if (const int arity = engine::FlagArity(name); arity >= 0 && !(arity == 0 && inlineValue)) {
      if (arity == 1 && !inlineValue) {
        if (i + 1 >= args.size()) {
          error = "option " + name + " needs a value";
          return false;
        }
        // The next word is taken as the value even if it begins with dashes, and i moves past it.
        value = args[++i];
      }
      if (!engine::ApplyFlag(name, value, options.extra, options.seed, error)) return false;
      continue;
    }
    static const char* const kValued[] = {"--out", "--type", "--koch", "--file", "--wpm", "--spacing", "--pitch", "--volume"};
    if (std::find_if(std::begin(kValued), std::end(kValued), [&](const char* o) { return name == o; }) ==
        std::end(kValued)) {
      error = "unknown option " + args[i] + " (" + kUsage + ")";
      return false;
    }
    if (!inlineValue) {
      if (i + 1 >= args.size()) {
        error = "option " + name + " needs a value";
        return false;
      }
      value = args[++i];
    }
    int number = 0;
    // Parsed for every valued option, but a failure counts only in the branches that call
    // needNumber, so a folder or file name need not be a number.
    const bool numeric = ParseInt(value, number);
    auto needNumber = [&]() {
      if (!numeric) error = "option " + name + " needs a whole number, not \"" + value + "\"";
      return numeric;
    };
    if (name == "--out") {
      if (value.empty()) {
        error = "option --out needs a folder";
        return false;
      }
      options.outDir = value;
      haveOut = true;
    } else if (name == "--type") {
      options.type = TypeIndex(value);
      if (options.type < 0) {
        error = "unknown practice type \"" + value + "\" (koch, letters, numbers, file, qso, callsigns or words)";
        return false;
      }
    } else if (name == "--file") {
      options.textFile = value;
    } else {
      if (!needNumber()) return false;
      if (name == "--koch") {
        options.kochChars = std::clamp(number, practice::kMinKochChars, practice::kMaxKochChars);
      } else if (name == "--wpm") {
        options.wpm = std::clamp(number, morse::kMinWpm, morse::kMaxWpm);
      } else if (name == "--spacing") {
        options.spacing = std::clamp(number, 0, morse::kMaxSpacing);
      } else if (name == "--pitch") {
        // The pitch control moves in hundreds of Hz from 400 to 1000.
        const long long position = (static_cast<long long>(number) + 50) / 100;
        // Adding 50 before dividing rounds to the nearest hundred: 849 gives position 8 and 800
        // Hz, 850 gives 9 and 900 Hz. The sum is made in long long because number may already be
        // the largest int.
        options.pitch = static_cast<int>(std::clamp<long long>(position, 4, 10)) * 100;
      } else if (name == "--volume") {
        options.volume = std::clamp(number, 0, 8);
      }
    }
  }
  if (!haveOut) {
    error = std::string("option --out DIR is required (") + kUsage + ")";
    return false;
  }
  // Checked after the loop so that --type and --file may come in either order.
  if (options.type == practice::kFileType && options.textFile.empty()) {
    error = std::string(practice::kNoTestFileText) + " (--type file needs --file PATH)";
    return false;
  }
  return true;
}

BatchResult RunBatch(const BatchOptions& options, const std::string& programFolder) {
  const std::string folder = NormalFolder(options.outDir);

  // The same set-up as the window's: a session, the sound and extra settings, the generator, the band.
  engine::Session session;
  // The session's constructor seeds from the clock, so a fixed seed must be set after it and
  // before the text is generated. Testing the optional, not its value, lets 0 be a seed.
  if (options.seed) practice::SeedRandom(*options.seed);
  session.ApplySound({options.wpm, options.spacing, options.pitch, options.volume});
  session.ApplyExtras(options.extra);
  // PracticeSettingsFor reads the speed and spacing back from the keyer and uses the stored
  // extras, so both Apply calls must come first.
  const std::string problem = practice::GeneratePracticeText(
      session.test, session.PracticeSettingsFor(options.type, options.kochChars, options.textFile));
  const std::string& text = session.test.TestText;
  // An empty text is what marks failure; a problem message alone does not stop the run.
  if (text.empty()) return Failure(problem.empty() ? practice::NoTextText(options.textFile) : problem);
  const std::string& baseName = session.test.BaseName;

  BatchResult result;
  result.wavPath = wave::FilePathIn(folder, baseName, ".wav");
  result.textPath = wave::FilePathIn(folder, baseName, ".txt");
  // Written under temporary names and renamed only when complete, so a failure leaves no partial
  // file and does not destroy an earlier recording of the same name.
  const std::string wavPart = result.wavPath + ".part";
  const std::string textPart = result.textPath + ".part";
  // A reference to the recorder's own pointer, so resetting it here also empties session.recorder.
  std::unique_ptr<wave::TWaveFileStream>& recording = session.recorder.Recording;
  // The stream is released before the files are removed, since Windows may refuse to delete an
  // open file. Removing a part file that was not created does no harm.
  auto cleanUp = [&]() {
    recording.reset();
    std::remove(wavPart.c_str());
    std::remove(textPart.c_str());
  };

  wave::MakeFolder(folder);
  try {
    recording = std::make_unique<wave::TWaveFileStream>(wavPart, wave::FileMode::kCreate);
    recording->SetPCMFormat(morse::kSampleRate, 16, 1);
    recording->Open(true);
  } catch (const std::exception&) {
    cleanUp();
    return Failure("cannot write to the folder \"" + folder + "\"");
  }

  // Any random numbers for the band are drawn after the text's, so with the same seed, adding
  // noise leaves the text unchanged.
  session.StartBand();
  std::int64_t rendered = 0;
  for (char c : text) {
    // RenderCharacter returns samples, while GetDataSize is compared in bytes: 800 samples of
    // 16-bit mono add 1600.
    rendered += 2 * static_cast<std::int64_t>(session.RenderCharacter(static_cast<unsigned char>(c)).size());
    session.test.ReadPos++;
  }
  // RenderCharacter does not report a short write; the data size and the final flush do.
  const bool complete = recording->GetDataSize() == rendered && recording->Close();
  recording.reset();
  if (!complete || !wave::SaveTextFile(textPart, practice::DisplayCase(text))) {
    cleanUp();
    return Failure("cannot write the test to the folder \"" + folder + "\" (disk full?)");
  }
  // The WAV moves first. If the text cannot follow, the WAV already in place is removed below, so
  // it is not left without its text.
  if (!ReplaceFile(wavPart, result.wavPath) || !ReplaceFile(textPart, result.textPath)) {
    cleanUp();
    std::remove(result.wavPath.c_str());
    return Failure("cannot replace \"" + result.wavPath + "\"");
  }

  if (options.mp3) {
    result.encoderPath = wave::FindEncoder(programFolder);
    if (result.encoderPath.empty()) {
      // A missing encoder is only a note: the exit status stays 0 because the WAV and text are
      // already in place.
      result.note = std::string("dahdit: no ") + wave::kEncoderFileName + " beside the program, so no MP3 was made";
    } else {
      result.encoderParameters = wave::EncoderParameters(folder, baseName);
    }
  }
  return result;
}

BatchResult RunBatchCommand(const std::vector<std::string>& args, const std::string& programFolder) {
  BatchOptions options;
  std::string error;
  if (!ParseBatchOptions(args, options, error)) return Failure(error);
  return RunBatch(options, programFolder);
}

}  // namespace batch
