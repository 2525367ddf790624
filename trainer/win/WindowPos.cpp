#include "WindowPos.h"

#include "Delay.h"
#include "Registry.h"

namespace win {
namespace {

void PutInt(std::array<uint8_t, WindowPosRecord::kSize>& b, std::size_t at, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(u >> (8 * i));
}

int32_t GetInt(const std::array<uint8_t, WindowPosRecord::kSize>& b, std::size_t at) {
  uint32_t u = 0;
  for (std::size_t i = 0; i < 4; ++i) u |= static_cast<uint32_t>(b[at + i]) << (8 * i);
  return static_cast<int32_t>(u);
}

WindowPosRecord ReadRecord(const std::string& key, const std::string& name) {
  std::array<uint8_t, WindowPosRecord::kSize> bytes{};
  ReadRegBinary(key, name, bytes.data(), bytes.size());
  return WindowPosRecord::Unpack(bytes);
}

}  // namespace

std::array<uint8_t, WindowPosRecord::kSize> WindowPosRecord::Pack() const {
  std::array<uint8_t, kSize> b{};
  b[0] = state;
  for (std::size_t i = 0; i < 3; ++i) b[1 + i] = spare[i];
  PutInt(b, 4, top);
  PutInt(b, 8, left);
  PutInt(b, 12, width);
  PutInt(b, 16, height);
  return b;
}

WindowPosRecord WindowPosRecord::Unpack(const std::array<uint8_t, kSize>& b) {
  WindowPosRecord r;
  r.state = b[0];
  for (std::size_t i = 0; i < 3; ++i) r.spare[i] = b[1 + i];
  r.top = GetInt(b, 4);
  r.left = GetInt(b, 8);
  r.width = GetInt(b, 12);
  r.height = GetInt(b, 16);
  return r;
}

void LoadWindowPos(const std::string& key, const std::string& name, HWND form, bool sizeToo) {
  const WindowPosRecord r = ReadRecord(key, name);
  if (r.height <= 40) return;  // no record, or one not worth restoring
  RECT now{};
  GetWindowRect(form, &now);
  int left = now.left;
  int width = now.right - now.left;
  int height = now.bottom - now.top;
  // A left edge beyond the screen would put the window out of reach.
  if (r.left < GetSystemMetrics(SM_CXSCREEN)) left = r.left;
  if (sizeToo) {
    if (r.width > 40) width = r.width;
    height = r.height;
  }
  SetWindowPos(form, nullptr, left, r.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  ProcessMessages();
  if (r.state == 2) ShowWindow(form, SW_MAXIMIZE);
}

void SaveWindowPos(const std::string& key, const std::string& name, HWND form) {
  WindowPosRecord r = ReadRecord(key, name);
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  GetWindowPlacement(form, &wp);
  r.state = IsIconic(form) ? 1 : IsZoomed(form) ? 2 : 0;
  if (r.state == 0) {
    RECT rc{};
    GetWindowRect(form, &rc);
    r.top = rc.top;
    r.left = rc.left;
    r.width = rc.right - rc.left;
    r.height = rc.bottom - rc.top;
  } else if (r.state == 1 && wp.rcNormalPosition.bottom - wp.rcNormalPosition.top > 40) {
    // Minimised: the place the user will get back is the last normal one, which the system keeps;
    // without it a window moved and then minimised would come back where it was the time before.
    r.top = wp.rcNormalPosition.top;
    r.left = wp.rcNormalPosition.left;
    r.width = wp.rcNormalPosition.right - wp.rcNormalPosition.left;
    r.height = wp.rcNormalPosition.bottom - wp.rcNormalPosition.top;
  }
  const auto bytes = r.Pack();
  WriteRegBinary(key, name, bytes.data(), bytes.size());
}

}  // namespace win
