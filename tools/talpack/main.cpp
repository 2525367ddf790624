// talpack: packs a Taluma script into a container, bare or bound into a copy of the runtime.
//   talpack SCRIPT -o OUT.exe [--runtime PATH]     (runtime default: ostrel.exe beside talpack)
//   talpack SCRIPT --container OUT.bin
// Exit status: 0 done, 1 bad usage or a file problem, 2 an error in the script. On any error no
// output file is left behind.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "Packer.h"
#include "PeResources.h"

namespace fs = std::filesystem;

namespace {

constexpr int kUsage = 1;
constexpr int kScriptError = 2;

std::optional<std::vector<std::uint8_t>> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Written beside the target and renamed over it, so a failed run never leaves half a file.
bool WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  fs::path tmp = path;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
      out.close();
      fs::remove(tmp);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(tmp, path, ec);
  if (ec) fs::remove(tmp, ec);
  return !ec;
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

int Usage() {
  std::cerr << "usage: talpack SCRIPT -o OUT.exe [--runtime PATH]\n"
               "       talpack SCRIPT --container OUT.bin\n";
  return kUsage;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string script, exeOut, containerOut, runtime;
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
  if (script.empty() || exeOut.empty() == containerOut.empty()) return Usage();

  const auto source = ReadFile(script);
  if (!source) {
    std::cerr << "talpack: cannot read " << script << "\n";
    return kUsage;
  }
  std::random_device device;
  std::mt19937_64 entropy((std::uint64_t{device()} << 32) ^ device() ^
                          static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  const talpack::PackResult packed = talpack::PackScript(
      std::string_view(reinterpret_cast<const char*>(source->data()), source->size()), talpack::MakeHeaderLine(entropy));
  if (packed.error) {
    std::cerr << script << ":" << packed.error->line << ": " << packed.error->message << "\n";
    return kScriptError;
  }

  if (!containerOut.empty()) {
    if (!WriteFile(containerOut, packed.container)) {
      std::cerr << "talpack: cannot write " << containerOut << "\n";
      return kUsage;
    }
    return 0;
  }

  const fs::path runtimePath = runtime.empty() ? SelfDir() / "ostrel.exe" : fs::path(runtime);
  const auto image = ReadFile(runtimePath);
  if (!image) {
    std::cerr << "talpack: cannot read the runtime " << runtimePath.string() << " (use --runtime PATH)\n";
    return kUsage;
  }
  const talpack::BindResult bound = talpack::SetResource(*image, "TEXT", "Script", packed.container);
  if (!bound.error.empty()) {
    std::cerr << "talpack: " << runtimePath.string() << ": " << bound.error << "\n";
    return kUsage;
  }
  if (!WriteFile(exeOut, bound.image)) {
    std::cerr << "talpack: cannot write " << exeOut << "\n";
    return kUsage;
  }
  return 0;
}
