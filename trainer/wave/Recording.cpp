/*
 * Keeps a test's recording as a WAV file with a text file of the same base name beside it, and
 * builds the encoder's command line. InitRecordingPaths has to run before StartRecording, which
 * puts its file in WavFolder. While Recording holds a stream, Append writes to it; EndRecording
 * and DropRecording finish the file by destroying that stream. Whether the pointer is set is the
 * only sign of a running recording, so without one these calls change nothing.
 */
#include "Recording.h"

#include <cstdio>

#ifdef _WIN32
#include <direct.h>
#include <io.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace wave {

namespace {

bool FileExists(const std::string& fileName) {
#ifdef _WIN32
  // Mode 0 asks only whether the path exists, not whether it may be read or run.
  return _access(fileName.c_str(), 0) == 0;
#else
  return access(fileName.c_str(), F_OK) == 0;
#endif
}

}  // namespace

void MakeFolder(const std::string& folder) {
#ifdef _WIN32
  _mkdir(folder.c_str());
#else
  mkdir(folder.c_str(), 0777);
#endif
}

std::string WavFolderFor(const std::string& programFolder) { return programFolder + "wavfiles"; }

std::string FindEncoder(const std::string& programFolder) {
  const std::string path = programFolder + kEncoderFileName;
  return FileExists(path) ? path : std::string();
}

void Recorder::InitRecordingPaths(const std::string& programFolder) {
  WavFolder = WavFolderFor(programFolder);
  EncoderPath = FindEncoder(programFolder);
}

std::string FilePathIn(const std::string& folder, const std::string& baseName, const char* extension) {
  return folder + kPathSeparator + baseName + extension;
}

bool Recorder::StartRecording(const std::string& baseName) {
  // Closes a recording still open before the new file is created, which may have the same name.
  Recording.reset();
  BaseName = baseName;
  MakeFolder(WavFolder);
  try {
    // Held in a local until the format is set and the file is open, so Recording never points to a
    // half-opened stream.
    auto recording = std::make_unique<TWaveFileStream>(FilePathIn(WavFolder, BaseName, ".wav"), FileMode::kCreate);
    recording->SetPCMFormat(8000, 16, 1);
    recording->Open(true);
    Recording = std::move(recording);
  } catch (...) {
    // The recording is optional: the test runs unrecorded, without a message.
    Recording.reset();
  }
  return Recording != nullptr;
}

bool Recorder::EndRecording(const std::string& shownText) {
  if (!Recording) return false;
  Recording.reset();  // finishes the header and closes the file
  // The outcome of the save is not passed on: true means only that a recording was open.
  SaveTextFile(FilePathIn(WavFolder, BaseName, ".txt"), shownText);
  return true;
}

void Recorder::Append(const void* bytes, std::int32_t count) {
  if (Recording) Recording->Write(bytes, count);
}

void Recorder::DropRecording() { Recording.reset(); }

std::string TextFileContent(const std::string& shownText) {
  std::string content;
  content.reserve(shownText.size() + 2);
  std::size_t start = 0;
  while (start < shownText.size()) {
    std::size_t end = shownText.find('\n', start);
    const std::size_t next = end == std::string::npos ? shownText.size() : end + 1;
    if (end == std::string::npos) end = shownText.size();
    // Drops the CR of a CR LF pair, so both kinds of line end come out alike: "a\r\nb\n" becomes
    // "a\r\nb\r\n". An empty text stays empty.
    if (end > start && shownText[end - 1] == '\r') --end;
    content.append(shownText, start, end - start);
    content += "\r\n";
    start = next;
  }
  return content;
}

bool SaveTextFile(const std::string& fileName, const std::string& shownText) {
  const std::string content = TextFileContent(shownText);
  // Binary mode, as text mode on Windows would turn each CR LF into CR CR LF.
  std::FILE* file = std::fopen(fileName.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
  // fclose comes first so the file is closed even after a short write; it also flushes, so a full
  // disk may show only here.
  return std::fclose(file) == 0 && written;
}

std::string EncoderParameters(const std::string& folder, const std::string& baseName) {
  return "\"" + folder + "\\" + baseName + ".wav\" \"" + folder + "\\" + baseName +
         ".mp3\" -b 32 --resample 16 --lowpass 1000 --ta \"Dahdit\" --tt\"" + baseName + "\"";
}

}  // namespace wave
