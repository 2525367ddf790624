#pragma once
// TTLMCustomGroup: an etched (or flat) frame with an optional caption that parents other controls.
// TTLMGroup shows a caption; TTLMLine is the frame alone, a bevel line, never themed.
#include <string>

#include "controls/Common.h"

namespace taluma::controls {

class TTLMCustomGroup : public TTLMControl {
 public:
  ~TTLMCustomGroup() override;
  bool Create(HWND parent, const std::string& caption, const win::Place& p, int id = 0);
  void SetCaption(const std::string& caption);
  void SetColor(COLORREF c);
  // A named style's colours: the frame's background and the caption's colour. A group with colours
  // of its own is drawn classically.
  void SetColors(COLORREF background, COLORREF text) override;
  void SetCtl3D(bool on);
  // The area left for children.
  RECT ChildArea() const;
  bool DialogChar(char c) override;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
  virtual bool Themable() const { return true; }
  virtual void Arrange() {}

 private:
  void Paint(HDC dc, const RECT& client);
  COLORREF color_ = CLR_INVALID;  // CLR_INVALID: the parent's background shows
  COLORREF captionColor_ = CLR_INVALID;
  bool ctl3d_ = true;
};

class TTLMGroup : public TTLMCustomGroup {};

class TTLMLine : public TTLMCustomGroup {
 public:
  bool Create(HWND parent, const win::Place& p, int id = 0) { return TTLMCustomGroup::Create(parent, {}, p, id); }

 protected:
  bool Themable() const override { return false; }
};

}  // namespace taluma::controls
