#pragma once
// What the system-information functions ask of the system: folders, the environment, the command
// line, volumes, version resources and facts about the running system. The defaults answer from the
// standard library where it can and with nothing otherwise. Windows-free.

#include <array>
#include <cstdint>
#include <string>

namespace taluma {

// The version strings a program file carries, in this order.
enum VersionField { kCompanyName, kOriginalFilename, kFileVersion, kProductName, kFileDescription,
                    kProductVersion, kLegalCopyright, kVersionFieldCount };
using VersionStrings = std::array<std::string, kVersionFieldCount>;

struct SystemFacts {
  int major = 0, minor = 0;
  std::uint32_t build = 0;
  bool isNt = false;
  std::string servicePack;
  int screenWidth = 0, screenHeight = 0, pixelsPerInch = 0;
  std::uint32_t freeMemoryBytes = 0;  // the system's 32-bit count, capped
  std::uint64_t upMilliseconds = 0;
  bool themed = false;
};

class SystemInfoPlatform {
 public:
  virtual ~SystemInfoPlatform() = default;
  virtual std::string WindowsFolder() { return {}; }
  virtual std::string SystemFolder() { return {}; }
  virtual std::string TempFolder();  // with its trailing separator, as the system gives it
  // False when the variable is not set.
  virtual bool Environment(const std::string& name, std::string& out);
  // Every %NAME% of a set variable replaced; false when the system cannot expand the text.
  virtual bool ExpandEnvironment(const std::string& text, std::string& out);
  virtual std::string CommandLine() { return {}; }
  // Free and total bytes of the volume of `root` ("C:\").
  virtual bool VolumeSpace(const std::string& /*root*/, std::uint64_t& /*freeBytes*/, std::uint64_t& /*total*/) {
    return false;
  }
  virtual bool VolumeNames(const std::string& /*root*/, std::string& /*label*/, std::string& /*fileSystem*/,
                           std::uint32_t& /*serial*/) {
    return false;
  }
  // The system's drive type number (2 removable, 3 fixed, 4 network, 5 CD-ROM, 6 RAM; 0 or 1 unknown).
  virtual int DriveType(const std::string& /*root*/) { return 0; }
  // The version strings of the first language listed in the file's version resource.
  virtual bool ReadVersionStrings(const std::string& /*path*/, VersionStrings& /*out*/) { return false; }
  virtual SystemFacts Facts() { return {}; }
};

SystemInfoPlatform& SysInfo();
void Install(SystemInfoPlatform* slice);

}  // namespace taluma
