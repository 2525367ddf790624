#pragma once
// The window's last place on the screen, kept between runs as a 20-byte record:
// byte 0 state (0 normal, 1 minimised, 2 maximised), bytes 1..3 carried over untouched,
// then top, left, width and height as signed little-endian 32-bit numbers.
#include <windows.h>

#include <array>
#include <cstdint>
#include <string>

namespace win {

struct WindowPosRecord {
  uint8_t state = 0;
  std::array<uint8_t, 3> spare{};
  int32_t top = 0;
  int32_t left = 0;
  int32_t width = 0;
  int32_t height = 0;

  static constexpr std::size_t kSize = 20;
  std::array<uint8_t, kSize> Pack() const;
  static WindowPosRecord Unpack(const std::array<uint8_t, kSize>& bytes);
};

void LoadWindowPos(const std::string& key, const std::string& name, HWND form, bool sizeToo);
void SaveWindowPos(const std::string& key, const std::string& name, HWND form);

}  // namespace win
