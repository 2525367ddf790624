#pragma once
// The shell and the session's shared services as the remaining system commands use them: shortcuts,
// the clipboard, fonts, icons, help viewers, system hot keys and DDE conversations. Every call of the
// base class does nothing and reports failure. Windows-free.

#include <cstdint>
#include <string>

#include "language/Platform.h"

namespace taluma {

struct ShortcutRequest {
  std::string target;     // an existing file
  std::string file;       // the .LNK to write
  std::string icon;       // empty: the target's own
  std::string workDir;
  std::string arguments;
  int hotKey = 0;         // virtual key in the low byte, modifier bits in the high byte; 0 = none
};

// Hot-key modifier bits as the system takes them.
inline constexpr unsigned kHotKeyAlt = 1, kHotKeyCtrl = 2, kHotKeyShift = 4;

class ShellPlatform {
 public:
  virtual ~ShellPlatform() = default;

  virtual bool CreateShortcut(const ShortcutRequest& /*request*/) { return false; }
  virtual bool ClearClipboard() { return false; }
  // Adds or removes a font file for the session; on success tells every top-level window.
  virtual bool ChangeFontResource(const std::string& /*file*/, bool /*add*/) { return false; }
  // Icon `index` of `iconFile` (found as given or on the system's search path) drawn on the key
  // colour and saved as a size × size bitmap.
  enum class IconSave { Saved, Failed, NoIconFile };
  virtual IconSave SaveIconAsBitmap(const std::string& /*bitmapFile*/, const std::string& /*iconFile*/,
                                    int /*index*/, int /*size*/) {
    return IconSave::NoIconFile;
  }
  // The HTML Help control's library, looked up and loaded on first use and kept; false when the
  // system has none.
  virtual bool LoadHtmlHelp() { return false; }
  // Shows "file" or "file::/topic" with the loaded library; a file that does not exist is not shown.
  virtual void ShowHtmlHelp(const std::string& /*target*/) {}
  // Closes every help window the library opened and unloads it (shut-down).
  virtual void CloseHtmlHelp() {}
  // Opens the file's contents, then runs `macro` when it is not empty.
  virtual bool ShowWinHelp(const std::string& /*file*/, const std::string& /*macro*/) { return false; }

  // System-wide hot keys for `window`; `id` is 0 when registration failed.
  virtual bool RegisterHotKey(WindowId /*window*/, const std::string& /*atomName*/, unsigned /*modifiers*/,
                              int /*virtualKey*/, int& id) {
    id = 0;
    return false;
  }
  virtual void UnregisterHotKey(WindowId /*window*/, int /*id*/) {}

  // One DDE client conversation at a time.
  virtual bool DdeConnect(const std::string& /*service*/, const std::string& /*topic*/) { return false; }
  virtual bool DdePoke(const std::string& /*item*/, const std::string& /*data*/) { return false; }
  // Busy: the server is busy and did not take the macro; the caller may try again.
  enum class DdeAnswer { Accepted, Busy, Refused };
  virtual DdeAnswer DdeExecute(const std::string& /*macro*/) { return DdeAnswer::Refused; }
  // The text data the linked server returns for `item`.
  virtual bool DdeRequest(const std::string& /*item*/, std::string& /*out*/) { return false; }
  virtual void DdeDisconnect() {}
};

ShellPlatform& Shell();
void Install(ShellPlatform* slice);

}  // namespace taluma
