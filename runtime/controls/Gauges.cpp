/*
 * Draws a level indicator, a pie, a scrolling trace and colour bands, and sets up the system
 * progress bar. The painted controls follow one path: a setter stores its value and invalidates,
 * and Paint draws from the stored fields using the layout helpers. The scope differs by keeping
 * its picture in a memory bitmap: Redraw rebuilds it, Tick scrolls it and adds a segment, and
 * Paint copies it out.
 */
#include "controls/Gauges.h"

#include <commctrl.h>

#include "winbase/Paint.h"

namespace taluma::controls {

// ---- Indicator

bool TIndicator::Create(HWND parent, const win::Place& p, int id) { return CreatePainted("TIndicator", parent, p, id); }

void TIndicator::SetPosition(int pos) {
  // Values are held to 0..100, so 130 is kept as 100 and -5 as 0.
  position_ = pos < 0 ? 0 : pos > 100 ? 100 : pos;
  Invalidate();
}

// These are the indicator's own fields; the base class is not told, so HasColors() stays false.
void TIndicator::SetColors(COLORREF background, COLORREF foreground) {
  background_ = background;
  foreground_ = foreground;
  Invalidate();
}

void TIndicator::Paint(HDC dc, const RECT& client) {
  win::FillSolid(dc, client, background_);
  const COLORREF dark = DarkShade(foreground_);
  for (const IndicatorLine& l : IndicatorLines(client.right, client.bottom, position_))
    win::Line(dc, l.x0, l.y, l.x1, l.y, l.lit ? foreground_ : dark);
}

// ---- Pie

bool TSimplePie::Create(HWND parent, const win::Place& p, int id) { return CreatePainted("TSimplePie", parent, p, id); }

void TSimplePie::SetPosition(int pos) {
  position_ = pos < 0 ? 0 : pos > 100 ? 100 : pos;
  Invalidate();
}

void TSimplePie::SetColors(COLORREF base, COLORREF used) {
  base_ = base;
  used_ = used;
  Invalidate();
}

void TSimplePie::Paint(HDC dc, const RECT& client) {
  const int W = client.right, H = client.bottom;
  const PieGeometry g = PieLayout(W, H, position_);
  win::FillSolid(dc, client, GetSysColor(COLOR_BTNFACE));
  win::UniquePen black(CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
  win::UniqueBrush baseBrush(CreateSolidBrush(base_));
  win::SelectObjectRestorer keepPen(dc, black.Get());
  {
    win::SelectObjectRestorer keepBrush(dc, baseBrush.Get());
    Ellipse(dc, 1, 1, W, H - 11);
  }
  // The same ellipse 11 pixels lower, of which only the bottom half is drawn, from the left rim
  // round to the right. The two upright lines below join it to the top face.
  Arc(dc, 1, 12, W, H, 1, g.rim, W, g.rim);
  const int mid = (1 + H - 11) / 2;
  MoveToEx(dc, 1, g.rim, nullptr);
  LineTo(dc, 1, mid);
  MoveToEx(dc, W - 1, g.rim, nullptr);
  LineTo(dc, W - 1, mid);
  MoveToEx(dc, 1, g.centre.y, nullptr);
  LineTo(dc, g.centre.x, g.centre.y);
  MoveToEx(dc, g.centre.x, g.centre.y, nullptr);
  LineTo(dc, g.radiusEnd.x, g.radiusEnd.y);
  // The fill spreads until it meets black, so every outline must be drawn and closed first; a gap
  // would let the colour run into the next area.
  auto flood = [&](Pt seed, COLORREF colour) {
    win::UniqueBrush brush(CreateSolidBrush(colour));
    win::SelectObjectRestorer keep(dc, brush.Get());
    ExtFloodFill(dc, seed.x, seed.y, RGB(0, 0, 0), FLOODFILLBORDER);
  };
  if (g.fillSector) flood(g.sectorSeed, used_);
  if (g.usedFront) {
    // This 11 pixel edge parts the used front from the rest, and has to be there before the front
    // is filled.
    MoveToEx(dc, g.radiusEnd.x, g.radiusEnd.y, nullptr);
    LineTo(dc, g.radiusEnd.x, g.radiusEnd.y + 11);
    flood(g.usedFrontSeed, DarkShade(used_));
  }
  if (g.baseFront) flood(g.baseFrontSeed, DarkShade(base_));
}

// ---- Scope

bool TScope::Create(HWND parent, const win::Place& p, int id) {
  if (!CreatePainted("TScope", parent, p, id)) return false;
  Redraw();
  return true;
}

void TScope::SetBaseline(int percent) {
  baseline_ = percent;
  Redraw();
}

void TScope::SetGridsize(int pixels) {
  gridsize_ = EvenGridsize(pixels < 2 ? 2 : pixels);
  Redraw();
}

void TScope::SetColors(COLORREF chart, COLORREF line) {
  color_ = chart;
  line_ = line;
  Redraw();
}

void TScope::SetBaseColor(COLORREF c) {
  base_ = c;
  Redraw();
}

void TScope::SetActive(bool on) {
  active_ = on;
  // Each interval unit is 10 ms, so the default 50 ticks every 500 ms. The id 1 is what WM_TIMER
  // checks for.
  if (on && Handle()) timer_.Start(Handle(), 1, static_cast<UINT>(interval_ * 10));
  else timer_.Stop();
}

void TScope::SetInterval(int tensOfMs) {
  interval_ = tensOfMs < 1 ? 1 : tensOfMs;
  // Applying the active state again makes a running timer take the new period.
  SetActive(active_);
}

void TScope::HorizontalGrid(HDC dc, int x0, int x1) {
  const RECT c = ClientRect();
  // Lines are spaced outwards from the baseline, which is drawn last so it stays on top. With
  // baseY_ 60 and a grid of 16 they fall at 44, 28, 12 and 76, 92, 108.
  for (int y = baseY_ - gridsize_; y >= 0; y -= gridsize_) win::Line(dc, x0, y, x1, y, grid_);
  for (int y = baseY_ + gridsize_; y < c.bottom; y += gridsize_) win::Line(dc, x0, y, x1, y, grid_);
  win::Line(dc, x0, baseY_, x1, baseY_, base_);
}

void TScope::Redraw() {
  if (!Handle()) return;
  const RECT c = ClientRect();
  const int w = c.right, h = c.bottom;
  // A bitmap cannot be deleted while selected into a DC, so the original goes back in before both
  // are replaced. The new picture is empty: changing a setting or the size discards the trace.
  if (dc_ && oldBitmap_) SelectObject(dc_.Get(), oldBitmap_);
  win::WindowDC screen(Handle());
  dc_.Reset(CreateCompatibleDC(screen.Get()));
  bitmap_.Reset(CreateCompatibleBitmap(screen.Get(), w > 0 ? w : 1, h > 0 ? h : 1));
  if (!dc_ || !bitmap_) return;
  oldBitmap_ = SelectObject(dc_.Get(), bitmap_.Get());
  baseY_ = ScopeY(h, baseline_);
  win::FillSolid(dc_.Get(), c, color_);
  for (int x = w - 1; x > 0; x -= gridsize_) win::Line(dc_.Get(), x, 0, x, h, grid_);
  HorizontalGrid(dc_.Get(), 0, w);
  y1_ = y2_ = baseY_;
  tick_ = 1;
  Invalidate();
}

void TScope::Tick() {
  if (!dc_) return;
  const RECT c = ClientRect();
  const int w = c.right, h = c.bottom;
  HDC dc = dc_.Get();
  BitBlt(dc, 0, 0, w - 2, h, dc, 2, 0, SRCCOPY);
  win::FillSolid(dc, {w - 2, 0, w, h}, color_);
  // Each tick scrolls 2 pixels, so a grid of 16 needs a new vertical line every 8 ticks. It lands
  // 16 pixels right of the last one, matching the lines Redraw started at w - 1.
  if (tick_ == gridsize_ / 2) {
    win::Line(dc, w - 1, 0, w - 1, h, grid_);
    tick_ = 0;
  }
  ++tick_;
  HorizontalGrid(dc, w - 2, w);
  const int y = ScopeY(h, position_);
  {
    win::UniquePen pen(CreatePen(PS_SOLID, 1, line_));
    win::SelectObjectRestorer keep(dc, pen.Get());
    // After the scroll the last two values sit at w - 4 and w - 2. The older segment is drawn
    // again so the new one joins it without a break.
    MoveToEx(dc, w - 4, y2_, nullptr);
    LineTo(dc, w - 2, y1_);
    LineTo(dc, w, y);
  }
  y2_ = y1_;
  y1_ = y;
  Invalidate();
  // Called last, so a position set by the handler is drawn on the next tick.
  if (OnUpdate) OnUpdate();
}

void TScope::Paint(HDC dc, const RECT& client) {
  if (dc_) BitBlt(dc, 0, 0, client.right, client.bottom, dc_.Get(), 0, 0, SRCCOPY);
  else win::FillSolid(dc, client, color_);
}

LRESULT TScope::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_TIMER:
      if (wp == 1) Tick();
      return 0;
    case WM_SIZE:
      Redraw();
      break;
    case WM_DESTROY:
      // The timer stops before the memory DC goes; a Tick without a DC returns at once.
      timer_.Stop();
      if (dc_ && oldBitmap_) SelectObject(dc_.Get(), oldBitmap_);
      oldBitmap_ = nullptr;
      dc_.Reset();
      bitmap_.Reset();
      break;
    default:
      break;
  }
  return TTLMPaintedControl::HandleMessage(msg, wp, lp);
}

