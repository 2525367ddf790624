#pragma once
// TTLMHintWindow, the system tool tip in the status font, and the application's one hint window
// through which every control shows its hint.
#include <windows.h>

#include <map>
#include <string>

namespace taluma::controls {

class TTLMHintWindow {
 public:
  TTLMHintWindow() = default;
  TTLMHintWindow(const TTLMHintWindow&) = delete;
  TTLMHintWindow& operator=(const TTLMHintWindow&) = delete;
  ~TTLMHintWindow();
  // `owner` may be null: the tip then belongs to no window and serves the whole program.
  bool Create(HWND owner);
  // Shows `text` while the mouse rests on `control`; a second call replaces the text.
  void Add(HWND control, const std::string& text);
  void Remove(HWND control);
  bool Has(HWND control) const { return tools_.count(control) != 0; }
  std::string TextOf(HWND control) const;
  HWND Handle() const { return hwnd_; }

 private:
  HWND hwnd_ = nullptr;
  HWND owner_ = nullptr;
  std::map<HWND, std::string> tools_;
};

// The application's hint window, made on first use. A non-empty hint becomes the control's tool
// tip and switches hints on for it; an empty one clears it and switches them off.
void SetControlHint(HWND control, const std::string& hint);
std::string ControlHint(HWND control);
// A control being destroyed drops its hint (TTLMControl does this on WM_DESTROY).
void ForgetControlHint(HWND control);
// The application's hint window, or null before the first hint.
HWND ApplicationHintWindow();
// Destroys the application's hint window; the next hint makes a new one. For shut-down.
void CloseApplicationHints();

}  // namespace taluma::controls
