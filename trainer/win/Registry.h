#pragma once
// Settings in the current user's registry. Reads fall back quietly, writes fail quietly: a program
// that cannot keep its settings still works.
#include <cstddef>
#include <cstdint>
#include <string>

namespace win {

// Missing key, missing value or a value that is not a 32-bit number: `def`.
int32_t ReadRegInteger(const std::string& key, const std::string& name, int32_t def);
void WriteRegInteger(const std::string& key, const std::string& name, int32_t value);
// Zero-fills the buffer, then reads at most `size` bytes of the value into it.
void ReadRegBinary(const std::string& key, const std::string& name, void* buffer, std::size_t size);
void WriteRegBinary(const std::string& key, const std::string& name, const void* buffer, std::size_t size);

}  // namespace win
