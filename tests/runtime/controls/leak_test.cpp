// Creating and destroying every control class 100 times must leave the process's GDI and USER
// object counts where they were.
#include <windows.h>

#include <winternl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "AniSample.h"
#include "Fixtures.h"
#include "controls/Animation.h"
#include "controls/Bars.h"
#include "controls/BitBtn.h"
#include "controls/Bitmap.h"
#include "controls/Button.h"
#include "controls/Calendar.h"
#include "controls/ColorGrid.h"
#include "controls/Clipboard.h"
#include "controls/DesignHandle.h"
#include "controls/Edit.h"
#include "controls/Gauges.h"
#include "controls/ImageLists.h"
#include "controls/ListView.h"
#include "controls/Lists.h"
#include "controls/Group.h"
#include "controls/RadioGroup.h"
#include "controls/Shape.h"
#include "controls/SpinEdit.h"
#include "controls/Tab.h"
#include "controls/TaskIcon.h"
#include "controls/Text.h"

namespace taluma::controls {
namespace {

using test::Form;

// Two readings compare only when both came from the same source: gdi is -1 when GDI objects cannot
// be counted, and user counts either USER objects or, failing that, this thread's windows.
struct Counts {
  long gdi, user;
};

// Wine answers GetGuiResources with 0. Its GDI objects live in the process's own handle table,
// reached from the process block as on Windows; the layout of an entry is found from three
// brushes made for the purpose: the entry's 16-bit field equal to the handle's high word, and
// the byte after it (the type) cleared when the object is deleted.
class GdiTable {
 public:
  // Every early return and every failed check leaves found_ false, so callers must ask Usable()
  // before Count().
  GdiTable() {
    PROCESS_BASIC_INFORMATION info{};
    if (NtQueryInformationProcess(GetCurrentProcess(), ProcessBasicInformation, &info, sizeof info, nullptr) != 0)
      return;
    const auto* peb = reinterpret_cast<const unsigned char*>(info.PebBaseAddress);
    // The offset is that of the 64-bit process block.
    table_ = *reinterpret_cast<const unsigned char* const*>(peb + 0xF8);  // GdiSharedHandleTable
    if (!table_) return;
    // Three brushes must fit the same layout at once, so that a chance match on one entry is not
    // taken for the real one.
    HBRUSH b[3] = {CreateSolidBrush(1), CreateSolidBrush(2), CreateSolidBrush(3)};
    // Tries each entry size with each even offset, as the field looked for is 16 bits wide. The
    // bound on k keeps the type byte, two bytes further on, inside the entry.
    for (size_t size : {24u, 16u, 32u}) {
      for (size_t k = 0; k + 3 < size && !found_; k += 2) {
        bool all = true;
        for (HBRUSH h : b) {
          const auto v = reinterpret_cast<uintptr_t>(h);
          // The handle's low word is the index of its entry. For a handle 0x12340056 and size 24,
          // the entry starts at 86 * 24 = 2064, and the 16 bits at 2064 + k must read 0x1234.
          const unsigned char* e = table_ + (v & 0xFFFF) * size + k;
          all = all && *reinterpret_cast<const unsigned short*>(e) == ((v >> 16) & 0xFFFF) && e[2] != 0;
        }
        if (all) size_ = size, offset_ = k, found_ = true;
      }
      if (found_) break;
    }
    const auto last = reinterpret_cast<uintptr_t>(b[2]);
    for (HBRUSH h : b) DeleteObject(h);
    // Count() takes a zero type byte to mean a free entry. If the byte stays set after its brush
    // is deleted, the layout found cannot show objects going away, so it is dropped.
    if (found_ && table_[(last & 0xFFFF) * size_ + offset_ + 2] != 0) found_ = false;
  }
  bool Usable() const { return found_; }
  // Needs Usable() to be true. The index is a handle's 16-bit low word, so the walk covers all
  // 65536 entries, and each comparison adds 0 or 1.
  long Count() const {
    long n = 0;
    for (size_t i = 0; i < 0x10000; ++i) n += table_[i * size_ + offset_ + 2] != 0;
    return n;
  }

