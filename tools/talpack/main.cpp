// talpack: packs a Taluma script into a container, bare or bound into a copy of the runtime.
//   talpack SCRIPT -o OUT.exe [--runtime PATH] [--resource TYPE NAME FILE]... [--res FILE.res]... [--store]
//                                                  (runtime default: ostrel.exe beside talpack)
//   talpack SCRIPT --container OUT.bin
//   talpack --check SCRIPT [--strict]      (reports mistakes as FILE:LINE: error|warning: message)
// Packing checks the script first and refuses one with errors unless --no-check is given.
// --resource adds a file as a resource (a TYPE or NAME of digits is a number), deflated unless --store
// is given, and records the MD5 of its bytes in the TEXT resource MD5SUMS, one line "TYPE|NAME|md5" per
// file, which the script can check before it trusts the file; --res adds every resource of a compiled
// resource file (icons, version information) as it is. The output may not be one of the inputs, nor
// anything but a regular file.
// Exit status: 0 done, 1 bad usage or a file problem, 2 an error in the script. On any error no
// output file is left behind.

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "CheckCommand.h"
#include "Packer.h"
#include "language/Md5.h"
#include "loader/PeResources.h"
#include "loader/ResourceCodec.h"

namespace fs = std::filesystem;

namespace {

constexpr int kUsage = 1;
constexpr int kScriptError = 2;

// The most talpack reads of a runtime: the real one is a few megabytes.
constexpr std::size_t kMaxRuntimeBytes = 64u << 20;

// A file read whole, or why not.
struct ReadResult {
  std::vector<std::uint8_t> bytes;
  std::string error;  // empty when read
};

std::string MiB(std::size_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

// Reads no more than limit bytes: a larger file, or a device that never ends, is refused.
ReadResult ReadFile(const fs::path& path, std::size_t limit) {
  ReadResult result;
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    result.error = "is a folder, not a file";
    return result;
  }
#ifdef _WIN32
  std::FILE* raw = _wfopen(path.c_str(), L"rb");
#else
  std::FILE* raw = std::fopen(path.c_str(), "rb");
#endif
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(raw, &std::fclose);
  if (!file) {
    result.error = "cannot be opened";
    return result;
  }
  std::uint8_t chunk[65536];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
    if (result.bytes.size() + got > limit) {
      result.bytes.clear();
      result.error = "is larger than " + MiB(limit) + ", the most talpack reads";
      return result;
    }
    result.bytes.insert(result.bytes.end(), chunk, chunk + got);
  }
  if (std::ferror(file.get())) {
    result.bytes.clear();
    result.error = "cannot be read";
  }
  return result;
}

// A new file that did not exist before, opened for writing; -1 when the name is taken or refused.
int CreateNew(const fs::path& path) {
#ifdef _WIN32
  return _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
  return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
#endif
}

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const std::size_t step = std::min<std::size_t>(bytes.size() - done, 1u << 20);
#ifdef _WIN32
    const int n = _write(fd, bytes.data() + done, static_cast<unsigned>(step));
#else
    const ssize_t n = write(fd, bytes.data() + done, step);
#endif
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool CloseFile(int fd) {
#ifdef _WIN32
  return _close(fd) == 0;
#else
  return close(fd) == 0;
#endif
}

// Written under a fresh name of our own beside the target and renamed over it, so a failed run
// never leaves half a file and never touches a file that only happens to share the temporary name.
// Returns an empty string when done, else why not.
std::string WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return "it is a folder";
  std::random_device device;
  fs::path tmp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(device()));
    tmp = path;
    tmp += suffix;
    fd = CreateNew(tmp);
  }
  if (fd < 0) return "cannot create a file beside it";
  const bool written = WriteAll(fd, bytes);
  if (!CloseFile(fd) || !written) {
    fs::remove(tmp, ec);
    return "the write failed (disk full?)";
  }
  fs::rename(tmp, path, ec);
  if (ec) {
    const std::string why = ec.message();
    std::error_code ignored;
    fs::remove(tmp, ignored);  // keeps the rename's failure: the output was not written
    return why;
  }
  return {};
}

