// The control gallery: every element control class in one window with representative settings.
//   controls_gallery [--themed] [--layout FILE] [--seconds N]
// --layout writes one line per checked control: name, then the screen position of its client area's
// top-left corner and its client size. The window closes itself after N seconds (default 30).
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "AniSample.h"
#include "Fixtures.h"
#include "controls/Animation.h"
#include "controls/Bars.h"
#include "controls/BitBtn.h"
#include "controls/Bitmap.h"
#include "controls/Button.h"
#include "controls/Calendar.h"
#include "controls/ColorGrid.h"
#include "controls/DesignHandle.h"
#include "controls/Edit.h"
#include "controls/Gauges.h"
#include "controls/Group.h"
#include "controls/ImageLists.h"
#include "controls/ListView.h"
#include "controls/Lists.h"
#include "controls/RadioGroup.h"
#include "controls/Shape.h"
#include "controls/SpinEdit.h"
#include "controls/Tab.h"
#include "controls/TaskIcon.h"
#include "controls/Text.h"

using namespace taluma::controls;
using taluma::controls::test::Form;

namespace {

// Members are destroyed in reverse order of declaration, so the order here matters: form comes
// first and outlives the controls created on it, and images comes before bitList and bitCombo,
// which are given its raw handle. A new control belongs after form and after whatever it borrows.
struct Gallery {
  Form form;
  TTLMBitBtn glyphOnly, withCaption, disabled;
  TTLMButton ok, cancel;
  TTLMCheck check;
  TTLMGroup group;
  TTLMLine line;
  TTLMEdit edit, memo;
  TTLMBitmap bitmap;
  TIndicator indicatorFull, indicatorEmpty;
  TSimplePie pie25, pie75;
  TScope scope;
  TGradientPanel gradient, elliptic;
  TExtProgressBar progress;
  TTLMTrackbar trackbar;
  TTLMRadioGroup radio;
  TTLMStatus status;
  TTLMHandle handle;
  TTLMEdit handled;
  TTLMTaskIcon tray;
  TTLMSpinEdit spin;
  TTLMCalendar calendar;
  TTLMColorGrd colorGrid;
  TTLMListView table;
  TTLMTab tab;
  TTLMCheck onTab;
  TTLMShape circle, roundRect;
  TTLMText text;
  TTLMList list;
  TTLMCombo combo;
  win::UniqueImageList images;
  TTLMBitList bitList;
  TTLMBitCombo bitCombo;
  TTimeBox clock;
  TAniIcon ani;
};

// Turns the origin of a control's client area into screen coordinates and writes it with the
// client size. GetClientRect returns left and top as 0, so right and bottom are the width and
// height. An existing file is overwritten; if the file can't be opened, the function returns
// silently and the program goes on without a layout.
void WriteLayout(const char* path, const std::vector<std::pair<std::string, HWND>>& controls) {
  FILE* f = std::fopen(path, "w");
  if (!f) return;
  for (const auto& [name, hwnd] : controls) {
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    RECT r{};
    GetClientRect(hwnd, &r);
    std::fprintf(f, "%s %ld %ld %ld %ld\n", name.c_str(), origin.x, origin.y, r.right, r.bottom);
  }
  std::fclose(f);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  bool themed = false;
  const char* layout = nullptr;
  int seconds = 30;
  for (int i = 1; i < __argc; ++i) {
    // An option that needs a value is ignored when it is the last argument, because i + 1 < __argc
    // fails. Otherwise ++i consumes the next argument whatever it is, so --layout --themed names
    // the file "--themed" and leaves themes off. atoi gives 0 for text that is no number, and the
    // display loop then ends at once.
    if (!std::strcmp(__argv[i], "--themed")) themed = true;
    else if (!std::strcmp(__argv[i], "--layout") && i + 1 < __argc) layout = __argv[++i];
    else if (!std::strcmp(__argv[i], "--seconds") && i + 1 < __argc) seconds = std::atoi(__argv[++i]);
  }
  // The common control classes have to be registered before the Create calls below can make
  // windows of them.
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&icc);
  SetThemesActive(themed && VisualStylesAvailable());

  auto g = std::make_unique<Gallery>();
  if (!g->form.Create("Control gallery", 960, 600, 10, 20)) return 1;
  HWND f = g->form.Handle();
  win::UniqueBitmap glyph = taluma::controls::test::MakeGlyph();

  // Row 1: buttons.
  g->glyphOnly.Create(f, {10, 10, 40, 40});
  g->glyphOnly.SetGlyph(glyph.Get());
  g->withCaption.Create(f, {60, 10, 60, 40});
  g->withCaption.SetGlyph(glyph.Get());
  g->withCaption.SetCaption("Go");
  g->disabled.Create(f, {130, 10, 60, 40});
  g->disabled.SetGlyph(glyph.Get());
  g->disabled.SetCaption("Off");
  g->disabled.SetEnabled(false);
  g->ok.SetDefault(true);
  g->ok.Create(f, "OK", {200, 10, 75, 25});
  g->cancel.SetCancel(true);
  g->cancel.Create(f, "Cancel", {285, 10, 75, 25});
  g->check.Create(f, "Check box", {370, 10, 100, 20});
  g->check.SetChecked(true);
  g->edit.Create(f, "Edit", {480, 10, 150, 22});

