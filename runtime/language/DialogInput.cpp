/*
 * Looks up a hot key's name through a runtime hook and stores it before posting the event; without
 * a name nothing changes.
 */
#include "language/DialogInput.h"

#include "language/Events.h"
#include "language/Runtime.h"

namespace taluma {
bool HotKeyPressed(int id) {
  const auto namer = TheRuntime().hooks.hotKeyName;
  const std::string name = namer ? namer(id) : std::string();
  if (name.empty()) return false;
  TheRuntime().dialogInput.lastHotKey = name.substr(0, kHotKeyNameLength);
  PostEvent("HOTKEY", 0);
  return true;
}

}  // namespace taluma