fs::path SelfDir() {
#ifdef _WIN32
  std::wstring buf(32768, L'\0');
  buf.resize(GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size())));
  return fs::path(buf).parent_path();
#else
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).parent_path();
#endif
}

// Why `out` may not be written, or empty: an output that is one of the inputs would destroy it, and
// a device or a link would be replaced by a regular file.
std::string RefusedOutput(const fs::path& out, const std::vector<fs::path>& inputs) {
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(out, ec);
  if (ec || !fs::exists(st)) return {};
  if (fs::is_directory(st)) return "it is a folder";
  if (!fs::is_regular_file(st)) return "it exists and is not a regular file";
  for (const fs::path& in : inputs)
    if (fs::equivalent(out, in, ec)) return "it is the input " + in.string();
  return {};
}

// A --resource file as the program carries it: deflated, unless --store keeps it as it is.
// Bytes that would be read back as a deflated resource are deflated even then.
std::vector<std::uint8_t> StoredForm(std::vector<std::uint8_t> bytes, bool store) {
  const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (store && !taluma::HasPackedMarker(view)) return bytes;
  const std::string packed = taluma::PackResource(view);
  return {packed.begin(), packed.end()};
}

int Usage() {
  std::cerr << "usage: talpack SCRIPT -o OUT.exe [--runtime PATH] [--resource TYPE NAME FILE]... [--res FILE.res]... [--store]\n"
               "       talpack SCRIPT --container OUT.bin\n"
               "       talpack --check SCRIPT [--strict]\n"
               "packing options: --no-check (pack a script that has errors)\n";
  return kUsage;
}