  // Row 2: group, radio group, memo, bitmap, line.
  g->group.Create(f, "Group", {10, 60, 150, 90});
  g->radio.Create(f, "Radio", {170, 60, 200, 90});
  g->radio.SetColumns(2);
  g->radio.SetItems({"One", "Two", "Three", "Four", "Five"});
  // Five items in two columns make three rows, filled column by column, as the ArrangeRadioButtons
  // test works out for the same 200 by 90 area. Index 3, counted from zero, is "Four", the top of
  // the second column.
  g->radio.SetItemIndex(3);
  g->memo.SetWantReturns(true);
  g->memo.SetScrollBars(true);
  g->memo.Create(f, "Multi-line\r\nedit", {380, 60, 150, 60});
  g->bitmap.Create(f, {540, 60, 32, 32});
  // This control is handed a new owning bitmap object, while the buttons above got the raw handle
  // of the shared glyph.
  g->bitmap.SetPicture(taluma::controls::test::MakeGlyph());
  g->bitmap.SetStretch(true);
  g->line.Create(f, {10, 160, 620, 2});

  // Row 3: gauges.
  g->indicatorFull.Create(f, {10, 175, 32, 30});
  g->indicatorFull.SetPosition(100);
  g->indicatorEmpty.Create(f, {50, 175, 32, 30});
  g->indicatorEmpty.SetPosition(0);
  g->pie25.Create(f, {90, 175, 128, 64});
  g->pie25.SetPosition(25);
  g->pie75.Create(f, {225, 175, 128, 64});
  g->pie75.SetPosition(75);
  g->scope.Create(f, {360, 175, 208, 120});
  g->scope.SetPosition(70);
  g->scope.SetInterval(5);
  // Feeds the scope by hand instead of waiting for time to pass: set a position, then Tick. The
  // positions climb from 50 to 86 in steps of 4 and drop back to 50 after ten passes, so 40 passes
  // make four sawteeth.
  for (int i = 0; i < 40; ++i) {
    g->scope.SetPosition(50 + (i % 10) * 4);
    g->scope.Tick();
  }
  g->gradient.Create(f, {10, 250, 160, 40});
  // Size, colours and band count match the LeftToRight case in geometry_test.cpp, where red
  // appears as 0x0000FF because a COLORREF keeps red in its low byte.
  g->gradient.Set(RGB(255, 0, 0), RGB(0, 0, 255), 64, GradientDirection::LeftToRight);
  g->elliptic.Create(f, {180, 250, 170, 60});
  g->elliptic.Set(RGB(255, 255, 0), RGB(0, 128, 0), 16, GradientDirection::EllipticIn);

  // Row 4: progress, track bar, design handle round an edit, status bar.
  g->progress.Create(f, {10, 310, 160, 18}, false, true);
  g->progress.SetPosition(60);
  g->trackbar.Create(f, {180, 320, 150, 30});
  g->trackbar.SetPosition(30);
  g->handled.Create(f, "Being designed", {400, 320, 120, 24});
  g->handle.Create(f);
  g->handle.AttachTo(g->handled.Handle());
  g->status.Create(f, true);
  g->status.SetPanels({200, 400, -1});
  g->status.SetPanelText(0, "Status panel one");
  g->status.SetPanelText(1, "Panel two");
  g->tray.Create(f);
  g->tray.SetToolTip("Control gallery");
  g->tray.SetIcon(LoadIconA(nullptr, IDI_APPLICATION));
  // Activated last, when the tip and the icon are already set.
  g->tray.SetActive(true);
  SetControlHint(g->ok.Handle(), "The default button");

