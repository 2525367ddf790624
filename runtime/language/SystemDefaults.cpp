// The standard-library answers of the file and system-information slices: what native tests and
// the fuzz target see.
#include <cstdio>
#include <cstdlib>

#if defined(_WIN32)
#include <direct.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "language/Platform.h"
#include "language/SystemInfoPlatform.h"

namespace taluma {
namespace {

// Answers the file and system-information calls with C streams, C folder calls and the process
// environment. A stream opened by OpenByteFile passes into a StdioByteFile, which keeps the one
// file position that its reads, writes and seeks share and closes the stream when destroyed. The
// whole-file calls open and close their own stream within the call. Failures come back as false, a
// null pointer or an empty string.
class StdioByteFile final : public ByteFile {
 public:
  // `f` must be an open stream, since the destructor closes it unconditionally; OpenByteFile
  // returns before this on null.
  explicit StdioByteFile(std::FILE* f) : f_(f) {}
  ~StdioByteFile() override { std::fclose(f_); }
  // A copy would close the same stream a second time.
  StdioByteFile(const StdioByteFile&) = delete;
  StdioByteFile& operator=(const StdioByteFile&) = delete;

  bool Read(std::size_t count, std::string& out) override {
    out.resize(count);
    const std::size_t got = std::fread(out.data(), 1, count, f_);
    out.resize(got);
    // Fewer bytes at the end of the file still count as success, so callers tell the end by the
    // size of `out`.
    return got == count || !std::ferror(f_);
  }
  bool Write(const std::string& bytes) override {
    // A write after a read needs a positioning call in between.
    std::fseek(f_, 0, SEEK_CUR);
    // Flushing here lets a full disk show in this result, as the destructor drops what fclose
    // reports. It also permits a read straight after the write.
    return std::fwrite(bytes.data(), 1, bytes.size(), f_) == bytes.size() && std::fflush(f_) == 0;
  }
  bool Seek(std::uint64_t position) override {
    // The limit is tested before the cast, which would otherwise turn a huge position negative.
    return position <= static_cast<std::uint64_t>(INT64_MAX) &&
           fseeko64(f_, static_cast<std::int64_t>(position), SEEK_SET) == 0;
  }
  bool Position(std::uint64_t& out) override {
    const auto at = ftello64(f_);
    if (at < 0) return false;
    out = static_cast<std::uint64_t>(at);
    return true;
  }
  bool Size(std::uint64_t& out) override {
    const auto at = ftello64(f_);
    if (at < 0 || fseeko64(f_, 0, SEEK_END) != 0) return false;
    const auto end = ftello64(f_);
    // Goes back to the saved position even when the end could not be read, so asking for the size
    // does not move the next read or write.
    fseeko64(f_, at, SEEK_SET);
    if (end < 0) return false;
    out = static_cast<std::uint64_t>(end);
    return true;
  }

 private:
  std::FILE* f_;
};

}  // namespace

// Plain C streams: the C++ stream classes would bring the whole locale machinery into the runtime.
bool FilePlatform::ReadWholeFile(const std::string& path, std::uint64_t offset, std::string& out) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  bool ok = offset == 0 || (offset <= static_cast<std::uint64_t>(INT64_MAX) &&
                            fseeko64(f, static_cast<std::int64_t>(offset), SEEK_SET) == 0);
  out.clear();
  char chunk[16384];
  while (ok) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, f);
    out.append(chunk, got);
    // A short chunk means the end or an error, and ferror tells which. A file of 32768 bytes takes
    // a third read, which gets 0 bytes and ends the loop.
    if (got < sizeof chunk) {
      ok = !std::ferror(f);
      break;
    }
  }
  std::fclose(f);
  return ok;
}

