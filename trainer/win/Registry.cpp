/*
 * Reads and writes single values under HKEY_CURRENT_USER, opening the key for each call and
 * closing it through UniqueRegKey on every return path. Reads open an existing key only, while
 * writes create it when missing. No handle or cached value is kept between calls.
 */
#include "Registry.h"

#include <cstring>

#include "WinHandle.h"

namespace win {
namespace {

UniqueRegKey OpenForReading(const std::string& key) {
  HKEY h = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return {};
  return UniqueRegKey(h);
}

UniqueRegKey CreateForWriting(const std::string& key) {
  HKEY h = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &h,
                      nullptr) != ERROR_SUCCESS)
    return {};
  return UniqueRegKey(h);
}

}  // namespace

// The type and size must both match before the bits are reinterpreted as signed. WriteRegInteger
// stores -1 as 0xFFFFFFFF, which comes back here as -1.
int32_t ReadRegInteger(const std::string& key, const std::string& name, int32_t def) {
  UniqueRegKey k = OpenForReading(key);
  if (!k) return def;
  DWORD type = 0;
  DWORD value = 0;
  DWORD size = sizeof value;
  if (RegQueryValueExA(k.Get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
          ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof value)
    return def;
  return static_cast<int32_t>(value);
}

void WriteRegInteger(const std::string& key, const std::string& name, int32_t value) {
  UniqueRegKey k = CreateForWriting(key);
  if (!k) return;
  const DWORD v = static_cast<DWORD>(value);
  RegSetValueExA(k.Get(), name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
}

void ReadRegBinary(const std::string& key, const std::string& name, void* buffer, std::size_t size) {
  // Clearing first means each early return below leaves zeros, never leftover bytes.
  std::memset(buffer, 0, size);
  UniqueRegKey k = OpenForReading(key);
  if (!k) return;
  // Ask for the stored size first: a value longer than the buffer would make the read fail with
  // ERROR_MORE_DATA, and we want its first `size` bytes all the same.
  DWORD stored = 0;
  if (RegQueryValueExA(k.Get(), name.c_str(), nullptr, nullptr, nullptr, &stored) != ERROR_SUCCESS) return;
  std::string data(stored, '\0');
  // In: the room available; out: the bytes delivered. If the value has grown since the size query,
  // this read fails and the buffer stays zero.
  DWORD got = stored;
  if (RegQueryValueExA(k.Get(), name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(data.data()), &got) !=
      ERROR_SUCCESS)
    return;
  // The smaller count wins: 20 stored bytes fill an 8-byte buffer with the first 8, while 4 stored
  // bytes leave its last 4 zero.
  std::memcpy(buffer, data.data(), got < size ? got : size);
}

void WriteRegBinary(const std::string& key, const std::string& name, const void* buffer, std::size_t size) {
  UniqueRegKey k = CreateForWriting(key);
  if (!k) return;
  RegSetValueExA(k.Get(), name.c_str(), 0, REG_BINARY, static_cast<const BYTE*>(buffer), static_cast<DWORD>(size));
}

}  // namespace win