  // ILC_MASK gives the list the mask that AddMasked fills: glyph pixels of colour RGB(0, 128, 128)
  // become transparent. The order of the two adds fixes the image indexes used below; with a glyph
  // 16 pixels wide it is image 0 and the warning icon is image 1.
  g->images.Reset(ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 0));
  ImageList_AddMasked(g->images.Get(), glyph.Get(), RGB(0, 128, 128));
  ImageList_AddIcon(g->images.Get(), LoadIconA(nullptr, IDI_WARNING));
  g->bitList.Create(f, {575, 175, 60, 120});
  g->bitList.SetImageList(g->images.Get());
  // i % 2 alternates the two images down the list.
  for (int i = 0; i < 8; ++i) g->bitList.AddItem("It " + std::to_string(i), i % 2);
  g->bitCombo.Create(f, {530, 320, 100, 150});
  g->bitCombo.SetImageList(g->images.Get());
  g->bitCombo.AddItem("Combo", 1);
  g->bitCombo.AddItem("Other", 0);
  // Item and image indexes are separate: item 0 is "Combo", which was added with image 1.
  g->bitCombo.SetItemIndex(0);

  g->clock.Create(f, {10, 350, 100, 0});
  g->ani.Create(f, {130, 340, 40, 40});
  g->ani.LoadFromBytes(taluma::controls::test::AniSample(3));
  g->ani.SetAnimated(true);

  // Right column: calendar, colour grid, shapes, table.
  g->calendar.Create(f, {650, 10, 240, 180});
  g->calendar.SetDate(2026, 3, 14);
  // The size of a month depends on font and theme, so the control is asked for it after creation
  // and then resized to fit. The rest of the column hangs on the result: if month.cy were 160,
  // below would be 10 + 160 + 8 = 178 and the table would start at 288.
  const SIZE month = g->calendar.MinimumSize();
  g->calendar.SetBounds({650, 10, month.cx, month.cy});
  const int below = 10 + month.cy + 8;
  g->colorGrid.Create(f, {650, below, 100, 100});
  // In the palette checked by the GridColour test, 9 is bright red and 15 is white.
  g->colorGrid.SetForegroundIndex(9);
  g->colorGrid.SetBackgroundIndex(15);
  g->circle.Create(f, {760, below, 60, 50});
  g->circle.SetShape(ShapeKind::Circle);
  g->circle.SetFillColor(RGB(255, 255, 0));
  g->circle.SetOutlineColor(RGB(0, 0, 255));
  g->roundRect.Create(f, {825, below, 65, 50});
  g->roundRect.SetShape(ShapeKind::RoundRect);
  g->roundRect.SetFillColor(RGB(0, 160, 255));
  g->table.Create(f, {650, below + 110, 240, 110});
  g->table.AddColumn("Name", 80);
  g->table.AddColumn("Size", 60, ColumnAlign::Right);
  g->table.AddColumn("Kind");
  g->table.AddRow({"alpha", "10", "text"});
  g->table.AddRow({"beta", "9", "image"});
  g->table.AddRow({"gamma", "x", "other"});
  g->table.SetColumnClick(true);
  // The Size texts mix numbers with a word. CompareTableTexts ranks them 9, 10, x, where a plain
  // text comparison would put 10 before 9.
  g->table.SortByColumn(1, false);
  g->table.SetItemIndex(0);

  // Bottom row: spin edit, combo, list, transparent text, tab strip holding a check box.
  g->spin.Create(f, {10, 430, 100, 24});
  g->spin.SetMinValue(1);
  g->spin.SetMaxValue(5);
  // 9 lies above the maximum of 5 set just before, so the box shows how the control treats a value
  // out of range.
  g->spin.SetValue(9);
  g->combo.Create(f, {120, 430, 120, 24}, true);
  g->combo.SetItems({"First", "Second"});
  g->combo.SetItemIndex(1);
  g->list.Create(f, {250, 430, 120, 90});
  g->list.SetItems({"Line\tone", "Line\ttwo", "Line\tthree"});
  g->list.SetItemIndex(1);
  g->text.Create(f, "Transparent text", {10, 470, 0, 0});
  g->tab.Create(f, {"One", "Two", "Three"}, {380, 430, 260, 100});
  g->tab.SetTabIndex(1);
  // Read once the tabs exist, since the strip takes part of the control's area. The check box is a
  // child of the tab control, so its position counts from the tab's client area and not from the
  // form's.
  const RECT page = g->tab.DisplayRect();
  g->onTab.Create(g->tab.Handle(), "On the tab", {page.left + 10, page.top + 10, 120, 20});

  ShowWindow(f, SW_SHOW);
  UpdateWindow(f);
  // The handle took the capture when attached; the gallery is only looked at.
  ReleaseCapture();
  taluma::controls::test::Pump(200);
  // Runs after the window is shown and Pump has returned, so positions are taken from the
  // displayed window. The names are fixed strings independent of the member names, and "spinedit"
  // measures the inner edit window, not the whole spin control.
  if (layout)
    WriteLayout(layout, {{"glyphonly", g->glyphOnly.Handle()}, {"caption", g->withCaption.Handle()},
                         {"indicator100", g->indicatorFull.Handle()}, {"indicator0", g->indicatorEmpty.Handle()},
                         {"pie25", g->pie25.Handle()}, {"pie75", g->pie75.Handle()},
                         {"gradient", g->gradient.Handle()}, {"radio", g->radio.Handle()},
                         {"colorgrid", g->colorGrid.Handle()}, {"circle", g->circle.Handle()},
                         {"trackbar", g->trackbar.Handle()}, {"spinedit", g->spin.EditHandle()},
                         {"text", g->text.Handle()}});
  // The time starts after the layout is written. The loop also ends early when the window is
  // closed, which IsWindow detects.
  const DWORD end = GetTickCount() + static_cast<DWORD>(seconds) * 1000;
  while (IsWindow(f) && GetTickCount() < end) taluma::controls::test::Pump(50);
  // Reached by both ways out of the loop. A notification icon that isn't removed can linger in the
  // tray after its program ends.
  g->tray.SetActive(false);
  return 0;
}
