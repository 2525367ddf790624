#pragma once
// Message boxes with a choice, the input box, the common dialogs and the multimedia command
// interpreter, on Windows.

#include <windows.h>

#include "language/InteractionPlatform.h"

namespace taluma {

class Win32Interaction final : public InteractionPlatform {
 public:
  int ChooseInBox(WindowId owner, const std::string& text, const std::string& title, unsigned style) override;
  bool InputBox(WindowId owner, const std::string& title, const std::string& prompt, std::string& text, bool password,
                const std::string& cancelCaption) override;
  bool FileDialog(const FileDialogRequest& request, std::string& chosen) override;
  bool ColourDialog(ColourDialogRequest& request) override;
  bool FontDialog(FontDialogRequest& request) override;
  bool FolderDialog(FolderDialogRequest& request) override;
  bool SendMci(const std::string& command, std::string& reply) override;
};

// The runtime's input box (class "TalumaInputBox"), modal over `owner` (null: the active window),
// centred on the screen, in the owner's font and, when the owner stays on top, on top too.
bool RunInputBox(HWND owner, const std::string& title, const std::string& prompt, std::string& text, bool password,
                 const std::string& cancelCaption);

}  // namespace taluma
