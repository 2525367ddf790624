#pragma once
// The custom-drawn gauges and decorations: TIndicator (segmented level), TSimplePie (flat-cylinder
// pie), TScope (scrolling trace), TGradientPanel (colour bands), and TExtProgressBar over the system's
// progress bar. The element classes TTLMIndicator etc. only add OnClick, which TTLMControl has.
#include "controls/Common.h"
#include "controls/geometry/Geometry.h"
#include "winbase/Handle.h"

namespace taluma::controls {

// Base of the gauges that paint everything themselves, double-buffered.
class TIndicator : public TTLMPaintedControl {
 public:
  bool Create(HWND parent, const win::Place& p = {0, 0, 32, 128}, int id = 0);
  void SetPosition(int pos);
  int Position() const { return position_; }
  void SetColors(COLORREF background, COLORREF foreground) override;

 protected:
  void Paint(HDC dc, const RECT& client) override;

 private:
  int position_ = 0;
  COLORREF background_ = RGB(0, 0, 0), foreground_ = RGB(0, 255, 0);
};

class TSimplePie : public TTLMPaintedControl {
 public:
  bool Create(HWND parent, const win::Place& p = {0, 0, 128, 64}, int id = 0);
  void SetPosition(int pos);
  int Position() const { return position_; }
  void SetColors(COLORREF base, COLORREF used) override;

 protected:
  void Paint(HDC dc, const RECT& client) override;

 private:
  int position_ = 64;
  COLORREF base_ = 0xFF00FF, used_ = 0xFF0000;
};

class TScope : public TTLMPaintedControl {
 public:
  bool Create(HWND parent, const win::Place& p = {0, 0, 208, 120}, int id = 0);
  Notify OnUpdate;
  void SetBaseline(int percent);
  void SetGridsize(int pixels);
  int Gridsize() const { return gridsize_; }
  void SetActive(bool on);
  bool Active() const { return active_; }
  void SetPosition(int percent) { position_ = percent; }
  int Position() const { return position_; }
  void SetInterval(int tensOfMs);
  // The chart's background and the trace; the baseline across the middle.
  void SetColors(COLORREF chart, COLORREF line) override;
  void SetBaseColor(COLORREF c);
  // One timer tick, also for tests.
  void Tick();

 protected:
  void Paint(HDC dc, const RECT& client) override;
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void Redraw();
  void HorizontalGrid(HDC dc, int x0, int x1);
  int baseline_ = 50, gridsize_ = 16, position_ = 50, interval_ = 50, baseY_ = 0, y1_ = 0, y2_ = 0, tick_ = 1;
  bool active_ = false;
  COLORREF color_ = RGB(0, 0, 0), grid_ = RGB(0, 128, 0), line_ = RGB(0, 255, 0), base_ = RGB(255, 0, 0);
  win::UniqueMemoryDC dc_;
  win::UniqueBitmap bitmap_;
  HGDIOBJ oldBitmap_ = nullptr;
  win::WindowTimer timer_;
};

class TGradientPanel : public TTLMPaintedControl {
 public:
  bool Create(HWND parent, const win::Place& p, int id = 0);
  void Set(COLORREF from, COLORREF to, int count, GradientDirection dir);
  COLORREF From() const { return from_; }
  COLORREF To() const { return to_; }
  GradientDirection Direction() const { return dir_; }

 protected:
  void Paint(HDC dc, const RECT& client) override;

 private:
  COLORREF from_ = 0xFF0000, to_ = 0;
  int count_ = 64;
  GradientDirection dir_ = GradientDirection::TopToBottom;
};

// The system's progress bar with the extended properties: colours, smooth, vertical.
class TExtProgressBar : public TTLMControl {
 public:
  ~TExtProgressBar() override;
  bool Create(HWND parent, const win::Place& p, bool vertical = false, bool smooth = false, int id = 0);
  void SetRange(int min, int max) const { SendMessageA(Handle(), PBM_SETRANGE32, static_cast<WPARAM>(min), max); }
  void SetPosition(int pos) const { SendMessageA(Handle(), PBM_SETPOS, static_cast<WPARAM>(pos), 0); }
  int Position() const { return static_cast<int>(SendMessageA(Handle(), PBM_GETPOS, 0, 0)); }
  // Drawn classically from then on: the themed bar keeps the theme's colours.
  void SetColors(COLORREF background, COLORREF bar) override;
};

// The element classes: the gauges add only OnClick, which every TTLMControl has.
using TTLMScope = TScope;
using TTLMPieChart = TSimplePie;
using TTLMIndicator = TIndicator;
using TTLMGradient = TGradientPanel;
using TTLMProgress = TExtProgressBar;

}  // namespace taluma::controls