// ---- Gradient

bool TGradientPanel::Create(HWND parent, const win::Place& p, int id) {
  return CreatePainted("TGradientPanel", parent, p, id);
}

void TGradientPanel::Set(COLORREF from, COLORREF to, int count, GradientDirection dir) {
  from_ = from;
  to_ = to;
  count_ = count < 1 ? 1 : count > 255 ? 255 : count;
  dir_ = dir;
  Invalidate();
}

void TGradientPanel::Paint(HDC dc, const RECT& client) {
  // Without a pen the ellipses get no outline. Shapes are painted in list order, later ones over
  // earlier ones.
  win::SelectObjectRestorer noPen(dc, GetStockObject(NULL_PEN));
  for (const GradientShape& s : GradientShapes(client.right, client.bottom, dir_, from_, to_, count_)) {
    if (s.ellipse) {
      win::UniqueBrush brush(CreateSolidBrush(s.colour));
      win::SelectObjectRestorer keep(dc, brush.Get());
      Ellipse(dc, s.box.left, s.box.top, s.box.right, s.box.bottom);
    } else {
      win::FillSolid(dc, {s.box.left, s.box.top, s.box.right, s.box.bottom}, s.colour);
    }
  }
}

// ---- Progress

TExtProgressBar::~TExtProgressBar() { Destroy(); }

bool TExtProgressBar::Create(HWND parent, const win::Place& p, bool vertical, bool smooth, int id) {
  const DWORD style = WS_CHILD | WS_VISIBLE | (vertical ? PBS_VERTICAL : 0) | (smooth ? PBS_SMOOTH : 0);
  return CreateSystem(PROGRESS_CLASSA, parent, style, 0, p, {}, id);
}

void TExtProgressBar::SetColors(COLORREF background, COLORREF bar) {
  DrawClassically(Handle());
  SendMessageA(Handle(), PBM_SETBKCOLOR, 0, static_cast<LPARAM>(background));
  SendMessageA(Handle(), PBM_SETBARCOLOR, 0, static_cast<LPARAM>(bar));
}

}  // namespace taluma::controls
