#include "dialogs/Elements.h"

#include <algorithm>
#include <utility>

#include "dialogs/ExternalElements.h"
#include "dialogs/ListElements.h"
#include "language/ErrorCodes.h"
#include "language/Keywords.h"
#include "language/Lists.h"
#include "language/Lookups.h"
#include "language/Runtime.h"
#include "language/Values.h"

namespace taluma::dialogs {
namespace {

constexpr PackedWords kTypes{
    "STYLEBUTTONEDITEXTASKICONCHECKGROUPROGRESSTATUSBITLISTABITMAPMENURADIOBITCOMBOBITBTNTRACKBARSPIN"
    "CALENDARTIMESCOPEPIECHARTLEVELANIICONCOLORGRIDGRADIENTSHAPEDDEITEMLINETABLE"};
constexpr KeywordList kTypeWords{
    kTypes.Text(),
    "STYLE BUTTON EDIT TEXT TASKICON CHECK GROUP PROGRESS STATUS BITLIST LIST TAB BITMAP MENU RADIO BITCOMBO "
    "COMBO BITBTN TRACKBAR SPIN CALENDAR TIME SCOPE PIECHART LEVEL ANIICON COLORGRID GRADIENT SHAPE DDEITEM LINE "
    "TABLE"};
static_assert(kTypeWords.Consistent());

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

constexpr PackedWords kScopeWords{"CLICKFASTSLOWMEDIUM"};
constexpr PackedWords kAniIconWords{"CLICKTRANSPARENT"};
constexpr PackedWords kGradientWords{
    "TOPTOBOTTBOTTOMTOTLEFTTORIGRIGHTTOLEEDGESTOCECENTERTOEHCENTERTOEDGESTOHCVCENTERTOEDGESTOVCTOPLEFT__"
    "BOTTOMLEFTOPRIGHT_BOTTOMRIGELLIPTICIELLIPTICO"};
constexpr PackedWords kShapeWords{"RECTANSQUAREROUNDRROUNDSELLIPSCIRCLE"};

// A gradient direction word on its first 9 letters; -1 when it is none.
int GradientDirection(std::string_view upper) {
  const auto p = kGradientWords.Find(upper.substr(0, 9));
  return p % 9 == 1 ? static_cast<int>(p / 9) : -1;
}
// A shape word on its first 6 letters; -1 when it is none.
int ShapeWord(std::string_view upper) {
  const auto p = kShapeWords.Find(upper.substr(0, 6));
  return p % 6 == 1 ? static_cast<int>(p / 6) : -1;
}
bool BeginsFitToDialog(std::string_view upper) {
  return !upper.empty() && upper.size() <= 11 && std::string_view("FITTODIALOG").substr(0, upper.size()) == upper;
}

// Which parts of a named style a type takes.
enum class StyleParts { None, Font, FontAndColours, GaugeColours, Background };
StyleParts StylePartsOf(ElementKind kind) {
  switch (kind) {
    case ElementKind::Button:
    case ElementKind::BitBtn:
    case ElementKind::Status: return StyleParts::Font;
    case ElementKind::Progress:
    case ElementKind::Scope:
    case ElementKind::PieChart:
    case ElementKind::Level: return StyleParts::GaugeColours;
    case ElementKind::AniIcon:
    case ElementKind::ColorGrid: return StyleParts::Background;
    case ElementKind::Bitmap:
    case ElementKind::Trackbar:
    case ElementKind::Gradient:
    case ElementKind::Shape:
    case ElementKind::TaskIcon: return StyleParts::None;
    default: return StyleParts::FontAndColours;
  }
}

// A style word that names a style of the dialog being added to: its parts go into the element's description.
bool ApplyNamedStyle(ElementKind kind, std::string_view upper, ElementSpec& spec) {
  const StyleParts parts = StylePartsOf(kind);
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

// An image source for the window side: a resource reference ("#name") as it stands, a file located
// as data files are, with its "|n" suffix kept.
std::string LocateImage(const std::string& source) {
  if (source.empty() || source[0] == '#') return source;
  const std::size_t bar = source.find('|');
  const std::string file = Files().ResolveDataFile(source.substr(0, bar));
  return bar == std::string::npos ? file : file + source.substr(bar);
}

constexpr PackedWords kProgressWords{"CLICKSMOOTHVERHOR"};
constexpr PackedWords kTrackbarWords{"CLICKVERHORIGHTLEFTBOTH"};

int RowHeight(int ppi) { return ppi / 6 + 2; }

// A whole-number field: the number, or the default when empty or not a number.
int NumberOr(const std::string& field, int fallback) {
  if (field.empty()) return fallback;
  const std::int32_t n = ReadInt(field);
  return n == kNotANumber ? fallback : n;
}

// One style word of a type that knows only whole-word keywords: true when it was one of `words`.
bool Keyword(std::string_view upper, std::initializer_list<std::pair<std::string_view, unsigned>> words,
             unsigned& flags) {
  for (const auto& [word, bit] : words)
    if (upper == word) {
      flags |= bit;
      return true;
    }
  return false;
}

void ApplyStyleWords(ElementKind kind, FieldList& fields, ElementSpec& spec, bool oneField) {
  do {
    const std::string word = Upper(Trimmed(fields.NextField()));
    if (word.empty()) continue;
    if (ApplyNamedStyle(kind, word, spec)) continue;
    const unsigned flagsBefore = spec.flags;
    const int variantBefore = spec.variant, heightBefore = spec.itemHeight;
    bool known = false;
    switch (kind) {
      case ElementKind::Button:
        known = IsCursorWord(word) || Keyword(word, {{"DEFAULT", kElemDefault}, {"MOUSEOVER", kElemMouseOver}}, spec.flags);
        break;
      case ElementKind::Edit:
        known = Keyword(word,
                        {{"PASSWORD", kElemPassword}, {"EXIT", kElemExit}, {"MULTI", kElemMulti}, {"WRAP", kElemWrap},
                         {"SCROLL", kElemScroll}, {"READONLY", kElemReadOnly}, {"TABS", kElemTabs}},
                        spec.flags) ||
                IsCursorWord(word);
        break;
      case ElementKind::Text:
        Keyword(word, {{"TRANSPARENT", kElemTransparent}, {"CLICK", kElemClick}}, spec.flags);
        known = true;  // a text ignores words it does not know
        break;
      case ElementKind::Check:
      case ElementKind::Radio:
        known = IsCursorWord(word) || Keyword(word, {{"CLICK", kElemClick}}, spec.flags);
        break;
      case ElementKind::Group:
      case ElementKind::Line:
        known = IsCursorWord(word);
        break;
      case ElementKind::Progress: {
        if (IsCursorWord(word)) {
          known = true;
          break;
        }
        switch (kProgressWords.Find(std::string_view(word).substr(0, 3))) {
          case kProgressWords["CLICK"]: spec.flags |= kElemClick; known = true; break;
          case kProgressWords["SMOOTH"]: spec.flags |= kElemSmooth; known = true; break;
          case kProgressWords["VER"]: spec.flags |= kElemVertical; known = true; break;
          case kProgressWords["HOR"]: spec.flags &= ~kElemVertical; known = true; break;
          default: break;
        }
        break;
      }
      case ElementKind::Trackbar:
        switch (kTrackbarWords.Find(std::string_view(word).substr(0, 3))) {
          case kTrackbarWords["CLICK"]: spec.flags |= kElemClick; known = true; break;
          case kTrackbarWords["VER"]: spec.flags |= kElemVertical; known = true; break;
          case kTrackbarWords["HOR"]: spec.flags &= ~kElemVertical; known = true; break;
          case kTrackbarWords["RIGHT"]:
          case kTrackbarWords["LEFT"]:
          case kTrackbarWords["BOTH"]: known = true; break;  // the system track bar draws ticks below
          default: known = IsCursorWord(word); break;
        }
        break;
      case ElementKind::Status:
        known = false;  // only style names, which come with STYLE records
        break;
      case ElementKind::BitList:
      case ElementKind::BitCombo:
        if (word.rfind("HEIGHT", 0) == 0) {
          const std::int32_t n = ReadInt(Trimmed(std::string_view(word).substr(6, 15)));
          spec.itemHeight = n == kNotANumber ? 18 : n;
          known = true;
          break;
        }
        known = Keyword(word, {{"SORTED", kElemSorted}, {"CLICK", kElemClick}}, spec.flags) ||
                (kind == ElementKind::BitList
                     ? Keyword(word, {{"MULTI", kElemMulti}, {"DBLCLICK", kElemDblClick}}, spec.flags)
                     : Keyword(word, {{"EXIT", kElemExit}}, spec.flags)) ||
                IsCursorWord(word);
        break;
      case ElementKind::BitBtn:
        known = IsCursorWord(word) ||
                Keyword(word, {{"DEFAULT", kElemDefault}, {"MOUSEOVER", kElemMouseOver}}, spec.flags);
        break;
      case ElementKind::Level:
      case ElementKind::PieChart:
        // Any non-empty beginning of CLICK.
        known = std::string_view("CLICK").substr(0, word.size()) == word && word.size() <= 5;
        if (known) spec.flags |= kElemClick;
        else known = IsCursorWord(word);
        break;
      case ElementKind::List:
      case ElementKind::Combo:
      case ElementKind::Table:
      case ElementKind::Tab:
      case ElementKind::Spin:
      case ElementKind::Calendar:
      case ElementKind::Time:
        // Own keywords before cursors: MULTI would otherwise be the MULTIDRAG cursor.
        known = ListElementStyleWord(kind, word, spec) || IsCursorWord(word);
        break;
      case ElementKind::External: break;  // its fields are the library's
      case ElementKind::Bitmap:
        known = IsCursorWord(word) ||
                Keyword(word, {{"STRETCH", kElemStretch}, {"CLICK", kElemClick}, {"MOUSEOVER", kElemMouseOver}},
                        spec.flags) ||
                word.rfind("INV", 0) == 0;
        if (word.rfind("INV", 0) == 0) {
          // Part of a shaped dialog's region: its pixels other than the colour after the blank (none:
          // the top-left pixel's).
          spec.flags |= kElemInvisible;
          const std::size_t blank = word.find(' ');
          if (blank != std::string::npos) spec.colour1 = ColourFromText(Trimmed(std::string_view(word).substr(blank)));
        }
        break;
      case ElementKind::Scope:
        switch (kScopeWords.Find(word)) {
          case kScopeWords["CLICK"]: spec.flags |= kElemClick; known = true; break;
          case kScopeWords["FAST"]: spec.variant = 1; known = true; break;
          case kScopeWords["MEDIUM"]: spec.variant = 50; known = true; break;
          case kScopeWords["SLOW"]: spec.variant = 100; known = true; break;
          default: known = IsCursorWord(word); break;
        }
        break;
      case ElementKind::AniIcon:
        switch (kAniIconWords.Find(word)) {
          case kAniIconWords["CLICK"]: spec.flags |= kElemClick; known = true; break;
          case kAniIconWords["TRANSPARENT"]: spec.flags |= kElemTransparent; known = true; break;
          default: known = IsCursorWord(word); break;
        }
        break;
      case ElementKind::ColorGrid:
        known = IsCursorWord(word) || Keyword(word, {{"CLICK", kElemClick}}, spec.flags);
        break;
      case ElementKind::Gradient: {
        const int dir = GradientDirection(word);
        if (dir >= 0) spec.variant = dir;
        else if (BeginsFitToDialog(word)) spec.flags |= kElemFitToDialog;
        known = dir >= 0 || BeginsFitToDialog(word) || IsCursorWord(word) ||
                Keyword(word, {{"CLICK", kElemClick}}, spec.flags);
        break;
      }
      case ElementKind::Shape: {
        const int figure = ShapeWord(word);
        if (figure >= 0) spec.variant = figure;
        else if (word.rfind("INV", 0) == 0) spec.flags |= kElemInvisible;
        known = figure >= 0 || word.rfind("INV", 0) == 0 || IsCursorWord(word) ||
                Keyword(word, {{"CLICK", kElemClick}}, spec.flags);
        break;
      }
      case ElementKind::TaskIcon: break;  // takes no style words
    }
    // A word the type took as none of its own keywords but as a cursor: the element's cursor.
    if (known && kind != ElementKind::Status && spec.flags == flagsBefore && spec.variant == variantBefore &&
        spec.itemHeight == heightBefore && IsCursorWord(word))
      spec.cursor = CursorSlot(word);
    if (!known) SetError(kErrBadColourOrStyle);
  } while (!oneField && !fields.Empty());
}

// A status text: one simple panel without "|"; otherwise one panel per part, each optionally
// followed by [width and alignment], plus one empty panel after the last.
void ParsePanels(const std::string& text, ElementSpec& spec) {
  spec.items.clear();
  spec.panelWidths.clear();
  spec.panelAligns.clear();
  if (text.find('|') == std::string::npos) {
    spec.caption = text;
    return;
  }
  std::size_t from = 0;
  for (bool more = true; more;) {
    const std::size_t bar = text.find('|', from);
    more = bar != std::string::npos;
    std::string part(Trimmed(std::string_view(text).substr(from, more ? bar - from : std::string::npos)));
    from = bar + 1;
    if (!more && part.empty() && !spec.items.empty()) break;  // a trailing "|" adds no panel
    int width = -1, align = spec.items.empty() ? 0 : 2;
    const std::size_t open = part.find('[');
    if (open != std::string::npos) {
      const std::string format = Upper(std::string_view(part).substr(open + 1));
      part = std::string(Trimmed(std::string_view(part).substr(0, open)));
      char letter = ' ';
      width = BracketWidth(format, letter);  // a long run of digits must not overflow
      align = letter == 'C' ? 2 : letter == 'L' ? 0 : letter == 'R' ? 1 : align;
    }
    spec.items.push_back(part);
    spec.panelWidths.push_back(width);
    spec.panelAligns.push_back(align);
  }
  spec.items.emplace_back();
  spec.panelWidths.push_back(-1);
  spec.panelAligns.push_back(0);
}

struct TypeDefaults {
  ElementKind kind;
  int width, height;  // -1: the row height; -2: 8 rows
  bool container;
};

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

void SetFigureValue(ElementHandle e, ElementKind kind, const std::string& value) {
  // "colour;colour;word" and, for a gradient, ";FITTODIALOG" or a beginning of it.
  std::string rest = value;
  auto take = [&rest] {
    const std::size_t semi = rest.find(';');
    std::string part = rest.substr(0, semi);
    rest = semi == std::string::npos ? std::string() : rest.substr(semi + 1);
    return part;
  };
  std::vector<std::string> parts{take(), take()};
  parts.push_back(kind == ElementKind::Gradient ? take() : rest);
  parts.push_back(kind == ElementKind::Gradient ? rest : std::string());
  const std::int64_t c1 = ColourFromText(Upper(Trimmed(parts[0])));
  const std::int64_t c2 = ColourFromText(Upper(Trimmed(parts[1])));
  const std::string word = Upper(Trimmed(parts[2]));
  int variant = -1;
  unsigned flags = 0;
  if (kind == ElementKind::Gradient) {
    variant = GradientDirection(std::string_view(word).substr(0, 9));
    if (BeginsFitToDialog(Upper(Trimmed(parts[3])))) flags |= kElemFitToDialog;
  } else {
    variant = ShapeWord(std::string_view(word).substr(0, 6));
  }
  Dialogs().SetFigure(e, c1, c2, variant, flags);
}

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

KeywordList ElementTypeWords() { return kTypeWords; }

int ScaleToScreen(int v, int ppi) {
  const int s = CurrentSettings().dialogScale;
  return s > 0 ? static_cast<int>(static_cast<long long>(v) * ppi / s) : v;
}

int ScaleToDesign(int v, int ppi) {
  const int s = CurrentSettings().dialogScale;
  return s > 0 && ppi > 0 ? static_cast<int>(static_cast<long long>(v) * s / ppi) : v;
}

void AddElement(Dialog& d, FieldList fields) {
  if (fields.Empty()) return;
  const std::string written = fields.NextField();
  const std::string type = Upper(written);
  TypeDefaults t{};
  const ExternalType* external = nullptr;
  switch (kTypes.Find(type)) {
    case kTypes["BUTTON"]: t = {ElementKind::Button, 64, 24, false}; break;
    case kTypes["EDIT"]: t = {ElementKind::Edit, 180, 0, false}; break;
    case kTypes["TEXT"]: t = {ElementKind::Text, 0, -1, false}; break;
    case kTypes["CHECK"]: t = {ElementKind::Check, 180, -1, false}; break;
    case kTypes["RADIO"]: t = {ElementKind::Radio, 80, 0, true}; break;
    case kTypes["GROUP"]: t = {ElementKind::Group, 180, 40, true}; break;
    case kTypes["LINE"]: t = {ElementKind::Line, 180, 40, true}; break;
    case kTypes["PROGRESS"]: t = {ElementKind::Progress, 150, 24, false}; break;
    case kTypes["BITMAP"]: t = {ElementKind::Bitmap, 32, 32, false}; break;
    case kTypes["MENU"]: {
      // Title, then items up to the first empty field; each "caption|shortcut".
      MenuSpec menu;
      menu.title = fields.NextField();
      while (!fields.Empty()) {
        const std::string field = fields.NextField();
        if (field.empty()) break;
        const std::size_t bar = field.find('|');
        MenuSpec::Item item{field.substr(0, bar)};
        if (bar != std::string::npos) item.shortcut = ShortcutFromText(Upper(field.substr(bar + 1, 99)));
        menu.items.push_back(item);
      }
      Dialogs().AddMenu(d.window, menu);
      return;
    }
    case kTypes["TRACKBAR"]: t = {ElementKind::Trackbar, 180, 24, false}; break;
    case kTypes["BITBTN"]: t = {ElementKind::BitBtn, 32, 32, false}; break;
    case kTypes["LEVEL"]: t = {ElementKind::Level, 24, 150, false}; break;
    case kTypes["PIECHART"]: t = {ElementKind::PieChart, 50, 50, false}; break;
    case kTypes["BITLIST"]: t = {ElementKind::BitList, 180, -2, false}; break;
    case kTypes["BITCOMBO"]: t = {ElementKind::BitCombo, 180, -1, false}; break;
    case kTypes["SCOPE"]: t = {ElementKind::Scope, 100, 40, false}; break;
    case kTypes["ANIICON"]: t = {ElementKind::AniIcon, 32, 32, false}; break;
    case kTypes["COLORGRID"]: t = {ElementKind::ColorGrid, 100, 100, false}; break;
    case kTypes["GRADIENT"]: t = {ElementKind::Gradient, 50, 50, false}; break;
    case kTypes["SHAPE"]: t = {ElementKind::Shape, 50, 50, false}; break;
    case kTypes["STYLE"]: AddStyles(d, fields); return;
    case kTypes["TASKICON"]: {
      // No placement: a hidden window that puts the icon in the task tray at once.
      ElementSpec spec;
      spec.kind = ElementKind::TaskIcon;
      if (!TakeNewName(d, fields, spec.name)) return;
      spec.image = LocateImage(fields.NextField());  // empty: the dialog's icon
      spec.hint = fields.NextField();
      if (d.design) spec.flags |= kElemDesign;
      const ElementHandle h = Dialogs().CreateElement(d.window, spec);
      if (h == 0) {
        SetError(kErrElementNotCreated);
        return;
      }
      d.elements.push_back({spec.name, ElementKind::TaskIcon, h, 0, false, {}});
      return;
    }
    case kTypes["DDEITEM"]:
      // An item needs the dialog's DDE server, which this runtime does not offer: refused as a
      // dialog without DDESERVER refuses it.
      SetError(kErrElementNotCreated);
      return;
    case kTypes["LIST"]: t = {ElementKind::List, 180, -2, false}; break;
    case kTypes["COMBO"]: t = {ElementKind::Combo, 180, -1, false}; break;
    case kTypes["TABLE"]: t = {ElementKind::Table, 180, -2, false}; break;
    case kTypes["TAB"]: t = {ElementKind::Tab, 220, 140, true}; break;
    case kTypes["SPIN"]: t = {ElementKind::Spin, 100, 24, false}; break;
    case kTypes["CALENDAR"]: t = {ElementKind::Calendar, 185, 108, false}; break;
    case kTypes["TIME"]: t = {ElementKind::Time, 100, 24, false}; break;
    case kTypes["STATUS"]: {
      // No placement: docked at the bottom of the dialog, named in upper case.
      ElementSpec spec;
      spec.kind = ElementKind::Status;
      if (!TakeNewName(d, fields, spec.name)) return;
      spec.name = Upper(spec.name);  // a status bar is named in upper case
      ParsePanels(fields.NextField(), spec);
      if (d.resizable) spec.flags |= kElemSizeGrip;
      ApplyStyleWords(ElementKind::Status, fields, spec, true);
      const ElementHandle h = Dialogs().CreateElement(d.window, spec);
      if (h == 0) {
        SetError(kErrElementNotCreated);
        return;
      }
      d.elements.push_back({spec.name, ElementKind::Status, h, 0, false, spec.items});
      return;
    }
    case 0:
      // Any other word names a type an extension library registered, or nothing.
      external = IsIdentifier(type) ? FindExternalType(type) : nullptr;
      if (!external) {
        SetError(kErrBadCommandArg);
        return;
      }
      t = {ElementKind::External, 0, 0, false};
      break;
    default:
      // A type of the language this runtime does not make yet: refused plainly, nothing half made.
      SetError(kErrElementNotCreated);
      return;
  }

  DialogPlatform& platform = Dialogs();
  const int ppi = platform.PixelsPerInch();
  const int row = RowHeight(ppi);
  ElementSpec spec;
  spec.kind = t.kind;
  if (!TakeNewName(d, fields, spec.name)) return;
  const int defaultHeight = t.height == -1 ? row : t.height == -2 ? 8 * row : t.height;
  int top = ScaleToScreen(NumberOr(fields.NextField(), 10), ppi);
  int left = ScaleToScreen(NumberOr(fields.NextField(), 10), ppi);
  spec.width = ScaleToScreen(NumberOr(fields.NextField(), t.width), ppi);
  spec.height = ScaleToScreen(NumberOr(fields.NextField(), defaultHeight), ppi);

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
  if (external) {
    AddExternalElement(d, *external, written, spec, fields);
    return;
  }

  switch (t.kind) {
    case ElementKind::Button: {
      spec.caption = fields.NextField();
      if (spec.caption.empty()) spec.caption = spec.name;
      spec.hint = fields.NextField();
      if (Upper(spec.name) == "CANCEL") spec.flags |= kElemCancel;
      ApplyStyleWords(t.kind, fields, spec, false);
      break;
    }
    case ElementKind::Edit:
    case ElementKind::Text:
      spec.caption = fields.NextField();
      spec.hint = fields.NextField();
      if (t.kind == ElementKind::Text) {
        spec.flags |= kElemTransparent;
        if (spec.height > 29) spec.flags |= kElemWrap;
        if (spec.width == 0) spec.flags |= kElemAutoSize;
      }
      ApplyStyleWords(t.kind, fields, spec, false);
      break;
    case ElementKind::Check:
      spec.caption = fields.NextField();
      spec.checked = !fields.NextField().empty();
      spec.hint = fields.NextField();
      ApplyStyleWords(t.kind, fields, spec, false);
      break;
    case ElementKind::Radio: {
      spec.caption = fields.NextField();
      spec.items = SplitBar(fields.NextField());
      const std::string chosen = Upper(fields.NextField());
      for (std::size_t i = 0; i < spec.items.size(); ++i)
        if (Upper(spec.items[i]) == chosen) {
          spec.selected = static_cast<int>(i);
          break;
        }
      spec.hint = fields.NextField();
      // Not scaled: one row per item under the caption.
      if (spec.height == 0) spec.height = 18 + 18 * static_cast<int>(spec.items.size());
      ApplyStyleWords(t.kind, fields, spec, false);
      break;
    }
    case ElementKind::Group:
      spec.caption = fields.NextField();
      spec.hint = fields.NextField();
      ApplyStyleWords(t.kind, fields, spec, true);
      break;
    case ElementKind::Line:
      ApplyStyleWords(t.kind, fields, spec, true);
      break;
    case ElementKind::Progress:
      spec.position = NumberOr(fields.NextField(), 0);
      spec.hint = fields.NextField();
      ApplyStyleWords(t.kind, fields, spec, false);
      break;
    case ElementKind::Trackbar: {
      spec.position = NumberOr(fields.NextField(), 0);
      spec.tickFrequency = NumberOr(fields.NextField(), 0);
      if (spec.tickFrequency <= 0) spec.tickFrequency = 10;
      spec.hint = fields.NextField();
      ApplyStyleWords(t.kind, fields, spec, false);
      if (spec.flags & kElemVertical) {
        std::swap(spec.width, spec.height);
        spec.position = 100 - spec.position;  // reads back as the script gave it
      }
      break;
    }
    case ElementKind::Status: break;  // made above
    case ElementKind::BitBtn: {
      const std::string image = fields.NextField();
      spec.caption = fields.NextField();
      spec.hint = fields.NextField();
      if (Upper(spec.name) == "CANCEL") spec.flags &= ~kElemCancel;  // a bit button takes no Esc
      ApplyStyleWords(t.kind, fields, spec, false);
      if (!image.empty()) spec.image = Files().ResolveDataFile(image);
      break;
    }
    case ElementKind::Level:
    case ElementKind::PieChart:
      spec.position = NumberOr(fields.NextField(), 0);
      spec.hint = fields.NextField();
      ApplyStyleWords(t.kind, fields, spec, false);
      break;
    case ElementKind::BitList:
      spec.hint = fields.NextField();
      ApplyStyleWords(t.kind, fields, spec, false);
      break;
    case ElementKind::BitCombo:
      spec.caption = fields.NextField();  // the value, applied as DIALOG SET would once it exists
      spec.hint = fields.NextField();
      ApplyStyleWords(t.kind, fields, spec, false);
      break;
    case ElementKind::List:
    case ElementKind::Combo:
    case ElementKind::Table:
    case ElementKind::Tab:
    case ElementKind::Spin:
    case ElementKind::Calendar:
    case ElementKind::Time:
      ReadListElementFields(t.kind, fields, spec);
      ApplyStyleWords(t.kind, fields, spec, t.kind == ElementKind::Tab);
      break;
    case ElementKind::External: break;  // handed over before this switch
    case ElementKind::Bitmap: {
      const std::string image = fields.NextField();
      spec.hint = fields.NextField();
      if (spec.width == 0) spec.flags |= kElemAutoSize;
      ApplyStyleWords(t.kind, fields, spec, false);
      if (!image.empty()) spec.image = Files().ResolveDataFile(image);
      break;
    }
    case ElementKind::Scope:
      spec.position = NumberOr(fields.NextField(), 0);
      spec.hint = fields.NextField();
      spec.variant = 50;
      ApplyStyleWords(t.kind, fields, spec, false);
      break;
    case ElementKind::AniIcon:
      spec.image = LocateImage(fields.NextField());
      spec.hint = fields.NextField();
      ApplyStyleWords(t.kind, fields, spec, false);
      break;
    case ElementKind::ColorGrid: {
      const std::string index(Trimmed(fields.NextField()));
      spec.position = -1;
      if (!index.empty()) {
        spec.position = ReadInt(index);
        if (spec.position == kNotANumber) {
          SetError(kErrElementNotCreated);
          return;
        }
      }
      spec.hint = fields.NextField();
      ApplyStyleWords(t.kind, fields, spec, false);
      break;
    }
    case ElementKind::Gradient:
    case ElementKind::Shape:
      spec.colour1 = ColourFromText(Upper(Trimmed(fields.NextField())));
      spec.colour2 = ColourFromText(Upper(Trimmed(fields.NextField())));
      spec.hint = fields.NextField();
      ApplyStyleWords(t.kind, fields, spec, false);
      break;
    case ElementKind::TaskIcon: break;  // made above
  }

  if (d.design) {
    // Elements are selected, not used: their exits and double clicks are not wired.
    spec.flags &= ~(kElemExit | kElemDblClick);
    spec.flags |= kElemDesign;
  }
  const ElementHandle h = platform.CreateElement(d.window, spec);
  if (h == 0) {
    SetError(kErrElementNotCreated);
    return;
  }
  d.elements.push_back({spec.name, t.kind, h, spec.parent, t.container, spec.items,
                        (spec.flags & kElemVertical) != 0, nullptr});
  if (t.kind == ElementKind::BitList || t.kind == ElementKind::BitCombo) {
    d.elements.back().list =
        std::make_shared<ElementList>(h, t.kind == ElementKind::BitList ? ListKind::BitList : ListKind::BitCombo);
    if (!spec.caption.empty()) d.elements.back().list->SetText(spec.caption);
  }
  FinishListElement(d.elements.back(), spec);
  if (t.kind == ElementKind::Bitmap && !spec.image.empty() && !platform.LoadPicture(h, spec.image))
    SetError(kErrContentNotLoaded);
  if (t.kind == ElementKind::BitBtn && !spec.image.empty()) platform.LoadPicture(h, spec.image);
  if (t.kind == ElementKind::AniIcon && !spec.image.empty()) platform.LoadPicture(h, spec.image);
}

namespace {
std::string ItemTextOnly(const std::string& text) {
  // The image after the field separator is not shown yet; the text before it is the item.
  const std::size_t sep = text.find(CurrentSettings().fieldSep);
  return sep == std::string::npos ? text : text.substr(0, sep);
}
}  // namespace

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
void ElementList::Add(const std::string& text) { Dialogs().InsertItem(handle_, -1, ItemTextOnly(text)); }
void ElementList::InsertAtCurrent(const std::string& text) {
  Dialogs().InsertItem(handle_, std::max(Index(), 0), ItemTextOnly(text));
}
void ElementList::ReplaceCurrent(const std::string& text) {
  const int i = Index();
  if (i < 0) {
    Add(text);
    return;
  }
  Dialogs().DeleteItem(handle_, i);
  Dialogs().InsertItem(handle_, i, ItemTextOnly(text));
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