bool FilePlatform::WriteFileReplacing(const std::string& path, const std::string& data) {
  // The data goes to a neighbour file first, so `path` keeps its old content until the rename.
  const std::string temp = path + ".tmp~";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  // fclose stands first so that it runs even after a failed write; it can also report an error in
  // bytes still buffered.
  if ((std::fclose(f) != 0) || !written) {
    std::remove(temp.c_str());
    return false;
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

// The C runtime's folder calls rather than std::filesystem, which would add a good part of the
// C++ library's locale and conversion code to the runtime.
bool FilePlatform::CreateFolder(const std::string& path) {
#if defined(_WIN32)
  return _mkdir(path.c_str()) == 0;
#else
  return mkdir(path.c_str(), 0777) == 0;
#endif
}

bool FilePlatform::ChangeFolder(const std::string& path) {
#if defined(_WIN32)
  return _chdir(path.c_str()) == 0;
#else
  return chdir(path.c_str()) == 0;
#endif
}

std::string FilePlatform::CurrentFolder(char /*drive*/) {
  char buffer[4096];
#if defined(_WIN32)
  const char* got = _getcwd(buffer, sizeof buffer);
#else
  const char* got = getcwd(buffer, sizeof buffer);
#endif
  // A path that does not fit the buffer gives null, and so an empty string.
  return got ? std::string(got) : std::string();
}

std::unique_ptr<ByteFile> FilePlatform::OpenByteFile(const std::string& path, ByteOpenMode mode) {
  std::FILE* f = nullptr;
  switch (mode) {
    case ByteOpenMode::Read: f = std::fopen(path.c_str(), "rb"); break;
    case ByteOpenMode::Write:
      // "r+b" keeps the existing content, which "w+b" would empty; that mode is the fallback for a
      // file that cannot be opened this way.
      f = std::fopen(path.c_str(), "r+b");
      if (!f) f = std::fopen(path.c_str(), "w+b");
      break;
    case ByteOpenMode::Create: f = std::fopen(path.c_str(), "w+b"); break;
    case ByteOpenMode::Append:
      // Append does not create a missing file. Unlike "ab", this mode lets a later Seek choose
      // where writes land.
      f = std::fopen(path.c_str(), "r+b");
      if (f && fseeko64(f, 0, SEEK_END) != 0) {
        std::fclose(f);
        f = nullptr;
      }
      break;
  }
  if (!f) return nullptr;
  return std::make_unique<StdioByteFile>(f);
}

std::string SystemInfoPlatform::TempFolder() {
  // The variables the C library and the shells agree on, in their usual order of precedence.
  std::string dir;
  for (const char* name : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"}) {
    // A variable set to nothing is passed over for the next name.
    if (const char* value = std::getenv(name); value && *value) {
      dir = value;
      break;
    }
  }
#if !defined(_WIN32)
  if (dir.empty()) dir = "/tmp";
#endif
  // The empty test guards back() and keeps "no folder" from becoming "/".
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

bool SystemInfoPlatform::Environment(const std::string& name, std::string& out) {
  const char* value = std::getenv(name.c_str());
  // A variable that is set but empty is still a success; `out` changes only when one is found.
  if (!value) return false;
  out = value;
  return true;
}

bool SystemInfoPlatform::ExpandEnvironment(const std::string& text, std::string& out) {
  // `text` must not be the same string as `out`, which is emptied before it is read.
  out.clear();
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find('%', at);
    const std::size_t close = open == std::string::npos ? open : text.find('%', open + 1);
    if (close == std::string::npos) break;
    std::string value;
    if (close > open + 1 && Environment(text.substr(open + 1, close - open - 1), value)) {
      out += text.substr(at, open - at) + value;
      at = close + 1;
    } else {
      // An unknown name stays as written; its closing '%' may open the next one.
      out += text.substr(at, close - at);
      // With X unset and TEMP set to "T", "%X%TEMP%" first yields "%X" and resumes at the second
      // '%', which then opens TEMP: the result is "%XT".
      at = close;
    }
  }
  out += text.substr(at);
  return true;
}

}  // namespace taluma
