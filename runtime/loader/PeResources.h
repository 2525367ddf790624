#pragma once
// Puts resources into a Windows program image and takes them out, in portable code: talpack binds a
// script into the runtime on the build host as well as on Windows, and the runtime makes smaller
// copies of itself. The image keeps every resource it had; the new resource tree goes into a section
// of its own at the end of the image (the one a tree made here before is rewritten, so the image can
// shrink).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace taluma {

struct BindResult {
  std::vector<std::uint8_t> image;
  std::string error;  // empty on success
};

// A resource's type or name: a number when the text is all digits (as the runtime reads them), else
// a name, upper-cased as resource compilers store names.
struct ResourceKey {
  bool isName = false;
  std::uint16_t id = 0;
  std::u16string name;
};
ResourceKey KeyFromText(const std::string& text);  // empty on a number above 65535 or no text at all
bool IsValidKey(const ResourceKey& key);

struct ResourceEntry {
  ResourceKey type, name;
  std::uint16_t language = 0;  // neutral
  std::vector<std::uint8_t> data;
  bool remove = false;  // takes out type/name in every language instead (absent is no error)
};

// A signed image is refused, unless the signature may go: it would not hold for the new bytes.
enum class Signature { Refuse, Drop };

// Adds, replaces or removes every entry in one pass (the last of two equal keys wins).
BindResult SetResources(std::span<const std::uint8_t> image, const std::vector<ResourceEntry>& entries,
                        Signature signature = Signature::Refuse);

// The entries of a compiled resource file (.res, as resource compilers write it); error set when the
// file is not one.
struct ResFileResult {
  std::vector<ResourceEntry> entries;
  std::string error;
};
ResFileResult ReadResFile(std::span<const std::uint8_t> bytes);

// Adds or replaces the resource type/name (upper-cased, as resource compilers store names) in the
// language-neutral language.
BindResult SetResource(std::span<const std::uint8_t> image, const std::string& type, const std::string& name,
                       std::span<const std::uint8_t> data);

// Reads a resource back the way the system's loader finds it; empty when missing. For tests and checks.
std::vector<std::uint8_t> GetResource(std::span<const std::uint8_t> image, const std::string& type,
                                      const std::string& name, bool* found = nullptr);

}  // namespace taluma
