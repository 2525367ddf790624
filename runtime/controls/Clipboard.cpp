/*
 * Gives the program one shared clipboard object whose opens nest: only the first Open and the last
 * Close reach Windows. Text and SetBuffer open and close around their own work, so they run alone
 * or inside a caller's open. Each successful Open needs its own Close.
 */
#include "controls/Clipboard.h"

#include <cstring>

namespace taluma::controls {

TTLMClipboard& TTLMClipboard::Instance() {
  static TTLMClipboard clipboard;
  return clipboard;
}

TTLMClipboard::~TTLMClipboard() {
  while (openCount_ > 0) Close();
}

bool TTLMClipboard::Open(HWND owner) {
  if (openCount_ == 0) {
    // Emptying a clipboard opened without a window leaves it with no owner, and SetClipboardData
    // then fails; a message-only window serves as owner instead.
    if (!owner) {
      privateWindow_ = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleA(nullptr), nullptr);
      owner = privateWindow_;
    }
    if (!OpenClipboard(owner)) {
      if (privateWindow_) DestroyWindow(privateWindow_), privateWindow_ = nullptr;
      return false;
    }
    cleared_ = false;
  }
  ++openCount_;
  return true;
}

void TTLMClipboard::Close() {
  if (openCount_ == 0) return;
  if (--openCount_ > 0) return;
  CloseClipboard();
  if (privateWindow_) DestroyWindow(privateWindow_), privateWindow_ = nullptr;
}

void TTLMClipboard::Clear() {
  // Emptying once per outermost open lets several SetBuffer calls inside it add formats side by
  // side instead of wiping each other out.
  if (openCount_ == 0 || cleared_) return;
  EmptyClipboard();
  cleared_ = true;
}

bool TTLMClipboard::SetBuffer(UINT format, const void* data, size_t size) {
  if (!Open()) return false;
  bool ok = false;
  Clear();
  // A movable block of size 0 would be created discarded and could not be locked, so at least one
  // byte is requested.
  win::UniqueGlobal block(GlobalAlloc(GMEM_MOVEABLE, size ? size : 1));
  if (block) {
    if (void* p = GlobalLock(block.Get())) {
      if (size) std::memcpy(p, data, size);
      GlobalUnlock(block.Get());
      // The clipboard owns the memory once it accepts it.
      if (SetClipboardData(format, block.Get())) {
        (void)block.Release();
        ok = true;
      }
    }
  }
  Close();
  return ok;
}

std::string TTLMClipboard::Text() {
  std::string text;
  if (!Open()) return text;
  // The handle stays the clipboard's property: it is locked and copied from, never freed.
  if (HANDLE h = GetClipboardData(CF_TEXT)) {
    if (const char* p = static_cast<const char*>(GlobalLock(h))) {
      // Never read past the block, terminator or not.
      text.assign(p, strnlen(p, GlobalSize(h)));
      GlobalUnlock(h);
    }
  }
  Close();
  return text;
}

// CF_TEXT needs its terminating zero, so "abc" is stored as 4 bytes.
bool TTLMClipboard::SetText(const std::string& text) { return SetBuffer(CF_TEXT, text.c_str(), text.size() + 1); }

}  // namespace taluma::controls
