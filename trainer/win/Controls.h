#pragma once
// Thin wrappers over the common controls the trainer's window is built from: a handful of typed
// setters and getters over SendMessage each. The parent window owns the HWNDs (they die with it).
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

namespace win {

struct Place {
  int left, top, width, height;
};

class Control {
 public:
  HWND Handle() const { return hwnd_; }
  int Id() const { return GetDlgCtrlID(hwnd_); }
  void SetText(const std::string& text) const { SetWindowTextA(hwnd_, text.c_str()); }
  std::string Text() const;
  void SetEnabled(bool on) const { EnableWindow(hwnd_, on ? TRUE : FALSE); }
  bool Enabled() const { return IsWindowEnabled(hwnd_) != FALSE; }
  void SetFont(HFONT font) const { SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE); }

 protected:
  HWND CreateChild(HWND parent, const char* cls, const std::string& text, DWORD style, const Place& p, int id,
                   DWORD exStyle = 0);
  HWND hwnd_ = nullptr;
};

class Button : public Control {
 public:
  void Create(HWND parent, const std::string& text, const Place& p, int id, bool isDefault = false);
};

class CheckBox : public Control {
 public:
  void Create(HWND parent, const std::string& text, const Place& p, int id);
  bool Checked() const { return SendMessageA(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED; }
  void SetChecked(bool on) const { SendMessageA(hwnd_, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0); }
};

class GroupBox : public Control {
 public:
  void Create(HWND parent, const std::string& text, const Place& p);
};

class Label : public Control {
 public:
  // With `mnemonic`, an & in the text underlines the next letter, and Alt with it moves the focus
  // to the control created after the label.
  void Create(HWND parent, const std::string& text, const Place& p, bool mnemonic = false, int id = -1);
};

// An edit the user types into. A multi-line one keeps Enter for new lines and scrolls vertically.
class EditBox : public Control {
 public:
  void Create(HWND parent, const Place& p, int id, bool multiLine);
};

// Vertical track bar: minimum at the top, one step per page, ticks every `tickEvery`.
class TrackBar : public Control {
 public:
  void Create(HWND parent, const Place& p, int id, int min, int max, int tickEvery, int pos);
  // The control clamps to its range.
  void SetPosition(int pos) const { SendMessageA(hwnd_, TBM_SETPOS, TRUE, pos); }
  int Position() const { return static_cast<int>(SendMessageA(hwnd_, TBM_GETPOS, 0, 0)); }
};

// A number edit with up-down arrows. Like the classic spin edit, the range is enforced when the
// value is set and when the edit loses the focus, not while the user types.
class SpinEdit : public Control {
 public:
  void Create(HWND parent, const Place& p, int id, int min, int max, int value);
  void SetValue(int v) const;
  // The typed number, unclamped; the minimum when the text is not a number.
  int Value() const;
  // Call on EN_KILLFOCUS.
  void Clamp() const { SetValue(Value()); }
  HWND UpDown() const { return upDown_; }

 private:
  HWND upDown_ = nullptr;
  int min_ = 0, max_ = 0;
};

// A captioned frame of radio buttons laid out in one column, like a form designer's radio group.
// The buttons are the parent's children (so their clicks reach the parent), placed over the frame.
class RadioGroup : public Control {
 public:
  void Create(HWND parent, const std::string& caption, const Place& p, int firstId,
              const std::vector<std::string>& items, int buttonWidth);
  // -1 for none; values beyond the last item select the last.
  void SetItemIndex(int index) const;
  int ItemIndex() const;
  int Count() const { return static_cast<int>(buttons_.size()); }
  HWND Item(int i) const { return buttons_[static_cast<size_t>(i)]; }
  bool Owns(int id) const { return id >= firstId_ && id < firstId_ + Count(); }
  void SetFont(HFONT font) const;

 private:
  std::vector<HWND> buttons_;
  int firstId_ = 0;
};

class StatusBar : public Control {
 public:
  void Create(HWND parent, const Place& p, int id);
  void SetText(const std::string& text) const;
};

class TextWindow : public Control {
 public:
  void Create(HWND parent, const Place& p, int id);
  void Clear() const { SetWindowTextA(hwnd_, ""); }
  // Puts the text where the caret is (replacing any selection), as a typing user would.
  void InsertAtCaret(const std::string& text) const;
  // The lines as the control shows them.
  std::vector<std::string> Lines() const;
};

// One tool-tip window for the whole form; each control shows its own text.
class ToolTips {
 public:
  void Create(HWND parent);
  void Add(HWND control, const std::string& text);
  void SetToolText(HWND control, const std::string& text);
  std::string ToolText(HWND control) const;
  HWND Handle() const { return hwnd_; }

 private:
  HWND hwnd_ = nullptr;
  HWND parent_ = nullptr;
};

}  // namespace win
