#pragma once
// Asking the user: message boxes with a choice, the input box, the system's common dialogs and
// the multimedia command interpreter. The base answers as a user who cancels
// every box and dialog, which is what native tests and the fuzz target need. Windows-free.

#include <array>
#include <cstdint>
#include <string>

#include "language/Platform.h"

namespace taluma {

// The open and save dialogs. `filter` holds description|pattern pairs.
struct FileDialogRequest {
  WindowId owner = 0;  // 0: the application's window
  std::string filter;
  std::string title;  // empty: the system's own
  std::string fileName;
  bool save = false;
  bool multiSelect = false;
};

// Colours are in the system's blue-green-red order; a custom slot of -1 holds no colour.
inline constexpr int kCustomColourSlots = 16;
enum class CustomColourMode { Auto, Full, None };  // OPTION COLORDLG AUTO, CUSTOM, NOCUSTOM
struct ColourDialogRequest {
  WindowId owner = 0;
  std::int64_t colour = 0;
  std::array<std::int64_t, kCustomColourSlots> custom{};
  CustomColourMode mode = CustomColourMode::Auto;
};

struct FontChoice {
  std::string name = "Arial";
  int size = 8;  // points
  bool bold = false, italic = false, underline = false, strikeOut = false;
  std::int64_t colour = 0;
};
// `options` holds the font-dialog option bits in the order OPTION FONTDLG numbers them (bit 2:
// effects, bit 13: limit the size to minSize..maxSize).
struct FontDialogRequest {
  WindowId owner = 0;
  FontChoice font;
  unsigned options = 0;
  int minSize = 0, maxSize = 0;
};

struct FolderDialogRequest {
  WindowId owner = 0;
  std::string title;
  std::string folder;  // where the browser starts
  bool newFolderButton = false;
  std::string newFolderCaption;
};

class InteractionPlatform {
 public:
  virtual ~InteractionPlatform() = default;
  // The system's number of the button chosen (1 OK, 2 Cancel, ... 6 Yes, 7 No); `style` holds the
  // system's message-box flags.
  virtual int ChooseInBox(WindowId /*owner*/, const std::string& /*text*/, const std::string& /*title*/,
                          unsigned /*style*/) {
    return 2;
  }
  // Shows the input box with `text` as the starting text; true (and the text entered) on OK. The
  // box takes the owner's font and stay-on-top style; `cancelCaption` is the localised "Cancel".
  virtual bool InputBox(WindowId /*owner*/, const std::string& /*title*/, const std::string& /*prompt*/,
                        std::string& /*text*/, bool /*password*/, const std::string& /*cancelCaption*/) {
    return false;
  }

  // The common dialogs: true on OK, with the choice written back into the request. A file dialog's
  // `chosen` is one full path, or several separated by CR.
  virtual bool FileDialog(const FileDialogRequest& /*request*/, std::string& /*chosen*/) { return false; }
  virtual bool ColourDialog(ColourDialogRequest& /*request*/) { return false; }
  virtual bool FontDialog(FontDialogRequest& /*request*/) { return false; }
  virtual bool FolderDialog(FolderDialogRequest& /*request*/) { return false; }

  // Sends a command string to the multimedia command interpreter: true with its reply, or false
  // with the interpreter's text for the error.
  virtual bool SendMci(const std::string& /*command*/, std::string& reply) {
    reply.clear();
    return false;
  }
};

InteractionPlatform& Interaction();
void Install(InteractionPlatform* slice);

}  // namespace taluma
