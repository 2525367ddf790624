// The controls' behaviour driven by posted and sent input: default and cancel keys, the design
// handle's drags and arrow keys, the radio group's columns, the tray icon's tip and clicks.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Fixtures.h"
#include "controls/BitBtn.h"
#include "controls/Button.h"
#include "controls/DesignHandle.h"
#include "controls/Edit.h"
#include "controls/ImageLists.h"
#include "controls/RadioGroup.h"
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

}  // namespace
}  // namespace taluma::controls
