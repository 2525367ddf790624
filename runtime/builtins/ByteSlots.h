#pragma once
// The four binary file slots: opened and written by BINFILE, read by @BINFILE, closed at shut-down.
// Windows-free.

#include <memory>

#include "language/Platform.h"

namespace taluma {

inline constexpr int kByteSlots = 4;
// The file of slot 1..4; nullptr when the slot is closed or out of range.
ByteFile* ByteSlot(int handle);
void SetByteSlot(int handle, std::unique_ptr<ByteFile> file);
void CloseAllByteSlots();

}  // namespace taluma