 private:
  const unsigned char* table_ = nullptr;
  size_t size_ = 0, offset_ = 0;
  bool found_ = false;
};

// Windows of this thread, top-level and children.
long WindowCount() {
  // The callbacks capture nothing, as the API takes plain function pointers; the address of n
  // travels through the LPARAM instead.
  long n = 0;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND h, LPARAM lp) -> BOOL {
        auto* count = reinterpret_cast<long*>(lp);
        ++*count;
        // EnumChildWindows also goes down into children of children, so one call for each
        // top-level window reaches nested controls. Returning TRUE keeps both enumerations going.
        EnumChildWindows(
            h, [](HWND, LPARAM c) -> BOOL { return ++*reinterpret_cast<long*>(c), TRUE; }, lp);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&n));
  return n;
}

Counts Now() {
  const long gdi = static_cast<long>(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS));
  const long user = static_cast<long>(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS));
  // Both counts must be above zero to be used, so one reading does not mix the system's figures
  // with the fallback's.
  if (gdi > 0 && user > 0) return {gdi, user};
  // Static, so the probing happens once, on the first call that needs it. Its brushes are deleted
  // before the constructor ends and so are not in the count taken next.
  static GdiTable table;
  return {table.Usable() ? table.Count() : -1, WindowCount()};
}

// makeAndDrop runs many times on the same form and must have released whatever it made by the time
// it returns; the form itself outlives it.
struct Case {
  const char* name;
  std::function<void(HWND form)> makeAndDrop;
};

class Leaks : public ::testing::TestWithParam<Case> {};

TEST_P(Leaks, CreateAndDestroyHundredTimes) {
  Form form;
  ASSERT_TRUE(form.Create("leaks", 400, 300));
  ShowWindow(form.Handle(), SW_SHOWNA);
  const Case& c = GetParam();
  // Once first: shared fonts, classes and the system's own caches are made on first use.
  c.makeAndDrop(form.Handle());
  test::Pump(20);
  // The baseline comes after the warm-up round and the pumping. Taken earlier, it would miss
  // objects made once and kept, and these would look like leaks.
  const Counts before = Now();
  for (int i = 0; i < 100; ++i) {
    c.makeAndDrop(form.Handle());
    // Pumps at i = 0, 10, ..., 90, so posted messages do not pile up over the whole run.
    if (i % 10 == 0) test::Pump(1);
  }
  test::Pump(20);
  const Counts after = Now();
  // Affects only the printed label, since the second pair of numbers is a window count when the
  // system gives no figures.
  const bool fromSystem = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS) > 0;
  std::printf("%-16s GDI objects %ld -> %ld, %s %ld -> %ld\n", c.name, before.gdi, after.gdi,
              fromSystem ? "USER objects" : "windows", before.user, after.user);
  // Without this check an unusable counter would pass unnoticed, because -1 <= -1 holds below.
  ASSERT_GE(before.gdi, 0) << "no way to count GDI objects here";
  // A fall in the count is accepted, a rise of even one is not. A control that loses one object
  // per round ends 100 higher.
  EXPECT_LE(after.gdi, before.gdi) << c.name;
  EXPECT_LE(after.user, before.user) << c.name;
}

// Each case makes the control, shows it painted, then lets it go out of scope.
template <class T, class Setup>
std::function<void(HWND)> Make(Setup setup) {
  // The setup is held by value in the returned function, so it can be run again for each round on
  // a new control.
  return [setup](HWND form) {
    auto c = std::make_unique<T>();
    setup(*c, form);
    // UpdateWindow paints at once if an area is waiting to be redrawn, so objects made while
    // painting are part of the test. A control without a window skips this. The control is
    // destroyed when the lambda returns, after the pumping.
    if (c->Handle()) UpdateWindow(c->Handle());
    test::Pump(0);
  };
}

