// The element factory rows and the controls of the plain kinds; the decorative and tray kinds are
// made in Win32DialogExtras.cpp, the list-like ones in Win32DialogLists.cpp.
#include "win32/Win32Elements.h"

#include "controls/Bars.h"
#include "controls/BitBtn.h"
#include "controls/Bitmap.h"
#include "controls/Button.h"
#include "controls/Edit.h"
#include "controls/Gauges.h"
#include "controls/Group.h"
#include "controls/ImageLists.h"
#include "controls/RadioGroup.h"
#include "controls/Text.h"
#include "dialogs/DialogList.h"
#include "dialogs/Elements.h"
#include "win32/Win32DialogExtras.h"
#include "win32/Win32DialogLists.h"
#include "win32/Win32Dialogs.h"
#include "win32/Win32Images.h"
#include "winbase/Handle.h"

namespace taluma {
namespace {

// True when the spec has at least one of the bits in `flag`; a mask of several bits would not need
// them all.
bool Has(const ElementSpec& s, unsigned flag) { return (s.flags & flag) != 0; }
// CLR_INVALID stands for "no colour given", so black, whose value is 0, still counts as a real
// choice and isn't replaced by the fallback.
COLORREF Or(COLORREF colour, COLORREF fallback) { return colour != CLR_INVALID ? colour : fallback; }

// A one-line edit placed without a height: its font's line plus the sunken border.
int NaturalEditHeight() {
  // Text metrics describe the font selected into the device context, so the GUI font goes in
  // before measuring. The old font is put back before the release, because the screen's context is
  // only borrowed.
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, win::DefaultGuiFont());
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // A font line of 13 pixels gives an edit 21 pixels high.
  return tm.tmHeight + 8;
}

// The click handler takes copies of the dialog window and the element's name, so it doesn't depend
// on `m` or its spec outliving this call. When Create fails, the null result tells the caller that
// there is no element, and the unfinished control is freed on the way out.
MadeControl MakeButton(const ElementMaking& m) {
  auto b = std::make_unique<controls::TTLMButton>();
  b->SetDefault(Has(m.spec, kElemDefault));
  b->SetCancel(Has(m.spec, kElemCancel));
  if (!b->Create(m.parent, m.spec.caption, m.place)) return nullptr;
  b->OnClick = [w = m.window, name = m.spec.name] { dialogs::ButtonClicked(w, name); };
  return b;
}

MadeControl MakeEdit(const ElementMaking& m) {
  const ElementSpec& s = m.spec;
  auto e = std::make_unique<controls::TTLMEdit>();
  win::Place at = m.place;
  // Only the local copy of the place changes. Zero and negative heights both count as "not given",
  // and the measure is that of the default GUI font, whatever font a style may bring later.
  if (at.height <= 0) at.height = NaturalEditHeight();
  if (!e->Create(m.parent, s.caption, at)) return nullptr;
  if (Has(s, kElemMulti)) e->SetWantReturns(true);
  if (Has(s, kElemWrap)) e->SetWordWrap(true);
  if (Has(s, kElemScroll)) e->SetScrollBars(true);
  e->SetWantTabs(Has(s, kElemTabs));
  if (Has(s, kElemPassword)) e->SetPasswordChar('*');
  if (Has(s, kElemReadOnly)) e->SetReadOnly(true);
  // The event's name is the element's name with EXIT appended: an edit called NAME posts NAMEEXIT.
  // Both captures are copies, since the handler runs long after `m` is gone.
  if (Has(s, kElemExit)) e->OnExit = [w = m.window, name = s.name] { dialogs::PostDialogEvent(w, name + "EXIT"); };
  return e;
}

// The wrap flag goes into Create itself, while transparency and the click handler are set on the
// finished control. Without the click flag no mouse handler is attached, so presses on the text
// raise no event from here.
MadeControl MakeText(const ElementMaking& m) {
  const ElementSpec& s = m.spec;
  // Width 0 sizes the text to its caption, again when a named style's font arrives.
  auto t = std::make_unique<controls::TTLMText>();
  if (!t->Create(m.parent, s.caption, m.place, Has(s, kElemWrap))) return nullptr;
  if (!Has(s, kElemTransparent)) t->SetTransparent(false);
  // A click on a text is a mouse press, and ClickInfo records where.
  if (Has(s, kElemClick))
    t->OnMouseDown = [w = m.window, name = s.name](int button, int x, int y) {
      dialogs::ElementPressed(w, name + "CLICK", button, x, y, false);
    };
  return t;
}

// Alignment 0 leaves the control as it was made, 2 centres, and any other value aligns right. Each
// colour is applied on its own, so a style may give just one. The cast holds because the table
// pairs this function only with the kind that MakeText builds.
void StyleText(TTLMDialog&, controls::TTLMControl& c, const TextStyle& st, COLORREF back, COLORREF text) {
  auto& t = static_cast<controls::TTLMText&>(c);
  if (st.align != 0) t.SetAlignment(st.align == 2 ? controls::TextAlign::Centre : controls::TextAlign::Right);
  if (back != CLR_INVALID) t.SetBackground(back);
  if (text != CLR_INVALID) t.SetTextColor(text);
}

MadeControl MakeCheck(const ElementMaking& m) {
  auto c = std::make_unique<controls::TTLMCheck>();
  if (!c->Create(m.parent, m.spec.caption, m.place)) return nullptr;
  c->SetChecked(m.spec.checked);
  return c;
}

// The items go in before the index, because the selected index refers to an entry of that list.
MadeControl MakeRadio(const ElementMaking& m) {
  auto r = std::make_unique<controls::TTLMRadio>();
  if (!r->Create(m.parent, m.spec.caption, m.place)) return nullptr;
  r->SetItems(m.spec.items);
  r->SetItemIndex(m.spec.selected);
  return r;
}

MadeControl MakeGroup(const ElementMaking& m) {
  auto g = std::make_unique<controls::TTLMGroup>();
  if (!g->Create(m.parent, m.spec.caption, m.place)) return nullptr;
  return g;
}

MadeControl MakeLine(const ElementMaking& m) {
  auto l = std::make_unique<controls::TTLMLine>();
  if (!l->Create(m.parent, m.place)) return nullptr;
  return l;
}

// The range is set before the position, so that the spec's position is taken on the scale of 0 to
// 100: 25 is a quarter of the bar.
MadeControl MakeProgress(const ElementMaking& m) {
  auto g = std::make_unique<controls::TExtProgressBar>();
  if (!g->Create(m.parent, m.place, Has(m.spec, kElemVertical), Has(m.spec, kElemSmooth))) return nullptr;
  g->SetRange(0, 100);
  g->SetPosition(m.spec.position);
  return g;
}
// The background colour decides whether anything happens: a text colour alone changes nothing.
// With a background but no text colour, the second colour is the system's highlight colour.
void StyleProgress(TTLMDialog&, controls::TTLMControl& c, const TextStyle&, COLORREF back, COLORREF text) {
  if (back != CLR_INVALID)
    static_cast<controls::TExtProgressBar&>(c).SetColors(back, Or(text, GetSysColor(COLOR_HIGHLIGHT)));
}
int ReadProgress(controls::TTLMControl& c) { return static_cast<controls::TExtProgressBar&>(c).Position(); }
void WriteProgress(controls::TTLMControl& c, int v) { static_cast<controls::TExtProgressBar&>(c).SetPosition(v); }

MadeControl MakeTrackbar(const ElementMaking& m) {
  auto t = std::make_unique<controls::TTLMTrackbar>();
  // Ticks on both sides win over ticks before, and with neither flag they go below. Windows gives
  // TBS_TOP and TBS_LEFT one value, and TBS_BOTTOM and TBS_RIGHT another, so the same choice means
  // left or right on a vertical trackbar.
  const DWORD ticks = Has(m.spec, kElemTicksBoth) ? TBS_BOTH : Has(m.spec, kElemTicksBefore) ? TBS_TOP : TBS_BOTTOM;
  if (!t->Create(m.parent, m.place, Has(m.spec, kElemVertical), 0, ticks)) return nullptr;
  t->SetRange(0, 100);
  // Page Up, Page Down and a click beside the thumb move by 10, a tenth of the range.
  SendMessageA(t->Handle(), TBM_SETPAGESIZE, 0, 10);
  // Windows heeds the tick frequency only on a trackbar with the TBS_AUTOTICKS style, so this step
  // depends on the styles Create gives the window.
  SendMessageA(t->Handle(), TBM_SETTICFREQ, static_cast<WPARAM>(m.spec.tickFrequency), 0);
  t->SetPosition(m.spec.position);
  return t;
}
int ReadTrackbar(controls::TTLMControl& c) { return static_cast<controls::TTLMTrackbar&>(c).Position(); }
void WriteTrackbar(controls::TTLMControl& c, int v) { static_cast<controls::TTLMTrackbar&>(c).SetPosition(v); }

// Docked at the dialog's bottom edge, whatever container the point is in.
MadeControl MakeStatus(const ElementMaking& m) {
  const ElementSpec& s = m.spec;
  auto b = std::make_unique<controls::TTLMStatus>();
  if (!b->Create(m.dialog.Handle(), Has(s, kElemSizeGrip))) return nullptr;
  // Without items the bar shows the caption as one simple text, and none of the panel set-up below
  // runs.
  if (s.items.empty()) {
    b->SetSimpleText(s.caption);
    return b;
  }
  // Panels are described by their right edges, so widths are summed as the loop goes. Widths of
  // 80, -1 and 60 at a font scale of 1 give edges 80, 130 and -1. With `across` 8 and `acrossAt96`
  // 6, a default panel is 67 wide, as MulDiv rounds to the nearest. The width list is read by the
  // item's index and must be as long as the items.
  std::vector<int> edges;
  int right = 0;
  const FontScale f = Dialogs().DialogFontScale();
  for (std::size_t i = 0; i < s.items.size(); ++i) {
    // The class's default width, as wide in the status font as it is at 96 pixels per inch.
    right += s.panelWidths[i] < 0 ? MulDiv(50, f.across, f.acrossAt96) : s.panelWidths[i];
    // An edge of -1 makes the last panel reach the bar's right end, so its own width has no
    // effect.
    edges.push_back(i + 1 == s.items.size() ? -1 : right);
  }
  // The numbers are cast as they stand, so they must be TextAlign's own values; StyleText, by
  // contrast, translates its numbers one by one.
  std::vector<controls::TextAlign> aligns;
  for (int a : s.panelAligns) aligns.push_back(static_cast<controls::TextAlign>(a));
  b->SetPanels(edges, aligns);
  // The texts follow SetPanels because each is addressed by the index of a panel that must already
  // exist.
  for (std::size_t i = 0; i < s.items.size(); ++i) b->SetPanelText(static_cast<int>(i), s.items[i]);
  return b;
}
// Docked again at the bottom edge, across the whole width.
void RedockStatus(controls::TTLMControl& c) { SendMessageA(c.Handle(), WM_SIZE, 0, 0); }

MadeControl MakeBitBtn(const ElementMaking& m) {
  auto b = std::make_unique<controls::TTLMBitBtn>();
  if (!b->Create(m.parent, m.place)) return nullptr;
  b->SetCaption(m.spec.caption);
  b->SetDefault(Has(m.spec, kElemDefault));
  b->OnClick = [w = m.window, name = m.spec.name] { dialogs::ButtonClicked(w, name); };
  return b;
}
// A load that yields no bitmap leaves the button's present glyph alone, and the result still goes
// back to the caller. The local handle frees the loaded bitmap on return.
PictureLoad BitBtnPicture(TTLMDialog&, controls::TTLMControl& c, const std::string& source) {
  win::UniqueBitmap glyph;
  const PictureLoad r = LoadGlyphSource(source, glyph);
  // The button keeps a copy, grown with the layout as a picture is.
  if (glyph)
    static_cast<controls::TTLMBitBtn&>(c).SetGlyph(glyph.Get(), dialogs::ScaleToScreen(100, dialogs::Axis::Across),
                                                   dialogs::ScaleToScreen(100, dialogs::Axis::Down));
  return r;
}

MadeControl MakeLevel(const ElementMaking& m) {
  auto g = std::make_unique<controls::TIndicator>();
  if (!g->Create(m.parent, m.place)) return nullptr;
  g->SetPosition(m.spec.position);
  return g;
}
// As with the progress bar, a text colour without a background is ignored; here the fallback for
// the second colour is pure green.
void StyleLevel(TTLMDialog&, controls::TTLMControl& c, const TextStyle&, COLORREF back, COLORREF text) {
  if (back != CLR_INVALID) static_cast<controls::TIndicator&>(c).SetColors(back, Or(text, RGB(0, 255, 0)));
}
// The table row for this kind has a writer but no reader, so its position can't be fetched through
// the row.
void WriteLevel(controls::TTLMControl& c, int v) { static_cast<controls::TIndicator&>(c).SetPosition(v); }

MadeControl MakePieChart(const ElementMaking& m) {
  auto g = std::make_unique<controls::TSimplePie>();
  if (!g->Create(m.parent, m.place)) return nullptr;
  g->SetPosition(m.spec.position);
  return g;
}
// Follows the same rule as StyleLevel, with pure blue as the fallback.
void StylePieChart(TTLMDialog&, controls::TTLMControl& c, const TextStyle&, COLORREF back, COLORREF text) {
  if (back != CLR_INVALID) static_cast<controls::TSimplePie&>(c).SetColors(back, Or(text, RGB(0, 0, 255)));
}
void WritePieChart(controls::TTLMControl& c, int v) { static_cast<controls::TSimplePie&>(c).SetPosition(v); }

// The control starts without a picture; BitmapPicture supplies one later through the table row.
MadeControl MakeBitmap(const ElementMaking& m) {
  auto b = std::make_unique<controls::TTLMBitmap>();
  if (!b->Create(m.parent, m.place)) return nullptr;
  b->SetStretch(Has(m.spec, kElemStretch));
  b->SetAutoSize(Has(m.spec, kElemAutoSize));
  // A picture grows with the layout, so a logo fills the place the script made for it at any resolution.
  b->SetScale(dialogs::ScaleToScreen(100, dialogs::Axis::Across), dialogs::ScaleToScreen(100, dialogs::Axis::Down));
  return b;
}
// An empty source takes the picture away; a missing icon resource leaves none.
PictureLoad BitmapPicture(TTLMDialog&, controls::TTLMControl& c, const std::string& source) {
  auto& b = static_cast<controls::TTLMBitmap&>(c);
  if (source.empty()) {
    // Removing the picture is reported as Loaded, so callers see it as a success.
    b.SetPicture(win::UniqueBitmap());
    return PictureLoad::Loaded;
  }
  LoadedPicture picture;
  const PictureLoad r = LoadBitmapSource(source, picture);
  // A bitmap takes precedence, and an icon is set only when the load succeeded without one. Any
  // other result without a bitmap leaves the current picture in place. The moves hand ownership to
  // the control.
  if (picture.bitmap) b.SetPicture(std::move(picture.bitmap));
  else if (r == PictureLoad::Loaded) b.SetIcon(std::move(picture.icon));
  return r;
}

using K = ElementKind;
// One row for each element kind, found by FactoryOf. The functions in a row belong together:
// style, read, write and picture functions cast the control to the class its `make` builds, so
// moving one to another row would make that cast wrong. Members a row omits keep the defaults of
// ElementFactory.
constexpr ElementFactory kFactories[] = {
    {.kind = K::Button, .make = MakeButton, .clicks = Clicks::Button},
    {.kind = K::Edit, .make = MakeEdit, .style = ControlColours},
    {.kind = K::Text, .make = MakeText, .clicks = Clicks::Own, .graphic = true, .style = StyleText},
    {.kind = K::Check, .make = MakeCheck, .style = ControlColours},
    {.kind = K::Radio, .make = MakeRadio, .style = ControlColours},
    {.kind = K::Group, .make = MakeGroup, .style = ControlColours},
    {.kind = K::Line, .make = MakeLine, .style = ControlColours},
    {.kind = K::Progress, .make = MakeProgress, .style = StyleProgress, .read = ReadProgress, .write = WriteProgress},
    {.kind = K::Bitmap, .make = MakeBitmap, .clicks = Clicks::Press, .graphic = true, .picture = BitmapPicture,
     .regionPart = BitmapRegion},
    {.kind = K::Trackbar, .make = MakeTrackbar, .read = ReadTrackbar, .write = WriteTrackbar},
    {.kind = K::Status, .make = MakeStatus, .dialogFont = false, .dialogResized = RedockStatus},
    {.kind = K::BitList, .make = MakeBitList, .clicks = Clicks::Own, .style = ControlColours},
    {.kind = K::BitCombo, .make = MakeBitCombo, .clicks = Clicks::Own, .style = ControlColours},
    {.kind = K::BitBtn, .make = MakeBitBtn, .clicks = Clicks::Button, .picture = BitBtnPicture},
    {.kind = K::Level, .make = MakeLevel, .graphic = true, .style = StyleLevel, .write = WriteLevel},
    {.kind = K::PieChart, .make = MakePieChart, .graphic = true, .style = StylePieChart, .write = WritePieChart,
     .regionPart = PieRegion},
    {.kind = K::Scope, .make = MakeScope, .graphic = true, .style = StyleScope, .read = ReadScope,
     .write = WriteScope},
    {.kind = K::AniIcon, .make = MakeAniIcon, .style = ControlColours, .picture = AniIconPicture},
    {.kind = K::Gradient, .make = MakeGradient, .graphic = true},
    {.kind = K::Shape, .make = MakeShape, .graphic = true, .regionPart = ShapeRegion},
    {.kind = K::ColorGrid, .make = MakeColorGrid, .style = StyleColorGrid},
    {.kind = K::TaskIcon, .make = MakeTaskIcon, .hintTip = false, .picture = TaskIconPicture, .enable = EnableTaskIcon},
    {.kind = K::List, .make = MakeList, .clicks = Clicks::Own, .style = ControlColours},
    {.kind = K::Combo, .make = MakeCombo, .clicks = Clicks::Own, .style = ControlColours},
    {.kind = K::Table, .make = MakeTable, .clicks = Clicks::Own, .style = ControlColours},
    {.kind = K::Tab, .make = MakeTab, .clicks = Clicks::Own},
    {.kind = K::Spin, .make = MakeSpin, .clicks = Clicks::Own, .style = ControlColours, .read = ReadSpin,
     .write = WriteSpin},
    {.kind = K::Calendar, .make = MakeCalendar, .clicks = Clicks::Own, .style = ControlColours},
    {.kind = K::Time, .make = MakeTime, .clicks = Clicks::Own, .style = ControlColours},
    {.kind = K::DdeItem, .make = MakeDdeItem, .clicks = Clicks::Own, .dialogFont = false, .hintTip = false},
};

}  // namespace

// One given colour is enough to call SetColors, and the other is then passed on as CLR_INVALID.
// With neither given, the control's colours stay untouched.
void ControlColours(TTLMDialog&, controls::TTLMControl& c, const TextStyle&, COLORREF back, COLORREF text) {
  if (back != CLR_INVALID || text != CLR_INVALID) c.SetColors(back, text);
}

// The first matching row wins, so a second row for a kind would never be reached. The pointer
// refers to the static table: it stays valid throughout the program and must not be freed. A kind
// without a row gives null.
const ElementFactory* FactoryOf(ElementKind kind) {
  for (const ElementFactory& f : kFactories)
    if (f.kind == kind) return &f;
  return nullptr;
}

}  // namespace taluma
