#pragma once
// Native libraries a script names: loading them, finding their exports and calling into them. The
// base class loads nothing, which is what native tests and the fuzz target need. Windows-free.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace taluma {

using ModuleToken = std::uintptr_t;  // 0: none
using EntryPoint = std::uintptr_t;   // 0: not exported

// Every call into a library passes this many integer-sized slots; a function that takes fewer never
// sees the rest (the caller cleans up, so extra arguments are harmless).
inline constexpr std::size_t kMaxLibArgs = 12;
using LibArgSlots = std::array<std::uint64_t, kMaxLibArgs>;

// What came back from a library call. A fault inside the callee is reported, never raised.
struct NativeCallResult {
  bool faulted = false;
  std::uint64_t value = 0;  // the whole return register
  std::string text;         // with readText: the NUL-terminated string it points at ("" for null)
};

// Longest result string read back from a library: a wrong pointer to a huge mapping stops here.
inline constexpr std::size_t kMaxLibText = std::size_t{1} << 20;

class LibraryPlatform {
 public:
  virtual ~LibraryPlatform() = default;

  virtual ModuleToken OpenModule(const std::string& /*file*/) { return 0; }
  virtual void UnloadModule(ModuleToken /*module*/) {}
  // The export `name` (case-sensitive); 0 when missing.
  virtual EntryPoint FindEntry(ModuleToken /*module*/, const std::string& /*name*/) { return 0; }
  // Calls `entry` with the slots as its integer arguments in order, on the system's own calling
  // convention. With readText the return value is read as the address of a string.
  virtual NativeCallResult CallEntry(EntryPoint /*entry*/, const LibArgSlots& /*args*/, bool /*readText*/) {
    return {true, 0, {}};
  }
};

LibraryPlatform& Libraries();
void Install(LibraryPlatform* slice);

}  // namespace taluma
