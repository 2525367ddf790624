#pragma once
// TTLMText: the system static text as the dialog's caption element. It starts transparent (the
// form shows through, themed or not), wraps only when asked, and can size itself to its text.
//   Create(parent, caption, place, wrap)   place.width 0 = size to the text (auto-size)
//   OnMouseDown(button, x, y)               a mouse press (the system sends it with SS_NOTIFY)
//   OnClick                                 STN_CLICKED from the control
#include <string>

#include "controls/Common.h"
#include "winbase/Handle.h"

namespace taluma::controls {

enum class TextAlign { Left = 0, Right = 1, Centre = 2 };

class TTLMText : public TTLMControl {
 public:
  ~TTLMText() override;
  bool Create(HWND parent, const std::string& caption, const win::Place& p, bool wrap = false, int id = 0);
  void SetCaption(const std::string& caption);
  void SetAutoSize(bool on);
  void SetWordWrap(bool on);
  void SetAlignment(TextAlign a);
  // A background colour ends transparency; SetTransparent(true) brings it back.
  void SetTransparent(bool on);
  bool Transparent() const { return transparent_; }
  void SetBackground(COLORREF c);
  void SetTextColor(COLORREF c);
  // Its caption's accelerator focuses the next element after it in creation order (control id)
  // that takes the focus, as a dialog's label does.
  bool DialogChar(char c) override;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void ApplyStyle();
  void FitToText();
  bool transparent_ = true, autoSize_ = false, wrap_ = false;
  TextAlign align_ = TextAlign::Left;
  COLORREF text_ = CLR_INVALID;
  win::UniqueBrush background_;
  COLORREF backgroundColour_ = CLR_INVALID;
};

}  // namespace taluma::controls
