/*
 * Computes positions, sizes and colours for the custom-drawn controls from plain numbers, and also
 * compares table cells and shortens tray tips. The functions keep no state and draw nothing: each
 * takes sizes or a position and returns points, boxes or shapes for the caller to paint. Some must
 * agree with each other: GridHit asks GridCell, and the handle functions share the same 5-pixel
 * surplus over the child. Most of the arithmetic is in integers, so the order of multiplying and
 * dividing decides where leftover pixels go.
 */
#include "Geometry.h"

#include <algorithm>
#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdlib>

namespace taluma::controls {
namespace {

constexpr double kPi = 3.14159265358979323846;

int Trunc(double v) { return static_cast<int>(v); }
int Byte(Colour c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

}  // namespace

// The shift pushes each byte's lowest bit into the top of the byte below, and the mask clears it
// there: 0x00FF00 becomes 0x007F80, then 0x007F00.
Colour DarkShade(Colour c) { return (c >> 1) & 0x7F7F7F7Fu; }

// Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
int RoundEven(double v) {
  // nearbyint follows the current rounding mode, which is to-nearest-even unless someone changed it.
  return static_cast<int>(std::nearbyint(v));
}

// Must give the same number of rows as the loop in IndicatorLines: a height of 30 gives 9.
int IndicatorRows(int height) {
  const int n = height / 3;
  return n < 2 ? 0 : n - 1;
}

std::vector<IndicatorLine> IndicatorLines(int width, int height, int position) {
  position = std::clamp(position, 0, 100);
  std::vector<IndicatorLine> lines;
  const int n = height / 3;
  if (n < 2) return lines;
  // Height 30 has rows 0 to 8; at position 50 the threshold is 4, so rows 4 to 8 are lit. At
  // position 0 it is 8, which still lights the bottom row.
  const int threshold = RoundEven((n - 2) * (100 - position) / 100.0);
  for (int i = 0; i <= n - 2; ++i) {
    const bool lit = i >= threshold;
    // Rows are 3 pixels apart and use two of them, so row 0 takes y 2 and 3, row 1 takes 5 and 6,
    // and y 4 stays blank.
    for (int y : {3 * i + 2, 3 * i + 3}) {
      // Both lines run outwards from the middle and leave out their end point. At width 40 they
      // cover 19 down to 5 and 21 up to 34, with column 20 left free.
      lines.push_back({width / 2 - 1, 4, y, lit});
      lines.push_back({width / 2 + 1, width - 5, y, lit});
    }
  }
  return lines;
}

// The angle starts at the left end of the face and runs clockwise over the top: 25 points up, 50
// right and 75 down. Only past 50 does the moving radius reach the lower half, where it divides
// the visible front side. For 101 x 112 at position 25, c is 50, the centre is (51, 51) and the
// radius ends at (51, 1).
PieGeometry PieLayout(int width, int height, int position) {
  position = std::clamp(position, 0, 100);
  PieGeometry g;
  const int w = width, h = height;
  g.c = (h - 12) / 2;
  g.rim = g.c + 12;
  g.centre = {(w - 1) / 2 + 1, g.c + 1};
  const int a = (w - 1) / 2;
  const double theta = position * 2 * kPi / 100;
  g.radiusEnd = {RoundEven(g.centre.x - std::cos(theta) * a), RoundEven(g.centre.y - std::sin(theta) * g.c)};
  // Half-way round the sector, well inside the radius, lies clear of both radii and the outline.
  const double half = theta / 2;
  g.sectorSeed = {RoundEven(g.centre.x - std::cos(half) * a * 0.6), RoundEven(g.centre.y - std::sin(half) * g.c * 0.6)};
  g.fillSector = position > 0;
  g.usedFront = position > 51;
  g.baseFront = position < 98;
  // The front side is the band between the face's lower arc and the same arc 11 pixels lower.
  const double cx = (1 + w) / 2.0, cy = (1 + h - 11) / 2.0, rx = (w - 1) / 2.0, ry = (h - 12) / 2.0;
  auto frontSeed = [&](int x) {
    // The clamp keeps the square root's argument from going negative when x lies beyond the arc's
    // ends. Adding 6 lands near the middle of the 11-pixel band.
    const double u = std::clamp((x - cx) / rx, -1.0, 1.0);
    return Pt{x, Trunc(cy + ry * std::sqrt(1 - u * u) + 6)};
  };
  // The used part lies right of the edge. With no used front the edge moves to the far right and
  // the base seed falls mid-width. At width 101 and position 75 the edge is 51, so the seeds are
  // at x 26 and 75.
  const int edgeX = g.usedFront ? g.radiusEnd.x : w - 1;
  g.baseFrontSeed = frontSeed((1 + edgeX) / 2);
  g.usedFrontSeed = frontSeed((edgeX + w - 1) / 2);
  return g;
}

// y grows downwards, so 25 percent of a height of 200 gives 150, and 0 percent gives the height
// itself.
int ScopeY(int height, int percent) { return height - RoundEven(height * percent / 100.0); }

int EvenGridsize(int size) { return size - size % 2; }

Colour GradientBandColour(Colour start, Colour end, int band, int count) {
  if (count < 2) return start;
  Colour c = 0;
  for (int shift : {0, 8, 16}) {
    const int s = Byte(start, shift), e = Byte(end, shift);
    // Dividing by count - 1 makes the last band exactly the end colour; from 0 to 255 in 4 bands,
    // band 1 is 85. The band must lie in 0 to count - 1, or a byte could spill into its
    // neighbours.
    c |= static_cast<Colour>(s + (e - s) * band / (count - 1)) << shift;
  }
  return c;
}

std::vector<GradientShape> GradientShapes(int width, int height, GradientDirection dir, Colour from, Colour to,
                                          int count) {
  using D = GradientDirection;
  count = std::clamp(count, 1, 255);
  const int W = width, H = height;
  switch (dir) {
    case D::BottomToTop: case D::RightToLeft: case D::CenterToEdges: case D::HCenterToEdges:
    case D::VCenterToEdges: case D::TopLeft: case D::BottomLeft: case D::TopRight: case D::BottomRight:
    case D::EllipticOut:
      // Each reversed direction shares its partner's drawing code below, so exchanging the colours
      // is all that sets the two apart.
      std::swap(from, to);
      break;
    default:
      break;
  }
  const bool oneSided = dir == D::TopToBottom || dir == D::BottomToTop || dir == D::LeftToRight || dir == D::RightToLeft;
  const bool corner = dir == D::TopLeft || dir == D::BottomLeft || dir == D::TopRight || dir == D::BottomRight;
  // One extra step per side is left for the closing fill. At height 100 with 4 bands, a one-sided
  // step is 20 and the fill starts near 80; a two-sided step is 10 and the fill covers roughly 40
  // to 60.
  const double div = (oneSided || corner) ? count + 1 : 2.0 * count + 2;
  const double e = H / div, d = W / div;

  std::vector<GradientShape> shapes;
  // Bands are drawn as rectangles without an outline, which leave out their last row and column.
  auto rect = [&](int l, int t, int r, int b, Colour c) { shapes.push_back({false, {l, t, r - 1, b - 1}, c}); };
  auto ellipse = [&](int l, int t, int r, int b, Colour c) { shapes.push_back({true, {l, t, r, b}, c}); };
  // The ellipses do not reach the corners, so the whole area gets the first colour before them.
  if (dir == D::EllipticIn || dir == D::EllipticOut) rect(0, 0, W + 1, H + 1, from);

  for (int i = 0; i < count; ++i) {
    const Colour c = GradientBandColour(from, to, i, count);
    const int ei = Trunc(e * i), ei1 = Trunc(e * (i + 1)), di = Trunc(d * i), di1 = Trunc(d * (i + 1));
    switch (dir) {
      // Starting one pixel early makes up for the row that rect drops: with steps of 20, band 1
      // covers rows 19 to 38 and band 2 starts at 39.
      case D::TopToBottom: case D::BottomToTop: rect(0, ei - 1, W + 1, ei1, c); break;
      case D::LeftToRight: case D::RightToLeft: rect(di - 1, 0, di1, H + 1, c); break;
      // Nested shapes shrink as i grows, so they must be painted in this order or the largest
      // would hide the rest.
      case D::EdgesToCenter: case D::CenterToEdges: rect(di - 1, ei - 1, W - di + 1, H - ei + 1, c); break;
      case D::HCenterToEdges: case D::EdgesToHCenter:
        rect(0, ei - 1, W + 1, ei1, c);
        rect(0, H - ei1, W + 1, H - ei + 1, c);
        break;
      case D::VCenterToEdges: case D::EdgesToVCenter:
        rect(di - 1, 0, di1, H + 1, c);
        rect(W - di1, 0, W - di + 1, H + 1, c);
        break;
      case D::TopLeft: rect(0, 0, W - di + 1, H - ei + 1, c); break;
      case D::BottomLeft: rect(0, ei - 1, W - di + 1, H + 1, c); break;
      case D::TopRight: rect(di - 1, 0, W + 1, H - ei + 1, c); break;
      case D::BottomRight: rect(di - 1, ei - 1, W + 1, H + 1, c); break;
      case D::EllipticIn: case D::EllipticOut: ellipse(di - 1, ei - 1, W - di, H - ei, c); break;
    }
  }

  // The bands end at this same truncated position, so the closing fill joins them without a gap.
  // Nested, corner and elliptic directions need none, since their innermost shape already fills
  // the rest.
  const int en = Trunc(e * count), dn = Trunc(d * count);
  switch (dir) {
    case D::TopToBottom: case D::BottomToTop: rect(0, en - 1, W + 1, H + 1, to); break;
    case D::LeftToRight: case D::RightToLeft: rect(dn - 1, 0, W + 1, H + 1, to); break;
    case D::HCenterToEdges: case D::EdgesToHCenter: rect(0, en - 1, W + 1, H - en + 1, to); break;
    case D::VCenterToEdges: case D::EdgesToVCenter: rect(dn - 1, 0, W - dn + 1, H + 1, to); break;
    default: break;
  }
  return shapes;
}

BitBtnLayout LayoutBitBtn(int width, int height, int glyphW, int glyphH, bool glyphOnly, int captionW, bool down) {
  BitBtnLayout l;
  l.glyph = {(width - glyphW) / 2, glyphOnly ? (height - glyphH) / 2 : 2};
  l.caption = {(width - captionW) / 2, l.glyph.y + glyphH + 2};
  if (down) {
    l.glyph.x += 1, l.glyph.y += 1;
    l.caption.x += 1, l.caption.y += 1;
  }
  return l;
}

// Buttons fill a column from top to bottom before the next one starts. Five buttons in 2 columns
// make 3 rows; at 210 x 120 with text height 15, columns are 100 wide, rows 33 high, and button 3
// starts the second column at (108, 16).
std::vector<Bounds> ArrangeRadioButtons(int count, int columns, int width, int height, int textHeight) {
  std::vector<Bounds> places;
  if (count <= 0) return places;
  columns = std::max(columns, 1);
  const int rows = (count + columns - 1) / columns;
  const int columnWidth = (width - 10) / columns;
  const int usable = height - textHeight - 5;
  const int rowHeight = usable / rows;
  // Half of the pixels that do not divide evenly among the rows goes above the first one.
  const int topOffset = (usable % rows) / 2 + textHeight + 1;
  for (int i = 0; i < count; ++i)
    places.push_back({(i / rows) * columnWidth + 8, (i % rows) * rowHeight + topOffset, columnWidth, rowHeight});
  return places;
}

HitZone HandleHitZone(Box client, Pt p) {
  constexpr int kNear = 4;
  const bool l = std::abs(p.x - client.left) <= kNear, t = std::abs(p.y - client.top) <= kNear;
  const bool r = std::abs(p.x - client.right) <= kNear, b = std::abs(p.y - client.bottom) <= kNear;
  // Corners come before edges, because a point near a corner is also near two edges and would
  // otherwise be taken for one of them.
  if (l && t) return {1, HandleCursor::SizeNWSE};
  if (r && b) return {4, HandleCursor::SizeNWSE};
  if (r && t) return {2, HandleCursor::SizeNESW};
  if (l && b) return {3, HandleCursor::SizeNESW};
  if (t) return {5, HandleCursor::SizeNS};
  if (b) return {7, HandleCursor::SizeNS};
  if (l) return {6, HandleCursor::SizeWE};
  if (r) return {8, HandleCursor::SizeWE};
  return {0, HandleCursor::Default};
}

Bounds HandleBoundsFor(Bounds child) {
  return {child.left - kHandleMargin, child.top - kHandleMargin, child.width + 5, child.height + 5};
}

Bounds HandleDragBounds(int dragMode, Pt down, Pt p, Bounds cur) {
  // The offset is the whole distance from the press point, so cur must be the bounds that belong
  // to that point. Modes that move the left or top edge take the same amount off the size, which
  // keeps the opposite edge in place.
  const int dx = p.x - down.x, dy = p.y - down.y;
  Bounds b = cur;
  switch (dragMode) {
    case 0: b.left += dx, b.top += dy; break;
    case 1: b.left += dx, b.top += dy, b.width -= dx, b.height -= dy; break;
    case 2: b.top += dy, b.width += dx, b.height -= dy; break;
    case 3: b.left += dx, b.width -= dx, b.height += dy; break;
    case 4: b.width += dx, b.height += dy; break;
    case 5: b.top += dy, b.height -= dy; break;
    case 6: b.left += dx, b.width -= dx; break;
    case 7: b.height += dy; break;
    case 8: b.width += dx; break;
    default: break;
  }
  // The handle is 5 pixels larger than its child, and the child keeps at least 5 x 5.
  b.width = std::max(b.width, kMinChildSize + 5);
  b.height = std::max(b.height, kMinChildSize + 5);
  return b;
}

Pt ClampHandlePoint(Pt p, Bounds handle, int parentWidth, int parentHeight) {
  // The point is relative to the handle: with its left at 30 in a parent 200 wide, x is held to
  // -30 to 170.
  return {std::clamp(p.x, -handle.left, parentWidth - handle.left),
          std::clamp(p.y, -handle.top, parentHeight - handle.top)};
}

// Undoes HandleBoundsFor: a child at 10 with width 20 has a handle at 8 with width 25, and the
// band runs from 10 to 30, the child's own edges.
Box RubberBand(Bounds h) { return {h.left + 2, h.top + 2, h.left + h.width - 3, h.top + h.height - 3}; }

std::string TrayTip(const std::string& tip) { return tip.substr(0, 63); }

// ---- Colour grid

Colour GridColour(int index) {
  // The first and last eight entries of the system palette: the dark colours, then the bright ones.
  static constexpr Colour kColours[kGridColours] = {
      0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
      0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
  return index >= 0 && index < kGridColours ? kColours[index] : 0;
}

namespace {
int GridColumns(GridOrdering o) {
  switch (o) {
    case GridOrdering::g16x1: return 16;
    case GridOrdering::g8x2: return 8;
    case GridOrdering::g4x4: return 4;
    case GridOrdering::g2x8: return 2;
    case GridOrdering::g1x16: return 1;
  }
  return 4;
}
}  // namespace

Box GridCell(int index, int width, int height, GridOrdering ordering) {
  const int cols = GridColumns(ordering), rows = kGridColours / cols;
  // Leftover pixels belong to no cell: 16 columns in a width of 100 are 6 wide, so x 96 to 99
  // makes GridHit return -1.
  const int w = width / cols, h = height / rows;
  const int col = index % cols, row = index / cols;
  return {col * w, row * h, col * w + w, row * h + h};
}

int GridHit(Pt p, int width, int height, GridOrdering ordering) {
  for (int i = 0; i < kGridColours; ++i)
    if (GridCell(i, width, height, ordering).Contains(p)) return i;
  return -1;
}

// ---- Shape

ShapeFigure ShapeLayout(ShapeKind kind, int width, int height) {
  const int m = std::min(width, height);
  ShapeFigure f;
  const bool square = kind == ShapeKind::Square || kind == ShapeKind::RoundSquare || kind == ShapeKind::Circle;
  if (square) {
    const int x = (width - m) / 2, y = (height - m) / 2;
    f.box = {x, y, x + m, y + m};
  } else {
    f.box = {0, 0, width, height};
  }
  if (kind == ShapeKind::RoundRect || kind == ShapeKind::RoundSquare) f.corner = m / 4;
  f.ellipse = kind == ShapeKind::Ellipse || kind == ShapeKind::Circle;
  return f;
}

// ---- Table

bool TableNumber(const std::string& text, double& value) {
  size_t b = text.find_first_not_of(' ');
  if (b == std::string::npos) return false;
  const size_t e = text.find_last_not_of(' ') + 1;
  const std::string t = text.substr(b, e - b);
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it, so an older error would otherwise be
  // taken for this one.
  errno = 0;
  value = std::strtod(t.c_str(), &end);
  // Only plain decimal numbers: strtod would also take hexadecimal, "inf" and "nan".
  if (t.find_first_not_of("+-0123456789.eE") != std::string::npos) return false;
  // The whole text must be used up: "1-2" passes the character test but strtod stops after the 1.
  // "1e999" overflows, so it is compared as text.
  return end == t.c_str() + t.size() && errno != ERANGE;
}

int CompareTableTexts(const std::string& a, const std::string& b) {
  double x = 0, y = 0;
  // "10" sorts after "9" by value, but before "9a", where one side is no number and the texts are
  // compared.
  if (TableNumber(a, x) && TableNumber(b, y)) return x < y ? -1 : x > y ? 1 : 0;
  const int c = a.compare(b);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

}  // namespace taluma::controls
