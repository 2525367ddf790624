#pragma once
// The trainer's recording: the WAV file of a test in the "wavfiles" folder beside the program, the
// displayed text saved next to it, and the command line of the outside MP3 encoder. Windows-free.

#include <memory>
#include <string>

#include "WaveStream.h"

namespace wave {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

inline constexpr const char* kEncoderFileName = "lame.exe";

// programFolder ends in a separator, as the system reports it.
std::string WavFolderFor(const std::string& programFolder);
std::string FindEncoder(const std::string& programFolder);

// Makes one folder level; an existing folder, or one that cannot be made, is left to the open that
// follows to report.
void MakeFolder(const std::string& folder);

// folder + separator + baseName + extension
std::string FilePathIn(const std::string& folder, const std::string& baseName, const char* extension);

// The displayed text as saved: every line followed by CR LF; a text ending in a line end gives no
// extra empty line.
std::string TextFileContent(const std::string& shownText);
bool SaveTextFile(const std::string& fileName, const std::string& shownText);

// The encoder's parameters for folder\baseName.wav -> folder\baseName.mp3 at 32 kbit/s, 16 kHz,
// 1000 Hz low-pass, artist and title tags.
std::string EncoderParameters(const std::string& folder, const std::string& baseName);

// The recording of one session: where it goes, the encoder found beside the program, and the open
// WAV file while a recorded test runs.
class Recorder {
 public:
  std::string WavFolder;    // the program's folder + "wavfiles", no trailing separator
  std::string EncoderPath;  // the program's folder + "lame.exe" when that file exists, else empty
  std::string BaseName;     // the name of the test being recorded, fixed when it starts
  std::unique_ptr<TWaveFileStream> Recording;  // the open recording, if any

  // Sets WavFolder and EncoderPath from the program's folder.
  void InitRecordingPaths(const std::string& programFolder);

  // Creates WavFolder if needed and opens WavFolder\baseName.wav as a new 8000 Hz 16-bit mono
  // recording. Any failure leaves Recording empty, and the test runs unrecorded; returns whether a
  // recording is open.
  bool StartRecording(const std::string& baseName);

  // Appends rendered bytes to the open recording, if any; a short write is not reported here.
  void Append(const void* bytes, std::int32_t count);

  // The end of a recorded test: finishes the WAV and saves the displayed text beside it. Returns
  // false when there was no recording (then nothing is written).
  bool EndRecording(const std::string& shownText);

  // Finishes the WAV without a text file (the window is going away).
  void DropRecording();
};

}  // namespace wave
