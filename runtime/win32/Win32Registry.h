/*
 * Declares a RegistryPlatform without data members, built on the Win32 registry and profile-string
 * calls. Since root and path are passed each time, no handle travels between calls and no order is
 * required. RegOutcome tells an unreachable key from a failed value operation, while the registry
 * methods returning bool fold every failure into false.
 */
#pragma once
// The registry and INI files on Windows: every call opens its key, does one thing and closes it.

#include <string>
#include <vector>

#include "language/Platform.h"

namespace taluma {

class Win32Registry final : public RegistryPlatform {
 public:
  // values chooses between value names (true) and subkey names (false).
  bool RegistryNames(std::int64_t root, const std::string& path, bool values, std::vector<std::string>& out) override;
  bool ReadRegistryString(std::int64_t root, const std::string& path, const std::string& name,
                          std::string& out) override;
  bool RegistryKeyExists(std::int64_t root, const std::string& path) override;
  bool CreateRegistryKey(std::int64_t root, const std::string& path) override;
  RegOutcome WriteRegistryValue(std::int64_t root, const std::string& path, const std::string& name,
                                std::uint32_t type, const std::string& data) override;
  // type and data are set only when the result is Done.
  RegOutcome ReadRegistryValue(std::int64_t root, const std::string& path, const std::string& name,
                               std::uint32_t& type, std::string& data) override;
  RegOutcome DeleteRegistryValue(std::int64_t root, const std::string& path, const std::string& name) override;
  bool DeleteRegistryTree(std::int64_t root, const std::string& path) override;
  bool WriteIniString(const std::string& file, const std::string& section, const std::string& key,
                      const std::string& value) override;
  std::string ReadIniString(const std::string& file, const std::string& section, const std::string& key,
                            const std::string& fallback, std::size_t maxChars) override;
};

}  // namespace taluma
