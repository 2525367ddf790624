/*
 * Builds the list-like controls of script dialogs, plus the spin, calendar and time boxes, from an
 * ElementMaking that carries the parent window, the place and the script's element spec. A maker
 * creates its control, returns null when the window cannot be made, then applies the spec's flags
 * and connects the notifications the flags ask for. Events travel outward by name: a callback
 * joins the element's name with a word such as CLICK and hands it to the dialogs layer together
 * with the dialog window. Ownership of the finished control passes to the caller.
 */
#include "win32/Win32DialogLists.h"

#include <climits>
#include <functional>

#include "controls/Animation.h"
#include "controls/Calendar.h"
#include "controls/ImageLists.h"
#include "controls/ListView.h"
#include "controls/Lists.h"
#include "controls/SpinEdit.h"
#include "controls/Tab.h"
#include "dialogs/DialogList.h"
#include "win32/Win32Dialogs.h"
#include "winbase/Window.h"

namespace taluma {
namespace {

// Room a header item leaves around its caption.
constexpr int kHeaderPadding = 16;

// Codes other than 1 and 2, negative ones included, give left alignment.
controls::ColumnAlign AlignOf(int a) {
  return a == 1 ? controls::ColumnAlign::Right : a == 2 ? controls::ColumnAlign::Centre : controls::ColumnAlign::Left;
}

}  // namespace

namespace {
// CLICK: the control's own notification posts the click.
void WireClick(controls::TTLMControl& c, const ElementMaking& m) {
  // The window and name are captured by value, since the callback runs long after the
  // ElementMaking and its spec are out of reach.
  if (m.spec.flags & kElemClick)
    c.OnClick = [w = m.window, name = m.spec.name] { dialogs::ControlClicked(w, name + "CLICK"); };
}
void WireDblClick(controls::Notify& to, const ElementMaking& m) {
  if (m.spec.flags & kElemDblClick)
    to = [w = m.window, name = m.spec.name] { dialogs::PostDialogEvent(w, name + "DBLCLICK"); };
}
void WireExit(controls::Notify& to, const ElementMaking& m) {
  if (m.spec.flags & kElemExit) to = [w = m.window, name = m.spec.name] { dialogs::PostDialogEvent(w, name + "EXIT"); };
}
}  // namespace

MadeControl MakeList(const ElementMaking& m) {
  const ElementSpec& s = m.spec;
  auto l = std::make_unique<controls::TTLMList>();
  if (!l->Create(m.parent, m.place, (s.flags & kElemMulti) != 0, (s.flags & kElemSorted) != 0)) return nullptr;
  // With a count of 1 the list box repeats this single distance, so stops fall at 16, 32, 48 and
  // so on. The list box keeps its own copy, so a local variable is enough.
  int tabWidth = 16;  // dialog units, for tab characters in items
  SendMessageA(l->Handle(), LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tabWidth));
  WireClick(*l, m);
  WireDblClick(l->OnDblClick, m);
  return l;
}

MadeControl MakeBitList(const ElementMaking& m) {
  const ElementSpec& s = m.spec;
  auto l = std::make_unique<controls::TTLMBitList>();
  if (!l->Create(m.parent, m.place, (s.flags & kElemMulti) != 0, (s.flags & kElemSorted) != 0)) return nullptr;
  // The row height is set before items exist, and index 0 stands for all rows because these lists
  // are not of variable height.
  SendMessageA(l->Handle(), LB_SETITEMHEIGHT, 0, s.itemHeight);
  l->SetImageList(m.dialog.ItemImages());
  WireClick(*l, m);
  WireDblClick(l->OnDblClick, m);
  return l;
}

MadeControl MakeBitCombo(const ElementMaking& m) {
  const ElementSpec& s = m.spec;
  auto c = std::make_unique<controls::TTLMBitCombo>();
  if (!c->Create(m.parent, m.place, (s.flags & kElemSorted) != 0)) return nullptr;
  SendMessageA(c->Handle(), CB_SETITEMHEIGHT, 0, s.itemHeight);
  c->SetImageList(m.dialog.ItemImages());
  WireClick(*c, m);
  WireExit(c->OnExit, m);
  return c;
}

MadeControl MakeCombo(const ElementMaking& m) {
  const ElementSpec& s = m.spec;
  auto c = std::make_unique<controls::TTLMCombo>();
  if (!c->Create(m.parent, m.place, (s.flags & kElemDropDownList) != 0, (s.flags & kElemSorted) != 0)) return nullptr;
  WireClick(*c, m);
  WireExit(c->OnExit, m);
  return c;
}

