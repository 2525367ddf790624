#pragma once
// The shell slice on Windows: shell links, the clipboard, font resources, icons saved as bitmaps,
// help viewers, system hot keys and a DDE client conversation.

#include "language/ShellPlatform.h"

namespace taluma {

class Win32Shell final : public ShellPlatform {
 public:
  ~Win32Shell() override;

  bool CreateShortcut(const ShortcutRequest& request) override;
  bool ClearClipboard() override;
  bool ChangeFontResource(const std::string& file, bool add) override;
  IconSave SaveIconAsBitmap(const std::string& bitmapFile, const std::string& iconFile, int index, int size) override;
  bool LoadHtmlHelp() override;
  void ShowHtmlHelp(const std::string& target) override;
  void CloseHtmlHelp() override;
  bool ShowWinHelp(const std::string& file, const std::string& macro) override;
  bool RegisterHotKey(WindowId window, const std::string& atomName, unsigned modifiers, int virtualKey,
                      int& id) override;
  void UnregisterHotKey(WindowId window, int id) override;
  bool DdeConnect(const std::string& service, const std::string& topic) override;
  bool DdePoke(const std::string& item, const std::string& data) override;
  DdeAnswer DdeExecute(const std::string& macro) override;
  bool DdeRequest(const std::string& item, std::string& out) override;
  void DdeDisconnect() override;

 private:
  void* htmlHelpModule_ = nullptr;
  void* htmlHelpEntry_ = nullptr;
  bool htmlHelpLooked_ = false;  // the lookup runs once, found or not
  unsigned long ddeInstance_ = 0;
  void* conversation_ = nullptr;
};

}  // namespace taluma
