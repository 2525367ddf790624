#include "language/DialogInput.h"

#include "language/Events.h"
#include "language/Runtime.h"

namespace taluma {
namespace {
HotKeyNamer hotKeyNamer = nullptr;
}  // namespace

void SetHotKeyNamer(HotKeyNamer namer) { hotKeyNamer = namer; }

bool HotKeyPressed(int id) {
  const std::string name = hotKeyNamer ? hotKeyNamer(id) : std::string();
  if (name.empty()) return false;
  Rt().dialogInput.lastHotKey = name.substr(0, kHotKeyNameLength);
  PostEvent("HOTKEY", 0);
  return true;
}

}  // namespace taluma
