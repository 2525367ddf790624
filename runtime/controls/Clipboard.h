#pragma once
// TTLMClipboard: the runtime's clipboard, opened by reference count so that nested users share one
// open; with no window of the application to own it, a private window does.
#include <string>

#include "winbase/Handle.h"

namespace taluma::controls {

class TTLMClipboard {
 public:
  // Created on first use.
  static TTLMClipboard& Instance();
  ~TTLMClipboard();

  bool Open(HWND owner = nullptr);
  void Close();
  // Empties the clipboard, once per open.
  void Clear();
  bool SetBuffer(UINT format, const void* data, size_t size);
  std::string Text();
  bool SetText(const std::string& text);
  bool HasFormat(UINT format) const { return IsClipboardFormatAvailable(format) != FALSE; }
  int OpenCount() const { return openCount_; }

 private:
  TTLMClipboard() = default;
  int openCount_ = 0;
  bool cleared_ = false;
  HWND privateWindow_ = nullptr;
};

}  // namespace taluma::controls
