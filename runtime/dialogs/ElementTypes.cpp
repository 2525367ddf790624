// The element types of DIALOG ADD, one row each, and what is particular to each: its fields, its
// style words and its values. The list-like types' parts are in ListElements.cpp.
#include "dialogs/ElementTypes.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "dialogs/Elements.h"
#include "dialogs/ListElements.h"
#include "language/ErrorCodes.h"
#include "language/Keywords.h"
#include "language/Lookups.h"
#include "language/Runtime.h"
#include "language/Values.h"

namespace taluma::dialogs {
namespace {

// --- Fields -------------------------------------------------------------------------------------

bool ReadHint(const Dialog&, FieldList& fields, ElementSpec& spec) {
  // Each NextField call takes the next field from the script's list, so the order of calls in
  // these readers is the order in which the script writes the fields. Swapping two calls would
  // swap their meaning.
  spec.hint = fields.NextField();
  return true;
}

bool ReadCaptionAndHint(const Dialog&, FieldList& fields, ElementSpec& spec) {
  spec.caption = fields.NextField();
  spec.hint = fields.NextField();
  return true;
}

bool ReadButton(const Dialog& d, FieldList& fields, ElementSpec& spec) {
  ReadCaptionAndHint(d, fields, spec);
  // A button without a caption shows its own name. ReadBitBtn has no such fallback, so a bit
  // button may end up with an empty caption.
  if (spec.caption.empty()) spec.caption = spec.name;
  // The role comes from the element's name, not its caption, and letter case does not matter: a
  // button named "cancel" gets kElemCancel whatever text it shows.
  if (Upper(spec.name) == "CANCEL") spec.flags |= kElemCancel;
  if (Upper(spec.name) == "HELP") spec.flags |= kElemHelp;
  return true;
}

bool ReadText(const Dialog& d, FieldList& fields, ElementSpec& spec) {
  ReadCaptionAndHint(d, fields, spec);
  spec.flags |= kElemTransparent;
  // A text of height 30 wraps and one of height 29 does not. The test uses the height as it stands
  // in the spec when the fields are read.
  if (spec.height > 29) spec.flags |= kElemWrap;
  if (spec.width == 0) spec.flags |= kElemAutoSize;
  return true;
}

bool ReadCheck(const Dialog&, FieldList& fields, ElementSpec& spec) {
  spec.caption = fields.NextField();
  // Any non-empty field ticks the box, "0" included; an empty field leaves it unticked.
  // SetCheckValue follows the same rule.
  spec.checked = !fields.NextField().empty();
  spec.hint = fields.NextField();
  return true;
}

bool ReadRadio(const Dialog&, FieldList& fields, ElementSpec& spec) {
  spec.caption = fields.NextField();
  // The items are one field, split at "|", and the next field names the chosen item by its text.
  // With "Red|Green|Blue" and "green", selected becomes 1.
  spec.items = SplitBar(fields.NextField());
  const std::string chosen = Upper(fields.NextField());
  for (std::size_t i = 0; i < spec.items.size(); ++i)
    if (Upper(spec.items[i]) == chosen) {
      // The first match wins when two items differ only in case. When nothing matches, selected
      // keeps the value the spec came with.
      spec.selected = static_cast<int>(i);
      break;
    }
  spec.hint = fields.NextField();
  // One row per item under the caption, in pixels (scaled with the font only).
  if (spec.height == 0) spec.height = ScaleWithFont(18 + 18 * static_cast<int>(spec.items.size()), Axis::Down);
  return true;
}

// A LINE has no fields of its own, so none is taken from the list here, and true lets the creation
// go on.
bool ReadNothing(const Dialog&, FieldList&, ElementSpec&) { return true; }

bool ReadPositionAndHint(const Dialog& d, FieldList& fields, ElementSpec& spec) {
  // A field that is no number counts as 0 and raises no error, unlike SetGaugeValue, which reports
  // a bad number later on.
  spec.position = NumberOr(fields.NextField(), 0);
  return ReadHint(d, fields, spec);
}

bool ReadTrackbar(const Dialog& d, FieldList& fields, ElementSpec& spec) {
  spec.position = NumberOr(fields.NextField(), 0);
  spec.tickFrequency = NumberOr(fields.NextField(), 0);
  // Zero, a negative number and an unreadable field all end up as a tick every 10.
  if (spec.tickFrequency <= 0) spec.tickFrequency = 10;
  return ReadHint(d, fields, spec);
}

void SettleTrackbar(ElementSpec& spec) {
  // This needs the final flags, so it has to run after TrackbarWord has seen the style words: VER
  // or HOR may still change the direction. An upright bar of 180 by 24 becomes 24 by 180, and a
  // position of 30 is stored as 70, which TrackbarText turns back into 30.
  if (spec.flags & kElemVertical) {
    std::swap(spec.width, spec.height);
    spec.position = 100 - spec.position;  // reads back as the script gave it
  }
}

// A status text: one simple panel without "|"; otherwise one panel per part, each optionally
// followed by [width and alignment], plus one empty panel after the last.
void ParsePanels(const std::string& text, ElementSpec& spec) {
  // Without a "|" the text becomes the caption and the items stay empty. SetStatusValue and
  // ClearStatus take an empty item list as the sign of a bar with a single panel.
  if (text.find('|') == std::string::npos) {
    spec.items.clear();
    spec.panelWidths.clear();
    spec.panelAligns.clear();
    spec.caption = text;
    return;
  }
  ParseBracketedParts(text, true, spec);
  // The closing panel is appended to all three lists together so that they keep step. Its width of
  // -1 is no pixel count, and ReadStatus leaves negative widths unscaled. "a|b" thus gives three
  // panels: "a", "b" and an empty one.
  spec.items.emplace_back();
  spec.panelWidths.push_back(-1);
  spec.panelAligns.push_back(0);
}

bool ReadStatus(const Dialog& d, FieldList& fields, ElementSpec& spec) {
  spec.name = Upper(spec.name);  // a status bar is named in upper case
  ParsePanels(fields.NextField(), spec);
  // Widths are scaled across the screen after parsing. A negative width is a marker and must pass
  // through unchanged, or the last panel would lose its meaning.
  for (int& w : spec.panelWidths)
    if (w >= 0) w = ScaleWithFont(w, Axis::Across);
  // The grip follows the dialog's resizable setting at this moment, so the dialog must have been
  // made resizable before its status bar is added.
  if (d.resizable) spec.flags |= kElemSizeGrip;
  return true;
}

bool ReadBitBtn(const Dialog&, FieldList& fields, ElementSpec& spec) {
  // The image comes before the caption in the script's fields, so it is read first and turned into
  // a source once the other fields are taken.
  const std::string image = fields.NextField();
  spec.caption = fields.NextField();
  spec.hint = fields.NextField();
  if (Upper(spec.name) == "HELP") spec.flags |= kElemHelp;  // F1, but a bit button takes no Esc
  spec.image = ImageSourceFile(image);
  return true;
}

bool ReadBitmap(const Dialog&, FieldList& fields, ElementSpec& spec) {
  const std::string image = fields.NextField();
  spec.hint = fields.NextField();
  // A width of 0 asks for the size to follow the picture, as a width of 0 does for a TEXT and its
  // caption.
  if (spec.width == 0) spec.flags |= kElemAutoSize;
  spec.image = ImageSourceFile(image);
  return true;
}

bool ReadScope(const Dialog& d, FieldList& fields, ElementSpec& spec) {
  ReadPositionAndHint(d, fields, spec);
  // 50 is the value ScopeWord gives for MEDIUM, so a scope without a speed word runs as a medium
  // one. It must be in place before the style words are read, or it would overwrite FAST or SLOW.
  spec.variant = 50;
  return true;
}

bool ReadImageAndHint(const Dialog& d, FieldList& fields, ElementSpec& spec) {
  spec.image = ImageSourceFile(fields.NextField());  // a tray icon's empty source: the dialog's icon
  return ReadHint(d, fields, spec);
}

bool ReadColorGrid(const Dialog& d, FieldList& fields, ElementSpec& spec) {
  const std::string index(Trimmed(fields.NextField()));
  // An empty index field is allowed and leaves -1, which stays distinct from index 0. A field with
  // text that is no number sets the error and returns false, so the hint is not read and the
  // element is not made.
  spec.position = -1;
  if (!index.empty()) {
    spec.position = ReadInt(index);
    if (spec.position == kNotANumber) {
      SetError(kErrElementNotCreated);
      return false;
    }
  }
  return ReadHint(d, fields, spec);
}

bool ReadColours(const Dialog& d, FieldList& fields, ElementSpec& spec) {
  // The two colours are start and end for a GRADIENT, fill and outline for a SHAPE. They are
  // upper-cased before the lookup, as SetFigure does, so both ways of giving a colour accept the
  // same spellings.
  spec.colour1 = ColourFromText(Upper(Trimmed(fields.NextField())));
  spec.colour2 = ColourFromText(Upper(Trimmed(fields.NextField())));
  return ReadHint(d, fields, spec);
}

// --- Style words --------------------------------------------------------------------------------

bool ButtonWord(std::string_view w, ElementSpec& s) {
  // KeywordFlag adds the matching flag to s.flags and tells whether the word was known. BUTTON and
  // BITBTN share this function, so a word added here is accepted by both.
  return KeywordFlag(w, {{"DEFAULT", kElemDefault}, {"MOUSEOVER", kElemMouseOver}}, s.flags);
}
bool EditWord(std::string_view w, ElementSpec& s) {
  return KeywordFlag(w,
                 {{"PASSWORD", kElemPassword}, {"EXIT", kElemExit}, {"MULTI", kElemMulti}, {"WRAP", kElemWrap},
                  {"SCROLL", kElemScroll}, {"READONLY", kElemReadOnly}, {"TABS", kElemTabs}},
                 s.flags);
}
bool TextWord(std::string_view w, ElementSpec& s) {
  // The result of KeywordFlag is dropped, because the return value below does not depend on it.
  // TRANSPARENT changes nothing in practice, as ReadText sets that flag for every text.
  KeywordFlag(w, {{"TRANSPARENT", kElemTransparent}, {"CLICK", kElemClick}}, s.flags);
  return true;  // a text ignores words it does not know
}
bool ClickWord(std::string_view w, ElementSpec& s) { return KeywordFlag(w, {{"CLICK", kElemClick}}, s.flags); }

// The words are packed into one text and told apart by where they start: CLICK at 1, SMOOTH at 6,
// VER at 12, HOR at 15. The static_assert below must list the same words as the text.
constexpr PackedWords kProgressWords{"CLICKSMOOTHVERHOR"};
static_assert(kProgressWords.SpelledBy({"CLICK", "SMOOTH", "VER", "HOR"}));
// Three letters decide, so VERTICAL and HORIZONTAL are found as VER and HOR although the packed
// text does not hold them in full. Three letters that start at no listed word, such as LIC inside
// CLICK, fall to default.
bool ProgressWord(std::string_view w, ElementSpec& s) {
  switch (kProgressWords.Find(w.substr(0, 3))) {
    case kProgressWords["CLICK"]: s.flags |= kElemClick; return true;
    case kProgressWords["SMOOTH"]: s.flags |= kElemSmooth; return true;
    case kProgressWords["VER"]: s.flags |= kElemVertical; return true;
    // HOR removes the flag that VER sets, so the later of the two words wins.
    case kProgressWords["HOR"]: s.flags &= ~kElemVertical; return true;
    default: return false;
  }
}

// HOR and RIGHT share the letter R: HOR starts at 9 and RIGHT at 11. Their starts still differ,
// which is what keeps the case labels below distinct.
constexpr PackedWords kTrackbarWords{"CLICKVERHORIGHTLEFTBOTH"};
static_assert(kTrackbarWords.SpelledBy({"CLICK", "VER", "HOR", "RIGHT", "LEFT", "BOTH"}));
bool TrackbarWord(std::string_view w, ElementSpec& s) {
  switch (kTrackbarWords.Find(w.substr(0, 3))) {
    case kTrackbarWords["CLICK"]: s.flags |= kElemClick; return true;
    case kTrackbarWords["VER"]: s.flags |= kElemVertical; return true;
    case kTrackbarWords["HOR"]: s.flags &= ~kElemVertical; return true;
    // The three tick words exclude one another. RIGHT is the state with neither tick flag, while
    // LEFT and BOTH each clear the other's flag before setting their own, so the last word given
    // decides and the two flags are not set together.
    case kTrackbarWords["RIGHT"]: s.flags &= ~(kElemTicksBefore | kElemTicksBoth); return true;
    case kTrackbarWords["LEFT"]: s.flags = (s.flags & ~kElemTicksBoth) | kElemTicksBefore; return true;
    case kTrackbarWords["BOTH"]: s.flags = (s.flags & ~kElemTicksBefore) | kElemTicksBoth; return true;
    default: return false;
  }
}

// HEIGHT n: the height of an item row.
bool ItemHeightWord(std::string_view w, ElementSpec& s) {
  // The comparison is with the beginning of the word, so the number may follow with or without a
  // blank: "HEIGHT 24" and "HEIGHT24" both give 24. The word has at least six letters past this
  // line, so the substr below stays in range.
  if (w.rfind("HEIGHT", 0) != 0) return false;
  const std::int32_t n = ReadInt(Trimmed(w.substr(6, 15)));
  // Text that is no number gives a row of 18 pixels instead of refusing the word. The value is
  // still unscaled here; SettleItemHeight scales it later, and doing it in both places would scale
  // it twice.
  s.itemHeight = n == kNotANumber ? 18 : n;
  return true;
}
bool BitListWord(std::string_view w, ElementSpec& s) {
  // The height is tried first and the flags after it. The word is refused when neither knows it.
  return ItemHeightWord(w, s) ||
         KeywordFlag(w, {{"SORTED", kElemSorted}, {"CLICK", kElemClick}, {"MULTI", kElemMulti}, {"DBLCLICK", kElemDblClick}},
                 s.flags);
}
// The item height is in pixels: scaled with the font.
void SettleItemHeight(ElementSpec& s) { s.itemHeight = ScaleWithFont(s.itemHeight, Axis::Down); }

bool BitComboWord(std::string_view w, ElementSpec& s) {
  return ItemHeightWord(w, s) || KeywordFlag(w, {{"SORTED", kElemSorted}, {"CLICK", kElemClick}, {"EXIT", kElemExit}}, s.flags);
}

// Any non-empty beginning of CLICK.
bool ClickBeginningWord(std::string_view w, ElementSpec& s) {
  if (w.size() > 5 || std::string_view("CLICK").substr(0, w.size()) != w) return false;
  s.flags |= kElemClick;
  return true;
}

// INV [colour]: part of a shaped dialog's region (a bitmap: its pixels other than the colour, none
// given: the top-left pixel's).
bool InvisibleWord(std::string_view w, ElementSpec& s) {
  // Three letters are enough, so INV, INVISIBLE and "INV RED" all match. Anything after a blank is
  // left to the caller; BitmapWord reads a colour there, ShapeWord does not.
  if (w.rfind("INV", 0) != 0) return false;
  s.flags |= kElemInvisible;
  return true;
}
bool BitmapWord(std::string_view w, ElementSpec& s) {
  if (KeywordFlag(w, {{"STRETCH", kElemStretch}, {"CLICK", kElemClick}, {"MOUSEOVER", kElemMouseOver}}, s.flags))
    return true;
  if (!InvisibleWord(w, s)) return false;
  // "INV RED" is cut at the blank and gives the colour RED. A plain INV has no blank and leaves
  // colour1 as it was.
  const std::size_t blank = w.find(' ');
  if (blank != std::string::npos) s.colour1 = ColourFromText(Trimmed(w.substr(blank)));
  return true;
}

constexpr PackedWords kScopeWords{"CLICKFASTSLOWMEDIUM"};
static_assert(kScopeWords.SpelledBy({"CLICK", "FAST", "SLOW", "MEDIUM"}));
// The whole word is looked up here, not its first three letters, so a longer form such as FASTER
// is refused. The speeds go into variant, and the last one given counts.
bool ScopeWord(std::string_view w, ElementSpec& s) {
  switch (kScopeWords.Find(w)) {
    case kScopeWords["CLICK"]: s.flags |= kElemClick; return true;
    case kScopeWords["FAST"]: s.variant = 1; return true;
    case kScopeWords["MEDIUM"]: s.variant = 50; return true;
    case kScopeWords["SLOW"]: s.variant = 100; return true;
    default: return false;
  }
}

constexpr PackedWords kAniIconWords{"CLICKTRANSPARENT"};
static_assert(kAniIconWords.SpelledBy({"CLICK", "TRANSPARENT"}));
bool AniIconWord(std::string_view w, ElementSpec& s) {
  switch (kAniIconWords.Find(w)) {
    case kAniIconWords["CLICK"]: s.flags |= kElemClick; return true;
    case kAniIconWords["TRANSPARENT"]: s.flags |= kElemTransparent; return true;
    default: return false;
  }
}

// Each direction fills a slot of exactly nine letters, and the slot's number is the direction, 0
// to 15. Longer words are cut and shorter ones padded with "_". A new word must keep to nine
// letters and go at the end, or the directions after it would shift.
constexpr PackedWords kGradientWords{
    "TOPTOBOTTBOTTOMTOTLEFTTORIGRIGHTTOLEEDGESTOCECENTERTOEHCENTERTOEDGESTOHCVCENTERTOEDGESTOVCTOPLEFT__"
    "BOTTOMLEFTOPRIGHT_BOTTOMRIGELLIPTICIELLIPTICO"};
// The same scheme with six letters to a slot: RECTAN is figure 0 and CIRCLE figure 5.
constexpr PackedWords kShapeWords{"RECTANSQUAREROUNDRROUNDSELLIPSCIRCLE"};

// A gradient direction word on its first 9 letters; -1 when it is none.
int GradientDirection(std::string_view upper) {
  // Positions count from 1, so a slot begins where the remainder is 1. LEFTTORIGHT is cut to
  // LEFTTORIG and found at 19: 19 % 9 is 1 and 19 / 9 gives direction 2. TOBOTT is found at 4,
  // inside a slot, and is refused.
  const auto p = kGradientWords.Find(upper.substr(0, 9));
  return p % 9 == 1 ? static_cast<int>(p / 9) : -1;
}
// A shape word on its first 6 letters; -1 when it is none.
int ShapeFigure(std::string_view upper) {
  // ROUNDRECT is cut to ROUNDR, found at 13, and 13 / 6 gives figure 2. A match that does not
  // begin a slot gives -1, as for the gradients.
  const auto p = kShapeWords.Find(upper.substr(0, 6));
  return p % 6 == 1 ? static_cast<int>(p / 6) : -1;
}
bool BeginsFitToDialog(std::string_view upper) {
  // FITTODIALOG has 11 letters. The length test refuses longer words, and an empty word is refused
  // before it could match as an empty beginning.
  return !upper.empty() && upper.size() <= 11 && std::string_view("FITTODIALOG").substr(0, upper.size()) == upper;
}

bool GradientWord(std::string_view w, ElementSpec& s) {
  // Direction words are tried first, then a beginning of FITTODIALOG, and CLICK last, whose result
  // also decides whether an unknown word is refused.
  if (const int dir = GradientDirection(w); dir >= 0) {
    s.variant = dir;
    return true;
  }
  if (BeginsFitToDialog(w)) {
    s.flags |= kElemFitToDialog;
    return true;
  }
  return ClickWord(w, s);
}

bool ShapeWord(std::string_view w, ElementSpec& s) {
  // The figure's number goes into variant, the same field that holds a gradient's direction and a
  // scope's speed; the element's kind decides how it is to be read.
  if (const int figure = ShapeFigure(w); figure >= 0) {
    s.variant = figure;
    return true;
  }
  return InvisibleWord(w, s) || ClickWord(w, s);
}

// --- Once made ----------------------------------------------------------------------------------

void FinishBitList(Dialog& d, Element& e, const ElementSpec& spec) {
  // The list needs the element's handle, so it can be made only once the element exists. From then
  // on ElementListByName finds it, and the BITCOMBO value functions use e.list without testing it.
  e.list = std::make_shared<ElementList>(d.window, e.handle, e.kind == ElementKind::BitList ? ListKind::BitList : ListKind::BitCombo);
  // For a BITLIST the caption stays empty, because its reader takes just the hint, so this line
  // matters for BITCOMBO.
  if (!spec.caption.empty()) e.list->SetText(spec.caption);  // a bit combo's value, as DIALOG SET puts it
}

// A picture at creation: a missing bitmap or animation resource is error 37 for every kind; a file
// that is no picture is error 20 for a bitmap and a tray icon, and leaves any other kind without
// one; a file that exists nowhere leaves the element without one, and no error.
PictureLoad LoadPictureAtCreation(Element& e, const ElementSpec& spec) {
  // An empty source does not reach the platform. It is reported as NotFound, for which neither
  // FinishBitmap nor FinishPicture sets an error.
  if (spec.image.empty()) return PictureLoad::NotFound;
  const PictureLoad r = Dialogs().LoadPicture(e.handle, spec.image);
  if (r == PictureLoad::NoResource) SetError(kErrResource);
  return r;
}
void FinishBitmap(Dialog&, Element& e, const ElementSpec& spec) {
  // BITMAP and TASKICON finish here and report an unreadable file. BITBTN and ANIICON use
  // FinishPicture, which drops the result and keeps just the missing resource error set above.
  if (LoadPictureAtCreation(e, spec) == PictureLoad::Unreadable) SetError(kErrContentNotLoaded);
}
void FinishPicture(Dialog&, Element& e, const ElementSpec& spec) { LoadPictureAtCreation(e, spec); }

// --- Values -------------------------------------------------------------------------------------

void SetCaptionValue(Element& e, const std::string& v) { Dialogs().SetElementText(e.handle, v); }
// The bool belongs to the signature that the clear handlers in kTypes share; this one has no use
// for it.
void ClearCaption(Element& e, bool) { Dialogs().SetElementText(e.handle, {}); }
std::string CaptionText(Element& e) { return Dialogs().ElementText(e.handle); }

void SetCheckValue(Element& e, const std::string& v) { Dialogs().SetChecked(e.handle, !v.empty()); }
void ClearCheck(Element& e, bool) { Dialogs().SetChecked(e.handle, false); }
// A tick reads as "1" and no tick as an empty text, so a value read here can be handed back to
// SetCheckValue with the same result.
std::string CheckText(Element& e) { return Dialogs().Checked(e.handle) ? "1" : ""; }

void SetRadioValue(Element& e, const std::string& v) {
  // A value that matches no item leaves -1, which takes the choice away just as ClearRadio does,
  // and no error is set.
  int index = -1;
  for (std::size_t i = 0; i < e.items.size(); ++i)
    if (Upper(e.items[i]) == Upper(v)) {
      index = static_cast<int>(i);
      break;
    }
  Dialogs().SetRadioIndex(e.handle, index);
}
void ClearRadio(Element& e, bool) { Dialogs().SetRadioIndex(e.handle, -1); }
std::string RadioText(Element& e) {
  const int i = Dialogs().RadioIndex(e.handle);
  // The index is checked against the items before use: -1 for no choice gives an empty text. The
  // item is returned in the script's own spelling, whatever case was used to select it.
  return i >= 0 && i < static_cast<int>(e.items.size()) ? e.items[static_cast<std::size_t>(i)] : "";
}

void SetGaugeValue(Element& e, const std::string& v) {
  const std::int32_t n = ReadInt(v);
  // A value that is no number sets the error and leaves the position where it was.
  if (n == kNotANumber) SetError(kErrNoSuchElement);
  else Dialogs().SetGaugePosition(e.handle, n);
}
void ClearGauge(Element& e, bool) { Dialogs().SetGaugePosition(e.handle, 0); }
std::string GaugeText(Element& e) { return IntText(Dialogs().GaugePosition(e.handle)); }

void SetTrackbarValue(Element& e, const std::string& v) {
  const std::int32_t n = ReadInt(v);
  // An upright bar counts the other way: setting 30 stores 70, and TrackbarText returns 100 - 70 =
  // 30. The setter, ClearTrackbar and TrackbarText must change together.
  if (n == kNotANumber) SetError(kErrNoSuchElement);
  else Dialogs().SetGaugePosition(e.handle, e.vertical ? 100 - n : n);
}
// The upright bar is cleared to 100 so that it reads back as 0.
void ClearTrackbar(Element& e, bool) { Dialogs().SetGaugePosition(e.handle, e.vertical ? 100 : 0); }
std::string TrackbarText(Element& e) {
  const int pos = Dialogs().GaugePosition(e.handle);
  return IntText(e.vertical ? 100 - pos : pos);
}

void SetStatusValue(Element& e, const std::string& v) {
  // A bar without panels takes the value whole, tabs included, as its one text.
  if (e.items.empty()) {
    Dialogs().SetPanelTexts(e.handle, {v});
    return;
  }
  // With panels, TAB-separated parts go to panels 0, 1, ...; a panel without a part is emptied.
  std::vector<std::string> texts(e.items.size());
  // After the last part, from is set one past the end, which stops the loop. For "a", TAB, "b" and
  // three panels, from goes 0, 2, 4 while the size is 3, so the third text stays empty. The "<="
  // keeps from == size valid, which a trailing TAB produces. Parts beyond the last panel are
  // dropped.
  std::size_t from = 0;
  for (std::size_t i = 0; i < texts.size() && from <= v.size(); ++i) {
    const std::size_t tab = v.find('\t', from);
    texts[i] = v.substr(from, tab == std::string::npos ? std::string::npos : tab - from);
    from = tab == std::string::npos ? v.size() + 1 : tab + 1;
  }
  Dialogs().SetPanelTexts(e.handle, texts);
}
void ClearStatus(Element& e, bool) {
  // A simple bar has no items yet still shows one text, so at least one empty text is sent.
  Dialogs().SetPanelTexts(e.handle, std::vector<std::string>(std::max<std::size_t>(1, e.items.size())));
}

// DIALOG SET of a picture: the OK flag tells whether it loaded; a missing resource is error 37 and
// counts as done.
void SetPictureValue(Element& e, const std::string& v) {
  // An empty value loads nothing and clears the OK flag. A file that is missing or no picture also
  // clears it without an error, unlike the creation of a BITMAP, where an unreadable file sets
  // one.
  const PictureLoad r = v.empty() ? PictureLoad::NotFound : Dialogs().LoadPicture(e.handle, ImageSourceFile(v));
  if (r == PictureLoad::NoResource) SetError(kErrResource);
  TheRuntime().okFlag = r == PictureLoad::Loaded || r == PictureLoad::NoResource;
}

// A value with a "." is a picture for the glyph; anything else the caption.
void SetBitBtnValue(Element& e, const std::string& v) {
  // The OK flag changes on the picture path alone; setting a caption leaves it as it was.
  if (v.find('.') == std::string::npos) Dialogs().SetElementText(e.handle, v);
  else SetPictureValue(e, v);
}

// The empty source goes straight to the platform, because SetPictureValue would stop at an empty
// value and leave the picture in place. The OK flag is not touched.
void ClearBitmap(Element& e, bool) { Dialogs().LoadPicture(e.handle, {}); }

void SetBitComboValue(Element& e, const std::string& v) {
  // An empty value is ignored, so setting it does not empty the element; ClearBitCombo is the way
  // to do that.
  if (!v.empty()) e.list->SetText(v);
}
void ClearBitCombo(Element& e, bool) { e.list->Clear(); }
std::string BitComboText(Element& e) { return e.list->Text(); }

// An icon when the value is one, else the tray's tooltip.
void SetTaskIconValue(Element& e, const std::string& v) {
  // The order of the tests matters: an empty value is not tried as a picture and empties the
  // tooltip. Every result other than Loaded, a missing resource included, makes the value the
  // tooltip and sets no error here.
  if (v.empty() || Dialogs().LoadPicture(e.handle, ImageSourceFile(v)) != PictureLoad::Loaded)
    Dialogs().SetTrayTip(e.handle, v);
}

// DIALOG SET of a GRADIENT ("start;end;direction;FITTODIALOG") or a SHAPE ("fill;outline;figure"):
// colours that name none, and words that are none, keep what the element has.
void SetFigure(Element& e, const std::string& value) {
  // "colour;colour;word" and, for a gradient, ";FITTODIALOG" or a beginning of it.
  std::string rest = value;
  // Each call cuts the text up to the next ";" off the front of rest. When no ";" is left it
  // returns what remains and empties rest, so further calls give empty parts rather than failing.
  auto take = [&rest] {
    const std::size_t semi = rest.find(';');
    std::string part = rest.substr(0, semi);
    rest = semi == std::string::npos ? std::string() : rest.substr(semi + 1);
    return part;
  };
  const bool gradient = e.kind == ElementKind::Gradient;
  // A braced list is evaluated from left to right, so the first colour is taken first. In an
  // ordinary argument list the order would not be fixed.
  std::vector<std::string> parts{take(), take()};
  // A shape's figure word is all that remains, while a gradient takes one more part and keeps the
  // rest as the fourth. "RED;BLUE;LEFTTORIGHT;FIT" gives direction 2 and kElemFitToDialog.
  parts.push_back(gradient ? take() : rest);
  parts.push_back(gradient ? rest : std::string());
  const std::int64_t c1 = ColourFromText(Upper(Trimmed(parts[0])));
  const std::int64_t c2 = ColourFromText(Upper(Trimmed(parts[1])));
  const std::string word = Upper(Trimmed(parts[2]));
  // An unknown word leaves -1, and the platform is still called so that the colours take effect.
  int variant = -1;
  unsigned flags = 0;
  if (gradient) {
    variant = GradientDirection(std::string_view(word).substr(0, 9));
    if (BeginsFitToDialog(Upper(Trimmed(parts[3])))) flags |= kElemFitToDialog;
  } else {
    variant = ShapeFigure(std::string_view(word).substr(0, 6));
  }
  Dialogs().SetFigure(e.handle, c1, c2, variant, flags);
}

// --- STYLE and MENU -----------------------------------------------------------------------------

// Title, then items up to the first empty field; each "caption|shortcut".
void AddMenu(Dialog& d, FieldList& fields) {
  MenuSpec menu;
  menu.title = fields.NextField();
  while (!fields.Empty()) {
    const std::string field = fields.NextField();
    // An empty field ends the menu even when more fields follow; those stay in the list.
    if (field.empty()) break;
    const std::size_t bar = field.find('|');
    // Without a "|" the substr takes the whole field as the caption, and the shortcut keeps its
    // default. "Save|Ctrl+S" gives the caption "Save" and looks up the shortcut "CTRL+S".
    MenuSpec::Item item{field.substr(0, bar)};
    if (bar != std::string::npos) item.shortcut = ShortcutFromText(Upper(field.substr(bar + 1, 99)));
    menu.items.push_back(item);
  }
  Dialogs().AddMenu(d.window, menu);
}

// An item of the dialog's DDE server: without one, nothing is made.
bool ReadDdeItem(const Dialog& d, FieldList&, ElementSpec&) {
  // The dialog must already be a DDE server when the item is added. Otherwise the error is set and
  // false stops the creation.
  if (d.ddeServer) return true;
  SetError(kErrElementNotCreated);
  return false;
}
// Blanks are trimmed on reading, not on setting. The copy is made within the same expression,
// while the text that Trimmed works on still exists.
std::string TrimmedCaptionText(Element& e) { return std::string(Trimmed(Dialogs().ElementText(e.handle))); }

using K = ElementKind;
// One row holds all that sets a type apart, and a field left out keeps ElementType's default;
// TIME, for one, names no set, clear or text. Neighbouring words in the packed text may share
// letters, as EDIT, TEXT and TASKICON do, and LIST lies inside BITLIST. A new type needs both its
// word in this text and a row.
constexpr auto kTypes = MakeKeywordTable<ElementType>(
    "STYLEBUTTONEDITEXTASKICONCHECKGROUPROGRESSTATUSBITLISTABITMAPMENURADIOBITCOMBOBITBTNTRACKBARSPIN"
    "CALENDARTIMESCOPEPIECHARTLEVELANIICONCOLORGRIDGRADIENTSHAPEDDEITEMLINETABLE",
    {
        {"STYLE", {.addInstead = AddStyles}},
        {"MENU", {.addInstead = AddMenu}},
        {"DDEITEM", {.kind = K::DdeItem, .placement = Placement::None, .read = ReadDdeItem,
                     .styleWords = StyleWords::None, .cursorWords = false, .styleParts = StyleParts::None,
                     .set = SetCaptionValue, .text = TrimmedCaptionText}},
        {"BUTTON", {.kind = K::Button, .width = 64, .height = 24, .read = ReadButton, .styleWord = ButtonWord,
                    .styleParts = StyleParts::Font, .set = SetCaptionValue}},
        {"EDIT", {.kind = K::Edit, .width = 180, .read = ReadCaptionAndHint, .styleWord = EditWord,
                  .set = SetCaptionValue, .clear = ClearCaption, .text = CaptionText}},
        {"TEXT", {.kind = K::Text, .height = kOneRow, .read = ReadText, .styleWord = TextWord, .set = SetCaptionValue,
                  .clear = ClearCaption, .text = CaptionText}},
        {"CHECK", {.kind = K::Check, .width = 180, .height = kOneRow, .read = ReadCheck, .styleWord = ClickWord,
                   .set = SetCheckValue, .clear = ClearCheck, .text = CheckText}},
        {"RADIO", {.kind = K::Radio, .width = 80, .container = true, .read = ReadRadio, .styleWord = ClickWord,
                   .set = SetRadioValue, .clear = ClearRadio, .text = RadioText}},
        {"GROUP", {.kind = K::Group, .width = 180, .height = 40, .container = true, .read = ReadCaptionAndHint,
                   .styleWords = StyleWords::OneField, .set = SetCaptionValue}},
        {"LINE", {.kind = K::Line, .width = 180, .height = 40, .container = true, .read = ReadNothing,
                  .styleWords = StyleWords::OneField}},
        {"PROGRESS", {.kind = K::Progress, .width = 150, .height = 24, .read = ReadPositionAndHint,
                      .styleWord = ProgressWord, .styleParts = StyleParts::GaugeColours, .set = SetGaugeValue,
                      .clear = ClearGauge}},
        {"TRACKBAR", {.kind = K::Trackbar, .width = 180, .height = 24, .read = ReadTrackbar, .styleWord = TrackbarWord,
                      .styleParts = StyleParts::None, .settle = SettleTrackbar, .set = SetTrackbarValue,
                      .clear = ClearTrackbar, .text = TrackbarText}},
        {"STATUS", {.kind = K::Status, .placement = Placement::Docked, .read = ReadStatus,
                    .styleWords = StyleWords::OneField, .cursorWords = false, .styleParts = StyleParts::Font,
                    .set = SetStatusValue, .clear = ClearStatus}},
        {"BITMAP", {.kind = K::Bitmap, .width = 32, .height = 32, .read = ReadBitmap, .styleWord = BitmapWord,
                    .styleParts = StyleParts::None, .finish = FinishBitmap, .set = SetPictureValue,
                    .clear = ClearBitmap}},
        {"BITBTN", {.kind = K::BitBtn, .width = 32, .height = 32, .read = ReadBitBtn, .styleWord = ButtonWord,
                    .styleParts = StyleParts::Font, .finish = FinishPicture, .set = SetBitBtnValue}},
        {"LEVEL", {.kind = K::Level, .width = 24, .height = 150, .read = ReadPositionAndHint,
                   .styleWord = ClickBeginningWord, .styleParts = StyleParts::GaugeColours, .set = SetGaugeValue}},
        {"PIECHART", {.kind = K::PieChart, .width = 50, .height = 50, .read = ReadPositionAndHint,
                      .styleWord = ClickBeginningWord, .styleParts = StyleParts::GaugeColours, .set = SetGaugeValue}},
        {"BITLIST", {.kind = K::BitList, .width = 180, .height = kEightRows, .read = ReadHint, .styleWord = BitListWord,
                     .settle = SettleItemHeight, .finish = FinishBitList, .set = SetItemListValue, .clear = ClearItemList, .text = ItemListText}},
        {"BITCOMBO", {.kind = K::BitCombo, .width = 180, .height = kOneRow, .read = ReadCaptionAndHint,
                      .styleWord = BitComboWord, .settle = SettleItemHeight, .finish = FinishBitList, .set = SetBitComboValue,
                      .clear = ClearBitCombo, .text = BitComboText}},
        {"SCOPE", {.kind = K::Scope, .width = 100, .height = 40, .read = ReadScope, .styleWord = ScopeWord,
                   .styleParts = StyleParts::GaugeColours, .set = SetGaugeValue}},
        {"ANIICON", {.kind = K::AniIcon, .width = 32, .height = 32, .read = ReadImageAndHint, .styleWord = AniIconWord,
                     .styleParts = StyleParts::Background, .finish = FinishPicture, .set = SetPictureValue}},
        {"COLORGRID", {.kind = K::ColorGrid, .width = 100, .height = 100, .read = ReadColorGrid, .styleWord = ClickWord,
                       .styleParts = StyleParts::Background}},
        {"GRADIENT", {.kind = K::Gradient, .width = 50, .height = 50, .read = ReadColours, .styleWord = GradientWord,
                      .styleParts = StyleParts::None, .set = SetFigure}},
        {"SHAPE", {.kind = K::Shape, .width = 50, .height = 50, .read = ReadColours, .styleWord = ShapeWord,
                   .styleParts = StyleParts::None, .set = SetFigure}},
        {"TASKICON", {.kind = K::TaskIcon, .placement = Placement::None, .read = ReadImageAndHint,
                      .styleWords = StyleWords::None, .styleParts = StyleParts::None, .finish = FinishBitmap,
                      .set = SetTaskIconValue}},
        {"LIST", {.kind = K::List, .width = 180, .height = kEightRows, .read = ReadHint, .styleWord = ListWord,
                  .finish = FinishItemList, .set = SetItemListValue, .clear = ClearItemList, .text = ItemListText}},
        {"COMBO", {.kind = K::Combo, .width = 180, .height = kOneRow, .read = ReadCaptionAndHint,
                   .styleWord = ComboWord, .finish = FinishItemList, .set = SetComboValue, .clear = ClearCombo,
                   .text = CaptionText}},
        {"TABLE", {.kind = K::Table, .width = 180, .height = kEightRows, .read = ReadTableFields,
                   .styleWord = TableWord, .finish = FinishItemList, .set = SetItemListValue, .text = ItemListText}},
        {"TAB", {.kind = K::Tab, .width = 220, .height = 140, .container = true, .read = ReadTabFields,
                 .styleWords = StyleWords::OneField, .set = SetTabValue}},
        {"SPIN", {.kind = K::Spin, .width = 100, .height = 24, .read = ReadSpinFields, .styleWord = SpinWord,
                  .set = SetGaugeValue, .clear = ClearGauge, .text = GaugeText}},
        // Placed without a size, a calendar takes the size that shows a whole month in its font.
        {"CALENDAR", {.kind = K::Calendar, .read = ReadCalendarFields,
                      .styleWord = CalendarWord, .set = SetCalendarValue, .clear = ClearCalendar,
                      .text = CalendarText}},
        {"TIME", {.kind = K::Time, .width = 100, .height = 24, .read = ReadHint, .styleWord = TimeWord}},
    });
// Checked while compiling: packed text and rows that disagree stop the build, since
// FindElementType relies on a position in the text leading to the right row.
static_assert(kTypes.Consistent() && kTypes.SpelledByRows());

}  // namespace

// The word must already be upper-cased. The handler is null when the position belongs to no row,
// so callers have to test it; otherwise it points into the constant table and stays valid for the
// whole run.
TypeWord FindElementType(std::string_view upper) {
  const std::size_t position = FindKeyword(kTypes.Packed(), upper);
  const auto* row = kTypes.AtPosition(position);
  return {position, row ? &row->handler : nullptr};
}

std::vector<std::string_view> ElementTypeWords() {
  std::vector<std::string_view> words;
  // The words come in row order and include STYLE and MENU, which are accepted as type words but
  // make no element.
  for (const auto& row : kTypes.Rows()) words.push_back(row.word);
  return words;
}
std::string_view ElementTypeKeywords() { return kTypes.Packed(); }

const ElementType* TypeOf(ElementKind kind) {
  // STYLE and MENU rows name no kind, so their kind field holds just a default. Skipping rows with
  // addInstead keeps that default from being taken for a real type.
  for (const auto& row : kTypes.Rows())
    if (!row.handler.addInstead && row.handler.kind == kind) return &row.handler;
  return nullptr;
}

}  // namespace taluma::dialogs
