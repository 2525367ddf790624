/*
 * Keeps one process-wide platform pointer and falls back to a do-nothing object while none is
 * installed.
 */
#include "Platform.h"

namespace taluma {
namespace {

Platform& NullPlatform() {
  static Platform none;
  return none;
}

Platform* current = nullptr;

}  // namespace

Platform& CurrentPlatform() { return current ? *current : NullPlatform(); }
void SetPlatform(Platform* platform) { current = platform; }

}  // namespace taluma
