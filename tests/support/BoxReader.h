#pragma once
// Reads a message box of another process the way a user would: its title, its text, which icon it
// shows (told apart by the icon's colours on screen) and its buttons; and presses one of them.
// Used by end-to-end tests and by boxreader.exe.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace boxreader {

struct Box {
  HWND hwnd = nullptr;
  std::string title;
  std::string text;
  std::string icon;  // "information", "warning", "error", "question", or "none"
  std::vector<std::string> buttons;
};

struct Query {
  DWORD processId = 0;     // 0: any process
  std::string title;       // empty: any title
  DWORD timeoutMs = 10000;
};

// Waits until a visible dialog window matching the query exists and has been painted.
std::optional<Box> WaitForBox(const Query& query);

// Clicks the button with that text ("" = the first button); false when there is none.
bool Press(const Box& box, const std::string& buttonText = "");

// One line per field, as boxreader.exe prints it; a carriage return in the text shows as "\r".
std::string Describe(const Box& box);

}  // namespace boxreader
