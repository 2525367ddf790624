#pragma once
// What the dialog windows record of the user's last actions for the functions that read them
// afterwards: the last element click, the mouse buttons held over a dialog, the last hot key pressed
// and the last DDE macro received. The dialog side writes these as the messages arrive; the
// functions read them (and empty the hot-key and macro buffers). Windows-free.

#include <cstddef>
#include <string>

namespace taluma {

struct ClickInfo {
  std::string button;  // "LEFT", "RIGHT", "CENTER" or empty
  int x = 0, y = 0;    // in the element's coordinates; -1 for a click that was no mouse press
};

inline constexpr std::size_t kHotKeyNameLength = 16;

struct DialogInput {
  ClickInfo lastClick;
  bool leftDown = false, middleDown = false, rightDown = false;
  std::string lastHotKey;    // at most kHotKeyNameLength characters
  std::string lastDdeMacro;  // the lines of the macro as one text
};

// For the first dialog's window when a hot key message arrives: a known hot key's name becomes the
// last hot key (read and emptied by @HOTKEY) and "HOTKEY" is posted for the main dialog. False for an
// identifier no hot key has.
bool HotKeyPressed(int id);

}  // namespace taluma
