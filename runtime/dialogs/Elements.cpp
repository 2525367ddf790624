#include "dialogs/Elements.h"

#include <algorithm>
#include <utility>

#include "dialogs/ElementTypes.h"
#include "dialogs/ExternalElements.h"
#include "dialogs/Images.h"
#include "language/ErrorCodes.h"
#include "language/Keywords.h"
#include "language/Lists.h"
#include "language/Lookups.h"
#include "language/Runtime.h"
#include "language/Values.h"

namespace taluma::dialogs {
namespace {

// Cursor words: slots of six letters. The cursors themselves come with the cursor work; for now a
// cursor word is accepted where the element takes one, so scripts that name one are not refused.
constexpr PackedWords kCursors{
    "_____NONE__ARROW_CROSS_IBEAM_SIZE__NESW__NS____NWSE__WE____UP____WAIT__DRAG__NODROPHSPLITVSPLITMULTID"
    "SQLW__NO____APPST_HELP__HAND__CUSTOM"};
// The slot of a cursor word; the two letters NO first occur inside NONE but mean "not allowed".
int CursorSlot(std::string_view upper) {
  if (upper == "NO") return 18;
  if (const auto p = kCursors.Find(upper.substr(0, 6)); p > 0) return static_cast<int>(p / 6);
  // SQLWAIT and APPSTARTING name the slots SQLW and APPST, whose six letters are padded: a shorter
  // beginning counts when it starts a slot.
  for (std::size_t n = 5; n >= 4 && upper.size() > n; --n)
    if (const auto p = kCursors.Find(upper.substr(0, n)); p > 0 && p % 6 == 0) return static_cast<int>(p / 6);
  return 0;
}
bool IsCursorWord(std::string_view upper) { return CursorSlot(upper) > 0; }

// A style word that names a style of the dialog being added to: its parts go into the element's description.
bool ApplyNamedStyle(StyleParts parts, std::string_view upper, ElementSpec& spec) {
  const int current = CurrentDialogIndex();
  if (parts == StyleParts::None || current < 0 || current >= static_cast<int>(DialogList().size())) return false;
  const TextStyle* style = FindStyle(*DialogList()[static_cast<std::size_t>(current)], upper);
  if (!style) return false;
  TextStyle& to = spec.style;
  if (!spec.styled) to = TextStyle{};
  spec.styled = true;
  to.name = style->name;
  if (parts == StyleParts::Font || parts == StyleParts::FontAndColours) {
    // Each style starts again from the dialog's font.
    to.font = style->font;
    to.size = style->size;
    to.bold = style->bold, to.italic = style->italic, to.strikeOut = style->strikeOut, to.underline = style->underline;
    to.align = style->align;
  }
  if (parts == StyleParts::FontAndColours) {
    if (style->background != -1) to.background = style->background;
    if (style->text != -1) to.text = style->text;
  } else if (parts == StyleParts::GaugeColours && style->background != -1) {
    to.background = style->background;
    to.text = style->text;
  } else if (parts == StyleParts::Background && style->background != -1) {
    to.background = style->background;
  }
  return true;
}

// An image source for the window side: a resource reference ("#name") as it stands, a file located
// as data files are, with its "|n" suffix kept.
std::string LocateImage(const std::string& source) {
  if (source.empty() || source[0] == '#') return source;
  const std::size_t bar = source.find('|');
  const std::string file = Files().ResolveDataFile(source.substr(0, bar));
  return bar == std::string::npos ? file : file + source.substr(bar);
}

int RowHeight(int ppi) { return ppi / 6 + 2; }

// A word that is one of the type's own style words, or a cursor word where the type takes those.
// Named styles come first; a word that is none of these is error 16.
void ApplyStyleWords(const ElementType& t, FieldList& fields, ElementSpec& spec) {
  do {
    const std::string word = Upper(Trimmed(fields.NextField()));
    if (word.empty()) continue;
    if (ApplyNamedStyle(t.styleParts, word, spec)) continue;
    const unsigned flagsBefore = spec.flags;
    const int variantBefore = spec.variant, heightBefore = spec.itemHeight;
    const bool own = t.styleWord && t.styleWord(word, spec);
    const bool cursor = t.cursorWords && IsCursorWord(word);
    if (!own && !cursor) {
      SetError(kErrBadColourOrStyle);
      continue;
    }
    // A word the type took as none of its own keywords but as a cursor: the element's cursor.
    if (cursor && spec.flags == flagsBefore && spec.variant == variantBefore && spec.itemHeight == heightBefore)
      spec.cursor = CursorSlot(word);
  } while (t.styleWords == StyleWords::Rest && !fields.Empty());
}

// The name field of a new element: a valid identifier the dialog does not use yet; otherwise the
// error is set and nothing is to be made.
bool TakeNewName(Dialog& d, FieldList& fields, std::string& name) {
  name = fields.NextField();
  if (!IsIdentifier(name)) {
    SetError(kErrNoSuchElement);
    return false;
  }
  if (FindElement(d, name)) {
    SetError(kErrElementNotCreated);
    return false;
  }
  return true;
}

}  // namespace

// STYLE records: name, font, size, flags, background, text colour; repeated until an empty name.
void AddStyles(Dialog& d, FieldList& fields) {
  while (!fields.Empty()) {
    std::string name = Upper(Trimmed(fields.NextField()));
    if (name.empty()) return;
    if (name.size() > 16) name.resize(16);
    if (FindStyle(d, name)) {
      SetError(kErrElementExists);
      continue;  // the next field is the next style's name
    }
    TextStyle st;
    st.name = name;
    st.font = fields.NextField().substr(0, 32);
    const std::string size = fields.NextField();
    const std::int32_t n = size.empty() ? 0 : ReadInt(size);
    st.size = n != kNotANumber && n >= 6 ? n : 0;
    for (char c : fields.NextField()) switch (UpperAscii(c)) {
        case 'B': st.bold = true; break;
        case 'I': st.italic = true; break;
        case 'S': st.strikeOut = true; break;
        case 'U': st.underline = true; break;
        case 'L': st.align = 0; break;
        case 'R': st.align = 1; break;
        case 'C': st.align = 2; break;
        default: break;
      }
    st.background = ColourFromText(Upper(Trimmed(fields.NextField())));
    st.text = ColourFromText(Upper(Trimmed(fields.NextField())));
    d.styles.push_back(std::move(st));
  }
}

bool KeywordFlag(std::string_view upper, std::initializer_list<std::pair<std::string_view, unsigned>> words,
                 unsigned& flags) {
  for (const auto& [word, bit] : words)
    if (upper == word) {
      flags |= bit;
      return true;
    }
  return false;
}

int NumberOr(const std::string& field, int fallback) {
  if (field.empty()) return fallback;
  const std::int32_t n = ReadInt(field);
  return n == kNotANumber ? fallback : n;
}

std::vector<std::string> SplitBar(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  while (true) {
    const std::size_t bar = text.find('|', from);
    parts.push_back(text.substr(from, std::min<std::size_t>(98, bar == std::string::npos ? text.npos : bar - from)));
    if (bar == std::string::npos) break;
    from = bar + 1;
  }
  return parts;
}

std::string ImageSourceFile(const std::string& source) { return LocateImage(source); }

int CursorSlotOf(std::string_view upperWord) { return upperWord.empty() ? 0 : CursorSlot(upperWord); }

std::string FieldList::NextField() {
  const std::size_t nul = rest_.find('\0');
  if (nul == std::string::npos) return std::exchange(rest_, {});
  std::string field = rest_.substr(0, nul);
  rest_.erase(0, nul + 1);
  if (rest_.size() > 1024) rest_.resize(1024);
  return field;
}

ElementHandle FindContainer(const std::vector<ContainerBox>& containers, int& top, int& left) {
  ElementHandle parent = 0;
  for (const ContainerBox& c : containers) {
    if (c.parent != parent) continue;
    if (c.top <= top && top < c.top + c.height && c.left <= left && left < c.left + c.width) {
      parent = c.handle;
      top -= c.top;
      left -= c.left;
    }
  }
  return parent;
}

namespace {
// v x num / den to the nearest whole number (halves away from zero).
int Ratio(int v, int num, int den) {
  if (num <= 0 || den <= 0 || num == den) return v;
  const long long p = static_cast<long long>(v) * num;
  return static_cast<int>((p >= 0 ? p + den / 2 : p - den / 2) / den);
}
}  // namespace

int ScaleWithFont(int v, Axis axis) {
  if (CurrentSettings().dialogScaleGiven) return v;
  const FontScale f = Dialogs().DialogFontScale();
  return axis == Axis::Across ? Ratio(v, f.across, f.acrossAt96) : Ratio(v, f.down, f.downAt96);
}

int ScaleToScreen(int v, Axis axis) {
  const Settings& st = CurrentSettings();
  if (!st.dialogScaleGiven) return ScaleWithFont(v, axis);
  const int s = st.dialogScale;
  return s > 0 ? static_cast<int>(static_cast<long long>(v) * Dialogs().PixelsPerInch() / s) : v;
}

int ScaleToDesign(int v, Axis axis) {
  const Settings& st = CurrentSettings();
  if (!st.dialogScaleGiven) {
    const FontScale f = Dialogs().DialogFontScale();
    return axis == Axis::Across ? Ratio(v, f.acrossAt96, f.across) : Ratio(v, f.downAt96, f.down);
  }
  const int s = st.dialogScale, ppi = Dialogs().PixelsPerInch();
  return s > 0 && ppi > 0 ? static_cast<int>(static_cast<long long>(v) * s / ppi) : v;
}

namespace {

// Top, left, width and height: scaled, and relative to the innermost container that holds the point.
void Place(Dialog& d, int width, int height, FieldList& fields, ElementSpec& spec) {
  DialogPlatform& platform = Dialogs();
  // Scaled with the font, the row is the one of the 96 pixels per inch the dialog is written for.
  const int row = RowHeight(CurrentSettings().dialogScaleGiven ? platform.PixelsPerInch() : 96);
  const int defaultHeight = height == kOneRow ? row : height == kEightRows ? 8 * row : height;
  int top = ScaleToScreen(NumberOr(fields.NextField(), 10), Axis::Down);
  int left = ScaleToScreen(NumberOr(fields.NextField(), 10), Axis::Across);
  spec.width = ScaleToScreen(NumberOr(fields.NextField(), width), Axis::Across);
  const std::string givenHeight = fields.NextField();
  // Under OPTION SCALE a height of rows is the screen's own already: only what the script gives scales.
  const bool given = !givenHeight.empty() && ReadInt(givenHeight) != kNotANumber;
  const bool screenRows = CurrentSettings().dialogScaleGiven && defaultHeight != height && !given;
  spec.height = screenRows ? defaultHeight : ScaleToScreen(NumberOr(givenHeight, defaultHeight), Axis::Down);
  std::vector<ContainerBox> boxes;
  for (const Element& e : d.elements) {
    if (!e.container) continue;
    const ElementPlace p = platform.PlaceOf(e.handle);
    boxes.push_back({e.handle, e.parent, p.top, p.left, p.width, p.height});
  }
  spec.parent = FindContainer(boxes, top, left);
  spec.top = top;
  spec.left = left;
  if (spec.height < 0) spec.height = 0;
}

// Any word that is no type word names a type an extension library registered, or nothing.
void AddExternal(Dialog& d, const std::string& written, FieldList& fields) {
  const std::string type = Upper(written);
  const ExternalType* external = IsIdentifier(type) ? FindExternalType(type) : nullptr;
  if (!external) {
    SetError(kErrBadCommandArg);
    return;
  }
  ElementSpec spec;
  spec.kind = ElementKind::External;
  if (!TakeNewName(d, fields, spec.name)) return;
  Place(d, 0, 0, fields, spec);
  AddExternalElement(d, *external, written, spec, fields);
}

void MakeElement(Dialog& d, const ElementType& t, ElementSpec& spec) {
  if (d.design && t.placement != Placement::Docked) {
    // Elements are selected, not used: their exits and double clicks are not wired.
    spec.flags &= ~(kElemExit | kElemDblClick);
    spec.flags |= kElemDesign;
  }
  const ElementHandle h = Dialogs().CreateElement(d.window, spec);
  if (h == 0) {
    SetError(kErrElementNotCreated);
    return;
  }
  d.elements.push_back({spec.name, t.kind, h, spec.parent, t.container, spec.items,
                        (spec.flags & kElemVertical) != 0, nullptr, spec.flags, nullptr});
  if (t.finish) t.finish(d, d.elements.back(), spec);
}

}  // namespace

void AddElement(Dialog& d, FieldList fields) {
  if (fields.Empty()) return;
  const std::string written = fields.NextField();
  const TypeWord found = FindElementType(Upper(written));
  if (found.position == 0) return AddExternal(d, written, fields);
  if (!found.type) {
    // A type of the language this runtime does not make yet: refused plainly, nothing half made.
    SetError(kErrElementNotCreated);
    return;
  }
  const ElementType& t = *found.type;
  if (t.addInstead) return t.addInstead(d, fields);
  ElementSpec spec;
  spec.kind = t.kind;
  if (!TakeNewName(d, fields, spec.name)) return;
  if (t.placement == Placement::Fields) Place(d, t.width, t.height, fields, spec);
  if (!t.read(d, fields, spec)) return;
  if (t.styleWords != StyleWords::None) ApplyStyleWords(t, fields, spec);
  if (t.settle) t.settle(spec);
  MakeElement(d, t, spec);
}

int ItemImageIndex(Dialog& d, const std::string& source) {
  const std::string key = ItemImageKey(source);
  const auto known = std::find(d.imageKeys.begin(), d.imageKeys.end(), key);
  if (known != d.imageKeys.end()) return static_cast<int>(known - d.imageKeys.begin());
  const ImageRef ref = ParseImageRef(source, true);
  const int index = Dialogs().AddItemImage(
      d.window, ref.resource ? source.substr(0, source.find_first_of(",|")) : Files().ResolveDataFile(ref.name), ref.index);
  if (index < 0) return -1;
  d.imageKeys.push_back(key);
  return index;
}

void ElementList::Insert(int index, const std::string& text) {
  if (kind_ != ListKind::BitList && kind_ != ListKind::BitCombo && kind_ != ListKind::Table)
    return Dialogs().InsertItem(handle_, index, text);
  const ItemText item = SplitItemText(text, CurrentSettings().fieldSep);
  int image = -1;
  if (!item.image.empty())
    if (const int d = IndexOf(dialog_); d >= 0) image = ItemImageIndex(*DialogList()[static_cast<std::size_t>(d)], item.image);
  Dialogs().InsertItem(handle_, index, item.text, image);
}

std::size_t ElementList::Count() const { return static_cast<std::size_t>(std::max(0, Dialogs().ItemCount(handle_))); }
int ElementList::Index() const { return Dialogs().ItemIndex(handle_); }
void ElementList::SetIndex(int index) { Dialogs().SetItemIndex(handle_, index < static_cast<int>(Count()) ? index : -1); }
void ElementList::Advance() {
  const int next = Index() + 1;
  SetIndex(next < static_cast<int>(Count()) ? next : -1);
}
std::string ElementList::Item(std::size_t i, int column) const {
  return Dialogs().ItemText(handle_, static_cast<int>(i), kind_ == ListKind::Table ? column : -1);
}
// Only a table sorts as an element: by its 1-based column (<= 1 the caption).
bool ElementList::Sort(int column) {
  if (kind_ != ListKind::Table) return false;
  Dialogs().SortItems(handle_, std::max(column, 1) - 1, false);
  return true;
}
bool ElementList::Reverse(int column) {
  if (kind_ != ListKind::Table) return false;
  Dialogs().SortItems(handle_, std::max(column, 1) - 1, true);
  return true;
}
void ElementList::Add(const std::string& text) { Insert(-1, text); }
void ElementList::InsertAtCurrent(const std::string& text) { Insert(std::max(Index(), 0), text); }
void ElementList::ReplaceCurrent(const std::string& text) {
  const int i = Index();
  if (i < 0) {
    Add(text);
    return;
  }
  Dialogs().DeleteItem(handle_, i);
  Insert(i, text);
  SetIndex(i);
}
void ElementList::DeleteCurrent() {
  const int i = Index();
  if (i >= 0) Dialogs().DeleteItem(handle_, i);
}
void ElementList::Clear() { Dialogs().ClearItems(handle_); }
std::size_t ElementList::SelectedCount() const {
  if (!MultiSelect()) return Index() >= 0 ? 1 : 0;
  std::size_t n = 0;
  for (std::size_t i = 0; i < Count(); ++i)
    if (IsSelected(i)) ++n;
  return n;
}
bool ElementList::MultiSelect() const { return Dialogs().MultiSelect(handle_); }
bool ElementList::IsSelected(std::size_t i) const { return Dialogs().ItemSelected(handle_, static_cast<int>(i)); }

}  // namespace taluma::dialogs
