#pragma once
// The library slice on Windows: modules loaded by file name, exports by name, and calls that survive
// a fault inside the library.

#include "language/LibraryPlatform.h"

namespace taluma {

class Win32Libraries final : public LibraryPlatform {
 public:
  ModuleToken OpenModule(const std::string& file) override;
  void UnloadModule(ModuleToken module) override;
  EntryPoint FindEntry(ModuleToken module, const std::string& name) override;
  NativeCallResult CallEntry(EntryPoint entry, const LibArgSlots& args, bool readText) override;
};

}  // namespace taluma