// Each name becomes part of a test name, so it must be unique and keep to letters, digits and
// underscores. Cases that need a second object beside the control, or another order of steps, are
// written out without Make.
const Case kCases[] = {
    {"TTLMBitBtn", Make<TTLMBitBtn>([](TTLMBitBtn& c, HWND f) {
       c.Create(f, {10, 10, 60, 40});
       c.SetGlyph(test::MakeGlyph().Get());
       c.SetCaption("Go");
       c.SetEnabled(false);
     })},
    {"TTLMButton", Make<TTLMButton>([](TTLMButton& c, HWND f) { c.Create(f, "OK", {10, 10, 75, 25}); })},
    {"TTLMCheck", Make<TTLMCheck>([](TTLMCheck& c, HWND f) { c.Create(f, "Check", {10, 10, 75, 25}); })},
    {"TTLMGroup", Make<TTLMGroup>([](TTLMGroup& c, HWND f) { c.Create(f, "Group", {10, 10, 100, 80}); })},
    {"TTLMLine", Make<TTLMLine>([](TTLMLine& c, HWND f) { c.Create(f, {10, 10, 100, 2}); })},
    {"TTLMEdit", Make<TTLMEdit>([](TTLMEdit& c, HWND f) {
       c.Create(f, "text", {10, 10, 100, 40});
       c.SetWantReturns(true);
     })},
    {"TTLMBitmap", Make<TTLMBitmap>([](TTLMBitmap& c, HWND f) {
       c.Create(f, {10, 10, 40, 40});
       // Hands over the glyph object itself, where the TTLMBitBtn case passes only the handle
       // taken from it.
       c.SetPicture(test::MakeGlyph());
       c.SetStretch(true);
     })},
    {"TIndicator", Make<TIndicator>([](TIndicator& c, HWND f) {
       c.Create(f, {10, 10, 32, 60});
       c.SetPosition(40);
     })},
    {"TSimplePie", Make<TSimplePie>([](TSimplePie& c, HWND f) {
       c.Create(f);
       c.SetPosition(75);
     })},
    {"TScope", Make<TScope>([](TScope& c, HWND f) {
       c.Create(f);
       c.SetActive(true);
       c.Tick();
     })},
    {"TGradientPanel", Make<TGradientPanel>([](TGradientPanel& c, HWND f) {
       c.Create(f, {10, 10, 100, 60});
       c.Set(RGB(255, 0, 0), 0, 32, GradientDirection::EllipticOut);
     })},
    {"TExtProgressBar", Make<TExtProgressBar>([](TExtProgressBar& c, HWND f) {
       c.Create(f, {10, 10, 100, 20});
       c.SetPosition(50);
     })},
    {"TTLMStatus", Make<TTLMStatus>([](TTLMStatus& c, HWND f) {
       c.Create(f, true);
       c.SetPanels({100, -1});
       c.SetPanelText(0, "x");
     })},
    {"TTLMTrackbar", Make<TTLMTrackbar>([](TTLMTrackbar& c, HWND f) { c.Create(f, {10, 10, 150, 30}); })},
    {"TTLMRadioGroup", Make<TTLMRadioGroup>([](TTLMRadioGroup& c, HWND f) {
       c.Create(f, "Radio", {10, 10, 200, 90});
       c.SetColumns(2);
       c.SetItems({"a", "b", "c", "d", "e"});
       c.SetItemIndex(2);
     })},
    {"TTLMHandle", [](HWND f) {
       // Declared before the handle object, so it is destroyed after it: the element is still
       // there while h is attached, detached and dropped.
       TTLMEdit element;
       element.Create(f, "element", {50, 50, 100, 24});
       TTLMHandle h;
       h.Create(f);
       h.AttachTo(element.Handle());
       // SendMessage returns only when the key has been handled, so the attached state is
       // exercised before Detach.
       SendMessageA(h.Handle(), WM_KEYDOWN, VK_RIGHT, 0);
       test::Pump(0);
       h.Detach();
     }},
    {"TTLMTaskIcon", Make<TTLMTaskIcon>([](TTLMTaskIcon& c, HWND f) {
       c.Create(f);
       c.SetToolTip("tip");
       c.SetActive(true);
     })},
    {"TTLMHintWindow", [](HWND f) {
       TTLMHintWindow h;
       h.Create(f);
       h.Add(f, "hint");
     }},
    {"AppHint", Make<TTLMButton>([](TTLMButton& c, HWND f) {
       // The application's hint window stays; the control's tool goes with the control.
       c.Create(f, "hinted", {10, 10, 75, 25});
       SetControlHint(c.Handle(), "a hint");
     })},
    {"TTLMSpinEdit", Make<TTLMSpinEdit>([](TTLMSpinEdit& c, HWND f) {
       c.Create(f, {10, 10, 100, 24});
       c.SetColors(RGB(255, 255, 0), RGB(0, 0, 255));
       c.SetMaxValue(10);
       c.SetValue(4);
       // A stock font belongs to the system and needs no deleting, so it adds nothing to the
       // counts itself.
       SendMessageA(c.Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
     })},
    {"TTLMCalendar", Make<TTLMCalendar>([](TTLMCalendar& c, HWND f) {
       c.Create(f, {10, 10, 240, 180});
       c.SetDate(2026, 2, 3);
       c.SetColors(RGB(255, 255, 200), RGB(0, 0, 128));
       c.SetBorder(false);
     })},
    {"TTLMColorGrd", Make<TTLMColorGrd>([](TTLMColorGrd& c, HWND f) {
       c.Create(f);
       c.SetForegroundIndex(3);
       c.SetBackgroundIndex(3);
     })},
    {"TTLMListView", Make<TTLMListView>([](TTLMListView& c, HWND f) {
       c.Create(f, {10, 10, 200, 100}, true);
       c.AddColumn("a", 50);
       c.AddColumn("b");
       // Column 1 gets 9, 8, 7, 6, 5 from the first row to the last, which gives the sort below
       // distinct keys.
       for (int i = 0; i < 5; ++i) c.AddRow({"row", std::to_string(9 - i)});
       c.SetColors(RGB(0, 0, 0), RGB(255, 255, 255));
       c.SetColumnClick(true);
       c.SortByColumn(1, false);
       c.SetItemIndex(2);
     })},
    {"TTLMTab", Make<TTLMTab>([](TTLMTab& c, HWND f) {
       c.Create(f, {"One", "Two"}, {10, 10, 200, 100});
       TTLMCheck inside;
       inside.Create(c.Handle(), "inside", {10, 30, 80, 20});
       // The check box lives only until this setup returns, before Make paints. Updating here
       // paints the tab while it still has a child; the child then goes before its parent.
       UpdateWindow(c.Handle());
     })},
    {"TTLMShape", Make<TTLMShape>([](TTLMShape& c, HWND f) {
       c.Create(f);
       c.SetShape(ShapeKind::RoundSquare);
       c.SetFillColor(RGB(1, 2, 3));
     })},
    {"TTLMText", Make<TTLMText>([](TTLMText& c, HWND f) {
       c.Create(f, "caption", {10, 10, 0, 0});
       c.SetBackground(RGB(255, 0, 0));
       c.SetAlignment(TextAlign::Centre);
       // Paints with the background colour set before the control turns transparent. Make paints
       // only the final state, so the coloured one would otherwise not be drawn.
       UpdateWindow(c.Handle());
       c.SetTransparent(true);
     })},
    {"TTLMList", Make<TTLMList>([](TTLMList& c, HWND f) {
       c.Create(f, {10, 10, 100, 100});
       c.SetItems({"b", "a"});
       c.SetColors(RGB(0, 0, 64), RGB(255, 255, 255));
       c.SetSorted(true);
     })},
    {"TTLMCombo", Make<TTLMCombo>([](TTLMCombo& c, HWND f) {
       c.Create(f, {10, 10, 100, 24});
       c.SetItems({"b", "a"});
       c.SetColors(RGB(0, 0, 64), RGB(255, 255, 255));
       c.SetDropDownList(true);
       c.SetItemIndex(0);
     })},
    {"TTLMBitList", [](HWND f) {
       // Declared before the list so that it is destroyed after it; the control never holds a
       // handle to an image list already gone.
       win::UniqueImageList images(ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 0));
       ImageList_AddMasked(images.Get(), test::MakeGlyph().Get(), RGB(0, 128, 128));
       TTLMBitList l;
       l.Create(f, {10, 10, 100, 100});
       l.SetImageList(images.Get());
       for (int i = 0; i < 5; ++i) l.AddItem("x", 0);
       // Paints the items with their first image, so that the change of image below happens on a
       // list already drawn.
       UpdateWindow(l.Handle());
       l.SetItemImage(2, 1);
     }},
    {"TTLMBitCombo", [](HWND f) {
       // As with the list, the images must outlive the combo that uses them.
       win::UniqueImageList images(ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 0));
       ImageList_AddMasked(images.Get(), test::MakeGlyph().Get(), RGB(0, 128, 128));
       TTLMBitCombo c;
       c.Create(f, {10, 10, 100, 200});
       c.SetImageList(images.Get());
       c.AddItem("x", 0);
       c.SetItemIndex(0);
       UpdateWindow(c.Handle());
     }},
    {"TTimeBox", Make<TTimeBox>([](TTimeBox& c, HWND f) {
       c.Create(f, {10, 10, 100, 0});
       c.SetSeconds(false);
     })},
    {"TAniIcon", Make<TAniIcon>([](TAniIcon& c, HWND f) {
       c.Create(f);
       c.LoadFromBytes(test::AniSample(3));
       c.SetAnimated(true);
       c.SetFrame(1);
     })},
    {"TTLMClipboard", [](HWND) {
       // The object comes from Instance() and is not dropped here, so this case measures what
       // repeated writing and reading leaves behind.
       TTLMClipboard::Instance().SetText("clip");
       (void)TTLMClipboard::Instance().Text();
     }},
};

