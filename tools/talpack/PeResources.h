#pragma once
// Puts a resource into a Windows program image, in portable code, so that talpack can bind a script
// into the runtime on the build host as well as on Windows. The image keeps every resource it had;
// the new resource tree goes into a section of its own at the end of the image.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace talpack {

struct BindResult {
  std::vector<std::uint8_t> image;
  std::string error;  // empty on success
};

// Adds or replaces the resource type/name (upper-cased, as resource compilers store names) in the
// language-neutral language.
BindResult SetResource(std::span<const std::uint8_t> image, const std::string& type, const std::string& name,
                       std::span<const std::uint8_t> data);

// Reads a resource back the way the system's loader finds it; empty when missing. For tests and checks.
std::vector<std::uint8_t> GetResource(std::span<const std::uint8_t> image, const std::string& type,
                                      const std::string& name, bool* found = nullptr);

}  // namespace talpack
