// The custom-drawn controls' geometry and colours, checked without a window.
#include <gtest/gtest.h>

#include "controls/geometry/Geometry.h"

namespace taluma::controls {
namespace {

// Lines come row by row from the top, four to a row: left and right half of the first line, then
// both halves of the next line. So k / 4 is the row. The bar fills from the bottom: at 50, rows 4
// to 8 are lit, and at 0 the bottom row stays lit. Positions -5 and 300 act like 0 and 100.
TEST(Indicator, RowsAndLitThreshold) {
  EXPECT_EQ(IndicatorRows(30), 9);
  EXPECT_EQ(IndicatorRows(5), 0);  // height div 3 below 2: nothing
  struct Case {
    int position, firstLit;
  };
  for (const Case& c : {Case{100, 0}, Case{0, 8}, Case{50, 4}, Case{-5, 8}, Case{300, 0}}) {
    const auto lines = IndicatorLines(32, 30, c.position);
    ASSERT_EQ(lines.size(), 36u);  // 9 rows, 2 lines, 2 halves
    for (size_t k = 0; k < lines.size(); ++k)
      EXPECT_EQ(lines[k].lit, static_cast<int>(k / 4) >= c.firstLit) << c.position << " line " << k;
  }
  const auto lines = IndicatorLines(32, 30, 100);
  EXPECT_EQ(lines[0].y, 2);
  EXPECT_EQ(lines[2].y, 3);
  // Both halves run outward from the middle, 15 down to 4 and 17 up to 27, leaving column 16 free.
  EXPECT_EQ(lines[0].x0, 15);
  EXPECT_EQ(lines[0].x1, 4);
  EXPECT_EQ(lines[1].x0, 17);
  EXPECT_EQ(lines[1].x1, 27);
}

// The radius end moves on an ellipse round (64, 27) that reaches 63 to either side, hence x of 1
// and 127, and 26 upward, hence y of 1. A quarter of the range is a quarter turn.
TEST(Pie, RadiusRunsClockwiseFromNineOClock) {
  const PieGeometry at0 = PieLayout(128, 64, 0);
  EXPECT_EQ(at0.c, 26);
  EXPECT_EQ(at0.rim, 38);
  EXPECT_EQ(at0.centre, (Pt{64, 27}));
  EXPECT_EQ(at0.radiusEnd, (Pt{1, 27}));
  EXPECT_FALSE(at0.fillSector);
  EXPECT_EQ(PieLayout(128, 64, 25).radiusEnd, (Pt{64, 1}));    // 12 o'clock
  EXPECT_EQ(PieLayout(128, 64, 50).radiusEnd, (Pt{127, 27}));  // 3 o'clock
  const PieGeometry at25 = PieLayout(128, 64, 25);
  // At 25 the used sector is the upper left quarter, so the seed must lie left of and above the
  // centre. At 0 there is no sector to fill.
  EXPECT_LT(at25.sectorSeed.x, 64);
  EXPECT_LT(at25.sectorSeed.y, 27);
  EXPECT_FALSE(at25.usedFront);
  // Beyond 50 the radius passes 3 o'clock into the lower half, where the front of the rim is. At
  // 98 it is almost back at 9 o'clock, and the unused part no longer shows a front.
  EXPECT_TRUE(PieLayout(128, 64, 52).usedFront);
  EXPECT_FALSE(PieLayout(128, 64, 98).baseFront);
}

// Positions are percentages measured up from the bottom: 50 of 120 gives y 60, and 0 gives 120,
// one past the last pixel row. Odd grid sizes round down to even.
TEST(Scope, BaselineAndGrid) {
  EXPECT_EQ(ScopeY(120, 50), 60);
  EXPECT_EQ(ScopeY(120, 0), 120);
  EXPECT_EQ(ScopeY(120, 100), 0);
  EXPECT_EQ(EvenGridsize(15), 14);
  EXPECT_EQ(EvenGridsize(16), 16);
}

TEST(Gradient, BandColoursAndEdges) {
  EXPECT_EQ(GradientBandColour(0x0000FF, 0xFF0000, 0, 64), 0x0000FFu);
  // The last band must hit the end colour exactly, so the steps are counted over bands - 1. Band 1
  // of 3 is therefore halfway: 0xFF / 2 gives 0x7F, rounded down.
  EXPECT_EQ(GradientBandColour(0x0000FF, 0xFF0000, 63, 64), 0xFF0000u);
  EXPECT_EQ(GradientBandColour(0x000000, 0x0000FF, 1, 3), 0x00007Fu);
  EXPECT_EQ(GradientBandColour(0x123456, 0, 5, 1), 0x123456u);  // one band: the start colour

  // Left to right: the first column has the start colour, the rest beyond the bands the end colour.
  auto shapes = GradientShapes(160, 40, GradientDirection::LeftToRight, 0x0000FF, 0xFF0000, 64);
  // 64 bands plus one closing shape for the remainder. ASSERT stops the test here, before front()
  // and back() could be called on an empty list.
  ASSERT_EQ(shapes.size(), 65u);
  EXPECT_EQ(shapes.front().colour, 0x0000FFu);
  EXPECT_EQ(shapes.front().box.left, -1);
  EXPECT_EQ(shapes.back().colour, 0xFF0000u);
  EXPECT_GE(shapes.back().box.right, 160);

  // Swapped directions start from ColorTo.
  shapes = GradientShapes(100, 100, GradientDirection::BottomToTop, 0x0000FF, 0xFF0000, 4);
  EXPECT_EQ(shapes.front().colour, 0xFF0000u);
  EXPECT_EQ(shapes.back().colour, 0x0000FFu);

  // One band: the start colour, then the end colour beyond it.
  shapes = GradientShapes(100, 100, GradientDirection::TopToBottom, 0x0000FF, 0xFF0000, 1);
  ASSERT_EQ(shapes.size(), 2u);
  // The boxes share the edge at 49, so no row between them is left unpainted.
  EXPECT_EQ(shapes[0].box, (Box{0, -1, 100, 49}));
  EXPECT_EQ(shapes[1].box, (Box{0, 49, 100, 100}));

  shapes = GradientShapes(100, 60, GradientDirection::EllipticIn, 1, 2, 3);
  EXPECT_FALSE(shapes.front().ellipse);  // the whole area first
  EXPECT_TRUE(shapes.back().ellipse);
}

// A glyph alone is centred: (40 - 16) / 2 = 12 both ways. With a caption it is centred only
// across, (60 - 16) / 2 = 22, and sits near the top. Passing true as the last argument moves glyph
// and caption one pixel right and down together.
TEST(BitBtn, GlyphAndCaptionPlaces) {
  BitBtnLayout l = LayoutBitBtn(40, 40, 16, 16, true, 0, false);
  EXPECT_EQ(l.glyph, (Pt{12, 12}));
  l = LayoutBitBtn(60, 40, 16, 16, false, 20, false);
  EXPECT_EQ(l.glyph, (Pt{22, 2}));
  EXPECT_EQ(l.caption, (Pt{20, 20}));
  l = LayoutBitBtn(60, 40, 16, 16, false, 20, true);
  EXPECT_EQ(l.glyph, (Pt{23, 3}));
  EXPECT_EQ(l.caption, (Pt{21, 21}));
}

TEST(RadioGroup, FiveItemsInTwoColumns) {
  const auto p = ArrangeRadioButtons(5, 2, 200, 90, 13);
  ASSERT_EQ(p.size(), 5u);
  // 3 rows; column width (200 - 10) / 2; usable height 90 - 13 - 5 = 72, row height 24.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(p[static_cast<size_t>(i)], (Bounds{8, i * 24 + 14, 95, 24}));
  // The second column starts where the first ends, 8 + 95 = 103, and its rows count from the top
  // again.
  for (int i = 3; i < 5; ++i) EXPECT_EQ(p[static_cast<size_t>(i)], (Bounds{103, (i - 3) * 24 + 14, 95, 24}));
  EXPECT_TRUE(ArrangeRadioButtons(0, 2, 200, 90, 13).empty());
}

// Modes 1 to 4 are the corners, 5 to 8 the top, left, bottom and right edges, and 0 is the inside.
// Points such as (1, 1) lie on two edges, and there the corner wins. The left zone is 5 pixels
// wide: x = 4 hits it, x = 5 doesn't.
TEST(DesignHandle, HitZones) {
  const Box client{0, 0, 105, 45};
  struct Case {
    Pt p;
    int mode;
    HandleCursor cursor;
  };
  for (const Case& c : {Case{{1, 1}, 1, HandleCursor::SizeNWSE}, Case{{104, 44}, 4, HandleCursor::SizeNWSE},
                        Case{{104, 0}, 2, HandleCursor::SizeNESW}, Case{{0, 44}, 3, HandleCursor::SizeNESW},
                        Case{{50, 3}, 5, HandleCursor::SizeNS}, Case{{50, 42}, 7, HandleCursor::SizeNS},
                        Case{{4, 20}, 6, HandleCursor::SizeWE}, Case{{101, 20}, 8, HandleCursor::SizeWE},
                        Case{{5, 20}, 0, HandleCursor::Default}, Case{{50, 20}, 0, HandleCursor::Default}}) {
    const HitZone z = HandleHitZone(client, c.p);
    EXPECT_EQ(z.dragMode, c.mode) << c.p.x << "," << c.p.y;
    EXPECT_EQ(z.cursor, c.cursor) << c.p.x << "," << c.p.y;
  }
}

// Uses the mode numbers of HandleHitZone. Mode 0 moves the box; the others move the grabbed sides
// and keep the opposite ones still. In mode 1 the left goes from 48 to 55 and the width from 105
// to 98, so the right edge stays at 153.
TEST(DesignHandle, DragBounds) {
  const Bounds cur{48, 48, 105, 45};
  const Pt down{10, 10}, to{17, 13};  // 7 right, 3 down
  struct Case {
    int mode;
    Bounds expect;
  };
  for (const Case& c : {Case{0, {55, 51, 105, 45}}, Case{1, {55, 51, 98, 42}}, Case{2, {48, 51, 112, 42}},
                        Case{3, {55, 48, 98, 48}}, Case{4, {48, 48, 112, 48}}, Case{5, {48, 51, 105, 42}},
                        Case{6, {55, 48, 98, 45}}, Case{7, {48, 48, 105, 48}}, Case{8, {48, 48, 112, 45}}})
    EXPECT_EQ(HandleDragBounds(c.mode, down, to, cur), c.expect) << c.mode;
  // Dragging the bottom-right corner far up and left leaves the smallest size.
  EXPECT_EQ(HandleDragBounds(4, {104, 44}, {-300, -300}, cur), (Bounds{48, 48, 10, 10}));
  // The handle starts 2 pixels outside the control and is 5 larger each way. RubberBand below goes
  // back from the handle to the control's box, given as edges: 50 + 100 = 150 and 50 + 40 = 90.
  EXPECT_EQ(HandleBoundsFor({50, 50, 100, 40}), (Bounds{48, 48, 105, 45}));
  // The point is relative to the handle, the limits to the 300 by 200 parent: 48 - 48 = 0 is its
  // left edge and 48 + 152 = 200 its bottom.
  EXPECT_EQ(ClampHandlePoint({-100, 500}, cur, 300, 200), (Pt{-48, 152}));
  EXPECT_EQ(RubberBand(cur), (Box{50, 50, 150, 90}));
}

// 63 characters and the terminating null fill the 64-character tip field of the older
// NOTIFYICONDATA layout.
TEST(TaskIcon, TipCutTo63Characters) {
  EXPECT_EQ(TrayTip(std::string(100, 'x')), std::string(63, 'x'));
  EXPECT_EQ(TrayTip("short"), "short");
}

// Bytes are halved separately. Shifting the whole value would carry bits into the neighbouring
// byte: 0xFF00FF >> 1 is 0x7F807F.
TEST(Colours, DarkShadeHalvesEveryByte) {
  EXPECT_EQ(DarkShade(0xFF00FF), 0x7F007Fu);
  EXPECT_EQ(DarkShade(0x01FF0000), 0x007F0000u);
}

TEST(ColorGrid, CellsFollowTheOrderingAndHitsFindThem) {
  // 4 x 4 in 100 x 100: cells of 25; index 5 is the second row's second cell.
  EXPECT_EQ(GridCell(5, 100, 100, GridOrdering::g4x4), (Box{25, 25, 50, 50}));
  EXPECT_EQ(GridCell(15, 160, 10, GridOrdering::g16x1), (Box{150, 0, 160, 10}));
  // g2x8 means two columns and eight rows: index 9 is row 4, column 1.
  EXPECT_EQ(GridCell(9, 20, 80, GridOrdering::g2x8), (Box{10, 40, 20, 50}));
  // The reverse of GridCell: 30 / 25 = 1 for both row and column, and 1 * 4 + 1 = 5.
  EXPECT_EQ(GridHit({30, 30}, 100, 100, GridOrdering::g4x4), 5);
  EXPECT_EQ(GridHit({99, 0}, 100, 100, GridOrdering::g4x4), 3);
  // 102 wide: the cells take 100, the last two columns are on no cell.
  EXPECT_EQ(GridHit({101, 0}, 102, 100, GridOrdering::g4x4), -1);
  EXPECT_EQ(GridColour(0), 0x000000u);
  EXPECT_EQ(GridColour(9), 0x0000FFu);  // bright red, in the system's byte order
  EXPECT_EQ(GridColour(15), 0xFFFFFFu);
  // An index past the 16 colours yields black, the same value as index 0.
  EXPECT_EQ(GridColour(16), 0u);
}

// With 50 by 30 the side is 30 and the left edge (50 - 30) / 2 = 10. An odd remainder rounds down:
// 51 - 30 = 21 gives a top of 10, leaving 11 rows below.
TEST(Shape, SquareFiguresAreCentredOnTheShorterSide) {
  struct Case {
    ShapeKind kind;
    int w, h;
    Box box;
    int corner;
    bool ellipse;
  };
  for (const Case& c : {Case{ShapeKind::Rectangle, 50, 30, {0, 0, 50, 30}, 0, false},
                        Case{ShapeKind::Square, 50, 30, {10, 0, 40, 30}, 0, false},
                        Case{ShapeKind::RoundRect, 50, 30, {0, 0, 50, 30}, 7, false},
                        Case{ShapeKind::RoundSquare, 30, 51, {0, 10, 30, 40}, 7, false},
                        Case{ShapeKind::Ellipse, 50, 30, {0, 0, 50, 30}, 0, true},
                        Case{ShapeKind::Circle, 50, 30, {10, 0, 40, 30}, 0, true}}) {
    const ShapeFigure f = ShapeLayout(c.kind, c.w, c.h);
    EXPECT_EQ(f.box, c.box) << static_cast<int>(c.kind);
    EXPECT_EQ(f.corner, c.corner) << static_cast<int>(c.kind);
    EXPECT_EQ(f.ellipse, c.ellipse) << static_cast<int>(c.kind);
  }
}

// Both texts must be numbers to compare by value; spaces around them and exponents are accepted,
// so "1e1" is 10. Empty text is no number, or it would equal "0". Neither is "0x10": as text it
// sorts before "9", as 16 it would sort after. Results are exactly -1, 0 or 1.
TEST(Table, NumbersCompareByValueAnythingElseByCharacterCode) {
  struct Case {
    const char *a, *b;
    int result;
  };
  for (const Case& c : {Case{"9", "10", -1}, Case{"10", "9", 1}, Case{"2.5", "2.50", 0}, Case{"-3", "1e1", -1},
                        Case{" 7 ", "7", 0}, Case{"x", "10", 1}, Case{"10", "x", -1}, Case{"9", "x", -1},
                        Case{"B", "a", -1}, Case{"", "0", -1}, Case{"0x10", "9", -1}, Case{"inf", "9", 1},
                        Case{"abc", "abc", 0}}) {
    EXPECT_EQ(CompareTableTexts(c.a, c.b), c.result) << '"' << c.a << "\" vs \"" << c.b << '"';
  }
}

}  // namespace
}  // namespace taluma::controls