// The counters themselves must see a leak, or the cases above prove nothing.
TEST(LeakCounter, SeesLeakedBrushesAndWindows) {
  Form form;
  ASSERT_TRUE(form.Create("counter", 100, 100));
  const Counts before = Now();
  ASSERT_GE(before.gdi, 0);
  HBRUSH brushes[10];
  for (HBRUSH& b : brushes) b = CreateSolidBrush(RGB(1, 2, 3));
  // Created without WS_VISIBLE; hidden windows are enumerated too, so it still counts as one.
  HWND w = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, form.Handle(), nullptr, nullptr, nullptr);
  const Counts during = Now();
  // Exact equality, unlike the cases above: ten brushes of the same colour are still ten objects,
  // and counting more or fewer would make the counter useless.
  EXPECT_EQ(during.gdi - before.gdi, 10);
  EXPECT_EQ(during.user - before.user, 1);
  for (HBRUSH b : brushes) DeleteObject(b);
  DestroyWindow(w);
  // The count must also fall again on deletion, or objects properly released would be reported as
  // leaks.
  EXPECT_EQ(Now().gdi, before.gdi);
}

// Yields names such as EveryClass/Leaks.CreateAndDestroyHundredTimes/TTLMButton, so one control
// can be run alone with a filter.
INSTANTIATE_TEST_SUITE_P(EveryClass, Leaks, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace taluma::controls
