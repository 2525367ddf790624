#pragma once
// Where the custom-drawn controls put things and in which colours, as plain functions: the Win32
// wrappers only turn these answers into GDI calls, and tests check them without a window.
#include <cstdint>
#include <string>
#include <vector>

namespace taluma::controls {

// Colours are in the system's order, 0x00BBGGRR.
using Colour = std::uint32_t;

struct Pt {
  int x = 0, y = 0;
  bool operator==(const Pt&) const = default;
};
// Right and bottom are exclusive, as for a filled rectangle.
struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Contains(Pt p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  bool operator==(const Box&) const = default;
};
// Left, top, width, height: how a control's bounds are set.
struct Bounds {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const Bounds&) const = default;
};

// Every byte halved: the shadowed side of a pie or an unlit indicator row.
Colour DarkShade(Colour c);
// Rounds halves to even, as the gauges' percentages always have.
int RoundEven(double v);

// ---- Indicator: rows of two short lines each; the lit rows are the lower ones.
struct IndicatorLine {
  int x0, x1, y;  // drawn from x0 towards x1, x1 itself not included
  bool lit;
};
int IndicatorRows(int height);
std::vector<IndicatorLine> IndicatorLines(int width, int height, int position);

// ---- Pie gauge.
struct PieGeometry {
  int c = 0, rim = 0;          // half the face's height, and the y of the rim's ends
  Pt centre, radiusEnd;        // the moving radius runs centre -> radiusEnd
  Pt sectorSeed;               // a point inside the used sector (when position > 0)
  Pt usedFrontSeed;            // inside the front side right of the edge (position > 51)
  Pt baseFrontSeed;            // inside the front side left of it (position < 98)
  bool fillSector = false, usedFront = false, baseFront = false;
};
PieGeometry PieLayout(int width, int height, int position);

// ---- Scope.
int ScopeY(int height, int percent);  // also the baseline's y
int EvenGridsize(int size);

// ---- Gradient.
enum class GradientDirection {
  TopToBottom, BottomToTop, LeftToRight, RightToLeft, EdgesToCenter, CenterToEdges, HCenterToEdges,
  EdgesToHCenter, VCenterToEdges, EdgesToVCenter, TopLeft, BottomLeft, TopRight, BottomRight,
  EllipticIn, EllipticOut
};
struct GradientShape {
  bool ellipse;  // else a rectangle
  Box box;       // the filled area (for an ellipse, its bounding box)
  Colour colour;
};
Colour GradientBandColour(Colour start, Colour end, int band, int count);
// In painting order; later shapes cover earlier ones.
std::vector<GradientShape> GradientShapes(int width, int height, GradientDirection dir, Colour from, Colour to,
                                          int count);

// ---- Bit button: the glyph's and the caption's top-left corners.
struct BitBtnLayout {
  Pt glyph, caption;
};
BitBtnLayout LayoutBitBtn(int width, int height, int glyphW, int glyphH, bool glyphOnly, int captionW,
                          bool down);

// ---- Radio group: the place of each button.
std::vector<Bounds> ArrangeRadioButtons(int count, int columns, int width, int height, int textHeight);

// ---- Design handle.
inline constexpr int kHandleMargin = 2;  // the handle reaches this far beyond its child
inline constexpr int kMinChildSize = 5;
enum class HandleCursor { Default, SizeNWSE, SizeNESW, SizeNS, SizeWE };
struct HitZone {
  int dragMode;  // 0 move, 1..4 corners, 5..8 edges
  HandleCursor cursor;
};
HitZone HandleHitZone(Box client, Pt p);
Bounds HandleBoundsFor(Bounds child);
Bounds HandleDragBounds(int dragMode, Pt down, Pt p, Bounds current);
// Keeps a release point so that the handle's left/top plus it stay inside the parent's client area.
Pt ClampHandlePoint(Pt p, Bounds handle, int parentWidth, int parentHeight);
// The rubber band for handle bounds, in the parent's coordinates.
Box RubberBand(Bounds handle);

// ---- Colour grid: 16 cells in the standard 16 colours, laid out per ordering.
enum class GridOrdering { g16x1, g8x2, g4x4, g2x8, g1x16 };
inline constexpr int kGridColours = 16;
Colour GridColour(int index);  // index 0..15; black for any other
Box GridCell(int index, int width, int height, GridOrdering ordering);
// The cell under p, or -1 when p is on no cell.
int GridHit(Pt p, int width, int height, GridOrdering ordering);

// ---- Shape: the figure drawn inside a control of the given size.
enum class ShapeKind { Rectangle, Square, RoundRect, RoundSquare, Ellipse, Circle };
struct ShapeFigure {
  Box box;         // the figure's bounding box
  int corner = 0;  // width and height of the corner ellipses of a rounded figure, else 0
  bool ellipse = false;
};
ShapeFigure ShapeLayout(ShapeKind kind, int width, int height);

// ---- Table: how two cells compare when a column is sorted. Numbers (both texts) by value,
// anything else by character code, case-sensitive. -1, 0 or 1.
bool TableNumber(const std::string& text, double& value);
int CompareTableTexts(const std::string& a, const std::string& b);

// ---- Task-tray icon: the shell takes at most 63 characters and a terminator.
std::string TrayTip(const std::string& tip);

}  // namespace taluma::controls
