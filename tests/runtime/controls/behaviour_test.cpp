// The controls' behaviour driven by posted and sent input: default and cancel keys, the design
// handle's drags and arrow keys, the radio group's columns, the tray icon's tip and clicks, the spin
// edit's steps and limits, the table's column sorting, the tab strip, the colour grid, hints.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "controls/BitBtn.h"
#include "controls/Button.h"
#include "controls/Calendar.h"
#include "controls/ColorGrid.h"
#include "controls/DesignHandle.h"
#include "controls/Edit.h"
#include "controls/Hints.h"
#include "controls/ImageLists.h"
#include "controls/ListView.h"
#include "controls/Lists.h"
#include "controls/RadioGroup.h"
#include "controls/SpinEdit.h"
#include "controls/Tab.h"
#include "controls/TaskIcon.h"

namespace taluma::controls {
namespace {

using test::Form;
using test::Pump;

win::Place PlaceOf(HWND h) {
  RECT r{};
  GetWindowRect(h, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(h), reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}
bool Same(const win::Place& a, const win::Place& b) {
  return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}
#define EXPECT_PLACE(h, l, t, w, hh) \
  EXPECT_TRUE(Same(PlaceOf(h), {l, t, w, hh})) << PlaceOf(h).left << "," << PlaceOf(h).top << " " \
                                               << PlaceOf(h).width << "x" << PlaceOf(h).height

class Keys : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(form.Create("keys", 300, 120));
    ShowWindow(form.Handle(), SW_SHOW);
    edit.Create(form.Handle(), "", {10, 10, 100, 22});
    ok.SetDefault(true);
    ok.Create(form.Handle(), "OK", {10, 50, 75, 25});
    cancel.SetCancel(true);
    cancel.Create(form.Handle(), "Cancel", {100, 50, 75, 25});
    bit.Create(form.Handle(), {200, 50, 40, 40});
    ok.OnClick = [this] { clicks += "ok "; };
    cancel.OnClick = [this] { clicks += "cancel "; };
    bit.OnClick = [this] { clicks += "bit "; };
    SetForegroundWindow(form.Handle());
    SetFocus(edit.Handle());
    Pump();
  }
  void Press(HWND to, WPARAM key) {
    PostMessageA(to, WM_KEYDOWN, key, 1);
    PostMessageA(to, WM_KEYUP, key, 0xC0000001);
    Pump();
  }
  Form form;
  TTLMEdit edit;
  TTLMButton ok, cancel;
  TTLMBitBtn bit;
  std::string clicks;
};

TEST_F(Keys, EnterPressesTheDefaultAndEscapeTheCancelButton) {
  ASSERT_EQ(GetFocus(), edit.Handle());
  EXPECT_TRUE(ok.IsDefaultNow());
  Press(edit.Handle(), VK_RETURN);
  Press(edit.Handle(), VK_ESCAPE);
  EXPECT_EQ(clicks, "ok cancel ");
}

TEST_F(Keys, AFocusedButtonTakesEnterFromTheDefaultOne) {
  SetFocus(cancel.Handle());
  Pump();
  EXPECT_FALSE(ok.IsDefaultNow());
  EXPECT_TRUE(cancel.IsDefaultNow());
  // The focused button also shows the default frame, the default one loses it.
  EXPECT_EQ(GetWindowLongPtrA(cancel.Handle(), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  EXPECT_EQ(GetWindowLongPtrA(ok.Handle(), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
  Press(cancel.Handle(), VK_RETURN);
  EXPECT_EQ(clicks, "cancel ");
  // Back in the edit, Enter is the default button's again.
  SetFocus(edit.Handle());
  Pump();
  Press(edit.Handle(), VK_RETURN);
  EXPECT_EQ(clicks, "cancel ok ");
}

TEST_F(Keys, ADefaultBitButtonTakesEnterWhenNoButtonIsFocused) {
  ok.SetDefault(false);
  bit.SetDefault(true);
  Pump();
  Press(edit.Handle(), VK_RETURN);
  EXPECT_EQ(clicks, "bit ");
  // Disabled, it ignores Enter.
  bit.SetEnabled(false);
  Press(edit.Handle(), VK_RETURN);
  EXPECT_EQ(clicks, "bit ");
}

class Handle : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(form.Create("design", 300, 200));
    ShowWindow(form.Handle(), SW_SHOW);
    element.Create(form.Handle(), "element", {50, 50, 100, 40});
    ASSERT_TRUE(handle.Create(form.Handle()));
    handle.OnMouseUp = [this](int, int, int) { ++mouseUps; };
    handle.AttachTo(element.Handle());
    Pump();
  }
  void Drag(int fromX, int fromY, int toX, int toY) {
    // Resting first picks the zone; the press starts the drag, the release applies it.
    SendMessageA(handle.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(fromX, fromY));
    SendMessageA(handle.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(fromX, fromY));
    SendMessageA(handle.Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(toX, toY));
    SendMessageA(handle.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(toX & 0xFFFF, toY & 0xFFFF));
    Pump();
  }
  Form form;
  TTLMEdit element;
  TTLMHandle handle;
  int mouseUps = 0;
};

TEST_F(Handle, AttachesAroundTheElement) {
  EXPECT_PLACE(handle.Handle(), 48, 48, 105, 45);
  EXPECT_TRUE(IsWindowVisible(handle.Handle()));
  EXPECT_EQ(handle.Child(), element.Handle());
}

TEST_F(Handle, ArrowKeysMoveByOnePixel) {
  for (int i = 0; i < 4; ++i) PostMessageA(handle.Handle(), WM_KEYDOWN, VK_RIGHT, 1);
  PostMessageA(handle.Handle(), WM_KEYDOWN, VK_UP, 1);
  Pump();
  EXPECT_PLACE(element.Handle(), 54, 49, 100, 40);
  EXPECT_PLACE(handle.Handle(), 52, 47, 105, 45);
}

TEST_F(Handle, CornerAndMoveDrags) {
  // One pixel outside the child's top-left corner: a top-left resize.
  Drag(1, 1, -9, -4);
  EXPECT_EQ(handle.DragMode(), 1);
  EXPECT_PLACE(element.Handle(), 40, 45, 110, 45);
  EXPECT_EQ(mouseUps, 1);
  // Bottom-right corner (the last column and row of the handle lie beyond the child grown by 2
  // and pass the press on), 7 right and 3 down.
  const win::Place h = PlaceOf(handle.Handle());
  Drag(h.width - 2, h.height - 2, h.width + 5, h.height + 1);
  EXPECT_EQ(handle.DragMode(), 4);
  EXPECT_PLACE(element.Handle(), 40, 45, 117, 48);
  // From the middle: a move.
  Drag(50, 20, 60, 30);
  EXPECT_EQ(handle.DragMode(), 0);
  EXPECT_PLACE(element.Handle(), 50, 55, 117, 48);
  EXPECT_EQ(mouseUps, 3);
}

TEST_F(Handle, ShrinkingPastTheCornerLeavesFiveByFive) {
  Drag(103, 43, -60, -60);
  EXPECT_PLACE(element.Handle(), 50, 50, 5, 5);
}

TEST_F(Handle, AMoveReleasedOutsideTheFormStopsAtItsEdge) {
  Drag(50, 20, 50 + 1000, 20 + 1000);
  RECT c{};
  GetClientRect(form.Handle(), &c);
  // The release point is clamped so that the handle's corner stays inside: left = 48 + (300 - 48) - 50.
  EXPECT_PLACE(handle.Handle(), c.right - 50, c.bottom - 20, 105, 45);
}

TEST_F(Handle, APressOutsideTheChildGoesToTheControlUnderneath) {
  TTLMButton under;
  ASSERT_TRUE(under.Create(form.Handle(), "under", {200, 100, 60, 30}));
  Pump();
  // Attached to an element close to the button, so the handle overlaps it.
  TTLMEdit nearby;
  nearby.Create(form.Handle(), "near", {150, 80, 49, 19});
  handle.AttachTo(nearby.Handle());
  const win::Place h = PlaceOf(handle.Handle());
  ASSERT_EQ(h.left + h.width, 202);
  // The press is handed on as a message to the button underneath, whose own window procedure sees it.
  SendMessageA(handle.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(h.width - 1, h.height - 1));
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, under.Handle(), WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE));
  // The handle's last pixel, 3 beyond the child, is (201, 101) in the form: (1, 1) in the button.
  EXPECT_EQ(msg.lParam, MAKELPARAM(1, 1));
  EXPECT_FALSE(handle.Dragging());
}

TEST(RadioGroup, FiveItemsInTwoColumns) {
  Form form;
  ASSERT_TRUE(form.Create("radio", 300, 200));
  ShowWindow(form.Handle(), SW_SHOW);
  TTLMRadioGroup radio;
  ASSERT_TRUE(radio.Create(form.Handle(), "Radio", {10, 10, 200, 120}));
  radio.SetColumns(2);
  radio.SetItems({"One", "Two", "Three", "Four", "Five"});
  int clicks = 0;
  radio.OnClick = [&] { ++clicks; };
  Pump();
  ASSERT_EQ(radio.ButtonCount(), 5);
  const win::Place b0 = PlaceOf(radio.Button(0)), b1 = PlaceOf(radio.Button(1)), b2 = PlaceOf(radio.Button(2));
  const win::Place b3 = PlaceOf(radio.Button(3)), b4 = PlaceOf(radio.Button(4));
  EXPECT_EQ(b0.left, 8);
  EXPECT_EQ(b1.left, 8);
  EXPECT_EQ(b2.left, 8);
  EXPECT_EQ(b3.left, 8 + 95);
  EXPECT_EQ(b4.left, 8 + 95);
  EXPECT_EQ(b3.top, b0.top);
  EXPECT_EQ(b4.top, b1.top);
  EXPECT_LT(b0.top, b1.top);
  EXPECT_LT(b1.top, b2.top);
  // Setting the index checks without reporting a click; a user click reports one.
  radio.SetItemIndex(1);
  EXPECT_EQ(SendMessageA(radio.Button(1), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(clicks, 0);
  SendMessageA(radio.Button(4), BM_CLICK, 0, 0);
  Pump();
  EXPECT_EQ(radio.ItemIndex(), 4);
  EXPECT_EQ(SendMessageA(radio.Button(1), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(clicks, 1);
  // Fewer items clamp the index.
  radio.SetItems({"a", "b"});
  EXPECT_EQ(radio.ItemIndex(), 1);
  EXPECT_EQ(radio.ButtonCount(), 2);
}

TEST(TaskIcon, TipIsCutAndOnlyLeftAndRightClicksReport) {
  Form form;
  ASSERT_TRUE(form.Create("tray", 100, 100));
  TTLMTaskIcon icon;
  ASSERT_TRUE(icon.Create(form.Handle()));
  icon.SetIcon(LoadIconA(nullptr, IDI_APPLICATION));
  icon.SetToolTip(std::string(60, 'a') + std::string(40, 'b'));
  icon.SetActive(true);
  EXPECT_EQ(std::string(icon.LastRecord().szTip), std::string(60, 'a') + "bbb");
  EXPECT_EQ(icon.LastRecord().uID, icon.IconId());
  EXPECT_EQ(icon.LastRecord().uCallbackMessage, 0x400u);
  std::string seen;
  icon.OnTrayClick = [&](int button, int, int) { seen += button == 0 ? "left " : "right "; };
  for (LPARAM what : {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP, WM_LBUTTONDOWN})
    SendMessageA(icon.Handle(), 0x400, icon.IconId(), what);
  SendMessageA(icon.Handle(), 0x400, icon.IconId() + 1, WM_LBUTTONUP);  // another icon's
  EXPECT_EQ(seen, "left right ");
  icon.SetActive(false);
  EXPECT_FALSE(icon.Active());
}

TEST(BitList, ChangingOneImageRepaintsOnlyThatItem) {
  Form form;
  ASSERT_TRUE(form.Create("bitlist", 200, 300));
  ShowWindow(form.Handle(), SW_SHOW);
  win::UniqueImageList images(ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 3, 0));
  for (int i = 0; i < 3; ++i) ImageList_AddMasked(images.Get(), test::MakeGlyph().Get(), RGB(0, 128, 128));
  TTLMBitList list;
  ASSERT_TRUE(list.Create(form.Handle(), {10, 10, 150, 250}));
  list.SetImageList(images.Get());
  for (int i = 0; i < 30; ++i) list.AddItem("item " + std::to_string(i), i % 3);
  // Added by the system's own message, without an image: image 0.
  SendMessageA(list.Handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("plain"));
  EXPECT_EQ(list.GetItemImage(30), 0);
  EXPECT_EQ(list.GetItemImage(4), 1);
  UpdateWindow(form.Handle());
  Pump();
  std::vector<int> painted;
  list.OnItemPainted = [&](int i) { painted.push_back(i); };
  list.SetItemImage(5, 0);
  Pump();
  EXPECT_EQ(painted, std::vector<int>{5});
  // The same image again: nothing to repaint.
  painted.clear();
  list.SetItemImage(5, 0);
  Pump();
  EXPECT_TRUE(painted.empty());
  // Without quick painting the whole list is repainted.
  list.SetQuickPaint(false);
  list.SetItemImage(6, 2);
  Pump();
  EXPECT_GT(painted.size(), 5u);
  // Replacing an item keeps its place and takes the new image.
  list.PutItem(2, "two", 1);
  EXPECT_EQ(list.GetItemImage(2), 1);
  EXPECT_EQ(list.Count(), 31);
}

// A real click: press and release posted to the window, as the system would deliver them.
void Click(HWND h, int x, int y, bool right = false) {
  PostMessageA(h, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON, MAKELPARAM(x, y));
  PostMessageA(h, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  Pump();
}

class Spin : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(form.Create("spin", 200, 100));
    ShowWindow(form.Handle(), SW_SHOW);
    ASSERT_TRUE(spin.Create(form.Handle(), {10, 10, 100, 24}));
    spin.OnClick = [this] { ++changes; };
    Pump();
  }
  void Up() { Click(spin.UpDownHandle(), 3, 3); }
  void Down() {
    RECT r{};
    GetClientRect(spin.UpDownHandle(), &r);
    Click(spin.UpDownHandle(), 3, r.bottom - 3);
  }
  Form form;
  TTLMSpinEdit spin;
  int changes = 0;
};

TEST_F(Spin, ButtonsStepWithinTheLimitsAndReportOnlyChanges) {
  spin.SetMinValue(1);
  spin.SetMaxValue(3);
  spin.SetValue(9);  // clamped, and no report for a value the program sets
  EXPECT_EQ(spin.Value(), 3);
  EXPECT_EQ(changes, 0);
  Down();
  Down();
  EXPECT_EQ(spin.Value(), 1);
  Down();  // at the minimum: nothing changes, nothing reported
  EXPECT_EQ(spin.Value(), 1);
  EXPECT_EQ(changes, 2);
  Up();
  EXPECT_EQ(spin.Value(), 2);
  EXPECT_EQ(changes, 3);
}

TEST_F(Spin, EqualLimitsMeanNoLimitAndTypingCounts) {
  spin.SetValue(-7);
  EXPECT_EQ(spin.Value(), -7);
  Up();
  EXPECT_EQ(spin.Value(), -6);
  // The arrow keys in the field step too.
  SetFocus(spin.EditHandle());
  PostMessageA(spin.EditHandle(), WM_KEYDOWN, VK_UP, 1);
  PostMessageA(spin.EditHandle(), WM_KEYUP, VK_UP, 0xC0000001);
  Pump();
  EXPECT_EQ(spin.Value(), -5);
  SetWindowTextA(spin.EditHandle(), "42");
  EXPECT_EQ(spin.Value(), 42);
  EXPECT_EQ(changes, 3);
  // No number in the field: the minimum.
  SetWindowTextA(spin.EditHandle(), "abc");
  EXPECT_EQ(spin.Value(), 0);
  // NOEDIT: typed characters do not reach the field, the buttons still step.
  spin.SetValue(5);
  spin.SetEditable(false);
  PostMessageA(spin.EditHandle(), WM_CHAR, '7', 1);
  Up();
  EXPECT_EQ(spin.Value(), 6);
}

TEST(Table, HeaderClicksSortAscendingThenDescendingByValueOrText) {
  Form form;
  ASSERT_TRUE(form.Create("table", 320, 200));
  ShowWindow(form.Handle(), SW_SHOW);
  TTLMListView table;
  ASSERT_TRUE(table.Create(form.Handle(), {10, 10, 300, 150}));
  table.AddColumn("Name", 100);
  table.AddColumn("Size", 80, ColumnAlign::Right);
  EXPECT_EQ(table.ColumnCount(), 2);
  table.AddRow({"alpha", "10"});
  table.AddRow({"beta", "9"});
  table.AddRow({"gamma", "x"});
  table.AddRow({"delta"});  // no size: an empty text
  std::vector<int> clicked;
  table.OnColumnClick = [&](int c) { clicked.push_back(c); };
  auto names = [&] {
    std::string out;
    for (int i = 0; i < table.Count(); ++i) out += table.Cell(i, 0) + " ";
    return out;
  };
  HWND header = reinterpret_cast<HWND>(SendMessageA(table.Handle(), LVM_GETHEADER, 0, 0));
  RECT size{};
  SendMessageA(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&size));
  const int x = (size.left + size.right) / 2, y = (size.top + size.bottom) / 2;
  // Without COLUMNSORT a header click sorts nothing.
  Click(header, x, y);
  EXPECT_EQ(names(), "alpha beta gamma delta ");
  EXPECT_EQ(table.SortColumn(), TTLMListView::kNoSortColumn);

  table.SetColumnClick(true);
  table.SetItemIndex(1);  // beta: the selection travels with its row
  Click(header, x, y);
  // "" and "x" are no numbers: they compare as text with everything ("" < "10" < "9" as text,
  // "9" < "10" by value, digits < "x").
  EXPECT_EQ(names(), "delta beta alpha gamma ");
  EXPECT_EQ(table.SortColumn(), 1);
  EXPECT_FALSE(TableSortDescending());
  EXPECT_EQ(table.ItemIndex(), 1);
  EXPECT_EQ(table.Cell(table.ItemIndex(), 0), "beta");
  Click(header, x, y);
  EXPECT_EQ(names(), "gamma alpha beta delta ");
  EXPECT_TRUE(TableSortDescending());
  // Another column starts ascending again.
  SendMessageA(header, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&size));
  Click(header, (size.left + size.right) / 2, y);
  EXPECT_EQ(names(), "alpha beta delta gamma ");
  EXPECT_FALSE(TableSortDescending());
  EXPECT_EQ(clicked, (std::vector<int>{1, 1, 0}));  // without COLUMNSORT the headers are no buttons
  EXPECT_EQ(table.Row(2), (std::vector<std::string>{"delta", ""}));
}

TEST(Tab, ChoosingATabReportsItsCaption) {
  Form form;
  ASSERT_TRUE(form.Create("tab", 300, 200));
  ShowWindow(form.Handle(), SW_SHOW);
  TTLMTab tab;
  ASSERT_TRUE(tab.Create(form.Handle(), {"One", "Two", "Three"}, {10, 10, 260, 150}));
  std::string seen;
  tab.OnTabSelected = [&](const std::string& caption) { seen += caption + " "; };
  EXPECT_EQ(tab.TabIndex(), 0);
  RECT r{};
  SendMessageA(tab.Handle(), TCM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
  Click(tab.Handle(), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  EXPECT_EQ(tab.TabIndex(), 2);
  EXPECT_EQ(seen, "Three ");
  // Set by the program: no report.
  tab.SetTabIndex(1);
  Pump();
  EXPECT_EQ(seen, "Three ");
  EXPECT_GT(tab.DisplayRect().top, r.bottom - 1);
}

TEST(ColorGrid, LeftPicksForegroundRightPicksBackground) {
  Form form;
  ASSERT_TRUE(form.Create("grid", 200, 200));
  ShowWindow(form.Handle(), SW_SHOW);
  TTLMColorGrd grid;
  ASSERT_TRUE(grid.Create(form.Handle(), {10, 10, 100, 100}));
  int changes = 0, clicks = 0;
  grid.OnChange = [&] { ++changes; };
  grid.OnClick = [&] { ++clicks; };
  Click(grid.Handle(), 60, 35);  // row 1, column 2: cell 6
  EXPECT_EQ(grid.ForegroundIndex(), 6);
  EXPECT_EQ(grid.ForegroundColor(), RGB(0, 128, 128));
  Click(grid.Handle(), 90, 90, true);  // cell 15
  EXPECT_EQ(grid.BackgroundIndex(), 15);
  Click(grid.Handle(), 60, 35);  // the same cell again: no change
  EXPECT_EQ(changes, 1);  // background was 15 already
  EXPECT_EQ(clicks, 2);
  EXPECT_FALSE(grid.SetForegroundIndex(16));
  EXPECT_EQ(grid.ForegroundIndex(), 6);
}

TEST(Lists, ListAndComboKeepTheirItemsWhenTheirStyleChanges) {
  Form form;
  ASSERT_TRUE(form.Create("lists", 300, 200));
  ShowWindow(form.Handle(), SW_SHOW);
  TTLMList list;
  ASSERT_TRUE(list.Create(form.Handle(), {10, 10, 120, 100}));
  list.SetItems({"pear", "apple", "fig"});
  list.SetItemIndex(2);
  int clicks = 0;
  list.OnClick = [&] { ++clicks; };
  list.SetSorted(true);
  EXPECT_EQ(list.Items(), (std::vector<std::string>{"apple", "fig", "pear"}));
  list.SetMultiSelect(true);
  list.SetItemIndex(1);
  EXPECT_TRUE(list.Selected(1));
  EXPECT_EQ(list.ItemIndex(), 1);
  // A user's click selects and reports.
  const int itemHeight = static_cast<int>(SendMessageA(list.Handle(), LB_GETITEMHEIGHT, 0, 0));
  Click(list.Handle(), 10, itemHeight * 2 + itemHeight / 2);
  EXPECT_EQ(list.ItemIndex(), 2);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(list.Item(7), "");

  TTLMCombo combo;
  ASSERT_TRUE(combo.Create(form.Handle(), {150, 10, 120, 24}));
  combo.SetText("typed");
  combo.SetItems({"b", "a"});
  EXPECT_EQ(combo.ItemIndex(), -1);
  combo.SetDropDownList(true);
  combo.SetItemIndex(0);
  EXPECT_EQ(combo.Text(), "b");
  combo.SetSorted(true);
  EXPECT_EQ(combo.Items(), (std::vector<std::string>{"a", "b"}));
}

TEST(Calendar, MonthKeepsTheDayWhereItCan) {
  Form form;
  ASSERT_TRUE(form.Create("calendar", 300, 220));
  TTLMCalendar cal;
  ASSERT_TRUE(cal.Create(form.Handle(), {10, 10, 240, 180}));
  ASSERT_TRUE(cal.SetDate(2025, 1, 31));
  EXPECT_TRUE(cal.SetMonth(2));
  EXPECT_EQ(cal.Month(), 2);
  EXPECT_EQ(cal.Day(), 28);
  EXPECT_EQ(cal.Year(), 2025);
  EXPECT_FALSE(cal.SetMonth(13));
  EXPECT_FALSE(cal.SetDate(2025, 2, 29));
  EXPECT_EQ(cal.Day(), 28);
}

TEST(Hints, AControlsHintGoesWithItOrWithAnEmptyText) {
  Form form;
  ASSERT_TRUE(form.Create("hints", 200, 100));
  auto button = std::make_unique<TTLMButton>();
  ASSERT_TRUE(button->Create(form.Handle(), "B", {10, 10, 60, 24}));
  TTLMButton other;
  ASSERT_TRUE(other.Create(form.Handle(), "O", {80, 10, 60, 24}));
  SetControlHint(button->Handle(), "first");
  SetControlHint(other.Handle(), "second");
  HWND tip = ApplicationHintWindow();
  ASSERT_NE(tip, nullptr);
  const auto tools = [&] { return SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0); };
  const LRESULT before = tools();
  SetControlHint(button->Handle(), "changed");
  EXPECT_EQ(ControlHint(button->Handle()), "changed");
  EXPECT_EQ(tools(), before);
  // The tip holds the text itself.
  char text[64] = {};
  TTTOOLINFOA ti{};
  ti.cbSize = sizeof ti;
  ti.hwnd = form.Handle();
  ti.uId = reinterpret_cast<UINT_PTR>(button->Handle());
  ti.lpszText = text;
  SendMessageA(tip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&ti));
  EXPECT_STREQ(text, "changed");
  button.reset();
  EXPECT_EQ(tools(), before - 1);
  SetControlHint(other.Handle(), "");
  EXPECT_EQ(tools(), before - 2);
  EXPECT_EQ(ControlHint(other.Handle()), "");
  // The same window serves every form.
  Form second;
  ASSERT_TRUE(second.Create("hints2", 100, 100));
  SetControlHint(second.Handle(), "form");
  EXPECT_EQ(ApplicationHintWindow(), tip);
  SetControlHint(second.Handle(), "");
}

}  // namespace
}  // namespace taluma::controls