MadeControl MakeTable(const ElementMaking& m) {
  const ElementSpec& s = m.spec;
  auto t = std::make_unique<controls::TTLMListView>();
  if (!t->Create(m.parent, m.place, (s.flags & kElemMulti) != 0, (s.flags & kElemSorted) != 0)) return nullptr;
  // A column without a width fits its caption; measured in the font the table shows.
  t->SetFont(win::DefaultGuiFont());
  // The widths and alignments are read with the caption's index, so both vectors must be at least
  // as long as the items.
  for (std::size_t i = 0; i < s.items.size(); ++i) {
    int width = s.panelWidths[i];
    // A caption measured at 40 pixels gives a column of 56; a width of 0 or more is taken as it
    // stands.
    if (width < 0)
      width = static_cast<int>(SendMessageA(t->Handle(), LVM_GETSTRINGWIDTHA, 0,
                                            reinterpret_cast<LPARAM>(s.items[i].c_str()))) + kHeaderPadding;
    t->AddColumn(s.items[i], width, AlignOf(s.panelAligns[i]));
  }
  t->SetColumnClick((s.flags & kElemColumnSort) != 0);
  t->SetSmallImages(m.dialog.ItemImages());
  if (s.flags & kElemClick) {
    t->OnChange = [w = m.window, name = s.name] { dialogs::ControlClicked(w, name + "CLICK"); };
    // The press comes after the selection change it caused: it posts only when that posted nothing.
    t->OnClick = [w = m.window, name = s.name, h = t->Handle()] {
      // The notification carries no point, so the cursor's screen position is read now and turned
      // into the table's client coordinates.
      POINT at{};
      GetCursorPos(&at);
      ScreenToClient(h, &at);
      dialogs::ElementPressed(w, name + "CLICK", 0, at.x, at.y, true);
    };
  }
  WireDblClick(t->OnDblClick, m);
  return t;
}

MadeControl MakeTab(const ElementMaking& m) {
  auto t = std::make_unique<controls::TTLMTab>();
  // The spec's items become the tab captions, and a caption later forms the event name, so two
  // tabs with the same caption raise the same event.
  if (!t->Create(m.parent, m.spec.items, m.place)) return nullptr;
  // Named after the tab chosen, not the element; no CLICK word needed.
  t->OnTabSelected = [w = m.window](const std::string& caption) { dialogs::ControlClicked(w, caption + "CLICK"); };
  return t;
}

MadeControl MakeSpin(const ElementMaking& m) {
  const ElementSpec& s = m.spec;
  auto n = std::make_unique<controls::TTLMSpinEdit>();
  if (!n->Create(m.parent, m.place)) return nullptr;
  // The control limits only when minimum and maximum differ: a limit not given is the widest.
  n->SetMinValue(s.hasMin ? s.minValue : INT_MIN);
  n->SetMaxValue(s.hasMax ? s.maxValue : INT_MAX);
  // Set after the limits, so the control already has its range when the value arrives.
  n->SetValue(s.position);
  if (s.flags & kElemNoEdit) n->SetEditable(false);
  WireClick(*n, m);
  return n;
}
// The cast is unchecked: this and WriteSpin may only be given a control that MakeSpin made.
int ReadSpin(controls::TTLMControl& c) { return static_cast<controls::TTLMSpinEdit&>(c).Value(); }
void WriteSpin(controls::TTLMControl& c, int value) { static_cast<controls::TTLMSpinEdit&>(c).SetValue(value); }

MadeControl MakeCalendar(const ElementMaking& m) {
  const ElementSpec& s = m.spec;
  auto c = std::make_unique<controls::TTLMCalendar>();
  if (!c->Create(m.parent, m.place)) return nullptr;
  // A position outside 1 to 12 leaves the month the calendar was created with.
  if (s.position >= 1 && s.position <= 12) c->SetMonth(s.position);
  if (s.flags & kElemNoGrid) c->SetGridLines(false);
  if (s.flags & kElemNoBorder) c->SetBorder(false);
  if (m.place.width <= 0 || m.place.height <= 0) {
    // Sized to show the whole month in the font it shows: the dialog's goes on before measuring.
    c->SetFont(win::DefaultGuiFont());
    const SIZE fit = c->MinimumSize();
    // Only a missing dimension is replaced: a place of 200 by 0 keeps the width of 200 and takes
    // the measured height.
    SetWindowPos(c->Handle(), nullptr, 0, 0, m.place.width > 0 ? m.place.width : fit.cx,
                 m.place.height > 0 ? m.place.height : fit.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  WireClick(*c, m);
  return c;
}

MadeControl MakeTime(const ElementMaking& m) {
  const ElementSpec& s = m.spec;
  auto t = std::make_unique<controls::TTLMTimeBox>();
  if (!t->Create(m.parent, m.place)) return nullptr;
  // The no-border flag wins when the lowered flag is set too; with neither, the box is raised.
  t->SetBevel((s.flags & kElemNoBorder) ? controls::Bevel::None
              : (s.flags & kElemLowered) ? controls::Bevel::Lowered
                                         : controls::Bevel::Raised);
  WireClick(*t, m);
  return t;
}

}  // namespace taluma