int Run(const std::vector<std::string>& args) {
  std::string script, exeOut, containerOut, runtime;
  struct ResourceArg {
    std::string type, name, file;
  };
  std::vector<ResourceArg> resources;
  std::vector<std::string> resFiles;
  bool check = false, strict = false, noCheck = false, store = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) return false;
      into = args[++i];
      return true;
    };
    if (a == "-o" || a == "--output") {
      if (!value(exeOut)) return Usage();
    } else if (a == "--container") {
      if (!value(containerOut)) return Usage();
    } else if (a == "--runtime") {
      if (!value(runtime)) return Usage();
    } else if (a == "--resource") {
      ResourceArg r;
      if (!value(r.type) || !value(r.name) || !value(r.file)) return Usage();
      resources.push_back(r);
    } else if (a == "--res") {
      if (!value(resFiles.emplace_back())) return Usage();
    } else if (a == "--store") {
      store = true;
    } else if (a == "--check") {
      check = true;
    } else if (a == "--strict") {
      strict = true;
    } else if (a == "--no-check") {
      noCheck = true;
    } else if (a == "-h" || a == "--help") {
      Usage();
      return 0;
    } else if (!a.empty() && a[0] == '-') {
      return Usage();
    } else if (script.empty()) {
      script = a;
    } else {
      return Usage();
    }
  }
  if (script.empty() || (check ? !exeOut.empty() || !containerOut.empty() : exeOut.empty() == containerOut.empty()))
    return Usage();
  if (!containerOut.empty() && (!resources.empty() || !resFiles.empty())) {
    std::cerr << "talpack: resources go into a program (-o), not into a bare container\n";
    return kUsage;
  }
  // Said before any work is done: no output replaces a folder, a device or one of the inputs.
  const std::string& out = exeOut.empty() ? containerOut : exeOut;
  const fs::path runtimePath = runtime.empty() ? SelfDir() / "ostrel.exe" : fs::path(runtime);
  std::vector<fs::path> inputs{script};
  if (!exeOut.empty()) inputs.push_back(runtimePath);
  for (const ResourceArg& r : resources) inputs.emplace_back(r.file);
  inputs.insert(inputs.end(), resFiles.begin(), resFiles.end());
  if (const std::string why = check ? std::string() : RefusedOutput(out, inputs); !why.empty()) {
    std::cerr << "talpack: cannot write " << out << ": " << why << "\n";
    return kUsage;
  }

  const ReadResult source = ReadFile(script, talpack::kMaxSourceBytes);
  if (!source.error.empty()) {
    std::cerr << "talpack: " << script << " " << source.error << "\n";
    return kUsage;
  }
  const std::string_view text(reinterpret_cast<const char*>(source.bytes.data()), source.bytes.size());
  if (check) return talpack::CheckOnly(script, text, strict);
  if (!noCheck && !talpack::CheckBeforePacking(script, text)) return kScriptError;
  std::random_device device;
  std::mt19937_64 entropy((std::uint64_t{device()} << 32) ^ device() ^
                          static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  const talpack::PackResult packed = talpack::PackScript(
      std::string_view(reinterpret_cast<const char*>(source.bytes.data()), source.bytes.size()),
      talpack::MakeHeaderLine(entropy));
  if (packed.error) {
    std::cerr << script << ":" << packed.error->line << ": " << packed.error->message << "\n";
    return kScriptError;
  }

  if (!containerOut.empty()) {
    if (const std::string why = WriteFile(containerOut, packed.container); !why.empty()) {
      std::cerr << "talpack: cannot write " << containerOut << ": " << why << "\n";
      return kUsage;
    }
    return 0;
  }

  const ReadResult image = ReadFile(runtimePath, kMaxRuntimeBytes);
  if (!image.error.empty()) {
    std::cerr << "talpack: the runtime " << runtimePath.string() << " " << image.error << " (use --runtime PATH)\n";
    return kUsage;
  }
  std::vector<taluma::ResourceEntry> entries;
  for (const std::string& resFile : resFiles) {
    const ReadResult res = ReadFile(resFile, kMaxRuntimeBytes);
    if (!res.error.empty()) {
      std::cerr << "talpack: " << resFile << " " << res.error << "\n";
      return kUsage;
    }
    taluma::ResFileResult read = taluma::ReadResFile(res.bytes);
    if (!read.error.empty()) {
      std::cerr << "talpack: " << resFile << ": " << read.error << "\n";
      return kUsage;
    }
    for (auto& e : read.entries) entries.push_back(std::move(e));
  }
  std::string sums;
  for (const ResourceArg& r : resources) {
    taluma::ResourceEntry e{taluma::KeyFromText(r.type), taluma::KeyFromText(r.name), 0, {}};
    if (!taluma::IsValidKey(e.type) || !taluma::IsValidKey(e.name)) {
      std::cerr << "talpack: --resource " << r.type << " " << r.name
                << ": a type or name is a word or a number from 1 to 65535\n";
      return kUsage;
    }
    ReadResult file = ReadFile(r.file, taluma::kMaxResourceBytes);
    if (!file.error.empty()) {
      std::cerr << "talpack: " << r.file << " " << file.error << "\n";
      return kUsage;
    }
    sums += r.type + "|" + r.name + "|" +
            taluma::Md5Hex(std::string_view(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size())) +
            "\r\n";
    e.data = StoredForm(std::move(file.bytes), store);
    entries.push_back(std::move(e));
  }
  if (!resources.empty())
    entries.push_back({taluma::KeyFromText("TEXT"), taluma::KeyFromText("MD5SUMS"), 0, {sums.begin(), sums.end()}});
  entries.push_back({taluma::KeyFromText("TEXT"), taluma::KeyFromText("Script"), 0, packed.container});
  const taluma::BindResult bound = taluma::SetResources(image.bytes, entries);
  if (!bound.error.empty()) {
    std::cerr << "talpack: " << runtimePath.string() << ": " << bound.error << "\n";
    return kUsage;
  }
  if (const std::string why = WriteFile(exeOut, bound.image); !why.empty()) {
    std::cerr << "talpack: cannot write " << exeOut << ": " << why << "\n";
    return kUsage;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    // Whatever the system throws at us ends as a message and a status, never an abort.
    std::cerr << "talpack: " << e.what() << "\n";
    return kUsage;
  }
}
