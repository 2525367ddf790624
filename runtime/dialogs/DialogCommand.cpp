#include "dialogs/DialogCommand.h"

#include <algorithm>
#include <utility>

#include "dialogs/DialogList.h"
#include "dialogs/Elements.h"
#include "dialogs/ElementTypes.h"
#include "dialogs/ExternalElements.h"
#include "dialogs/Images.h"
#include "language/ErrorCodes.h"
#include "language/Events.h"
#include "language/Keywords.h"
#include "language/Lookups.h"
#include "language/Runtime.h"
#include "language/Values.h"

namespace taluma::dialogs {
namespace {

constexpr PackedWords kStyles{
    "CLICKDRAGDROPDESIGNOMINOSYSAVEPOSMALLCAPONTOPAINTRESIZABLENOTITLEINVISIBLECOLORDDESERVERSNAP"};
constexpr KeywordList kStyleWords{
    kStyles.Text(),
    "CLICK DRAGDROP DESIGN NOMIN NOSYS SAVEPOS SMALLCAP ONTOP PAINT RESIZABLE NOTITLE INVISIBLE COLOR DDESERVER SNAP"};
static_assert(kStyleWords.Consistent());

// A number of CREATE or SETPOS: empty or not a number counts as -1.
int NumberOrMinusOne(const std::string& text) {
  if (text.empty()) return -1;
  const std::int32_t n = ReadInt(text);
  return n == kNotANumber ? -1 : n;
}

void ApplyStyleWord(const std::string& raw, DialogFrame& f, std::string& savePos, bool first) {
  const std::string_view word = Trimmed(raw);
  if (word.empty()) return;
  const std::size_t blank = word.find(' ');
  const std::string key = Upper(word.substr(0, blank));
  const std::string arg(blank == std::string_view::npos ? std::string_view{} : Trimmed(word.substr(blank)));
  switch (kStyles.Find(key)) {
    case kStyles["CLICK"]: f.click = true; break;
    case kStyles["DRAGDROP"]: f.dragDrop = true; break;
    case kStyles["DESIGN"]: f.design = true; break;
    case kStyles["NOMIN"]: f.noMin = true; break;
    case kStyles["NOSYS"]: f.noSys = true; break;
    case kStyles["SAVEPOS"]: savePos = arg.empty() ? "DialogPos" : "DialogPos " + arg; break;
    case kStyles["SMALLCAP"]: f.smallCap = true; break;
    case kStyles["ONTOP"]: f.onTop = true; break;
    case kStyles["PAINT"]: f.paint = true; break;
    case kStyles["RESIZABLE"]: f.resizable = true; break;
    case kStyles["NOTITLE"]: f.noTitle = true; break;
    case kStyles["INVISIBLE"]: f.shaped = true; break;
    case kStyles["COLOR"]:
      f.colour = ColourFromText(Upper(arg));
      if (f.colour == -1) SetError(kErrBadColourOrStyle);
      break;
    case kStyles["DDESERVER"]:
      if (!first) SetError(kErrBadColourOrStyle);
      else f.ddeTopic = arg.empty() ? "System" : arg;
      break;
    case kStyles["SNAP"]: f.snap = true; break;
    default: SetError(kErrBadCommandArg); break;
  }
}

void Create(ArgCursor& a) {
  DialogFrame f;
  f.title = RequiredArg(a);
  int* numbers[] = {&f.top, &f.left, &f.width, &f.height};
  for (int* n : numbers) {
    if (HasError()) break;
    *n = NumberOrMinusOne(NextArg(a));
  }
  const bool first = DialogList().empty();
  std::string savePos;
  while (!a.AtEnd()) {
    const std::string arg = NextArg(a);
    if (Upper(arg.substr(0, 5)) == "CLASS") f.className = std::string(Trimmed(std::string_view(arg).substr(5)));
    else ApplyStyleWord(arg, f, savePos, first);
  }
  if (HasError()) return;
  // A dialog being designed neither reports repaints nor keeps its place, whatever the word order.
  if (f.design) {
    f.paint = false;
    savePos.clear();
  }
  DialogPlatform& platform = Dialogs();
  f.centred = f.top < 0;
  // The form's own client size stands where the script gives none.
  f.width = f.width > 0 ? ScaleToScreen(f.width, Axis::Across) : ScaleWithFont(224, Axis::Across);
  f.height = f.height > 0 ? ScaleToScreen(f.height, Axis::Down) : ScaleWithFont(124, Axis::Down);
  if (!first) f.owner = DialogList().front()->window;
  const DialogWindow w = platform.CreateDialogWindow(f);
  if (w == 0) {
    TheRuntime().okFlag = false;
    return;
  }
  Dialog& made = AppendDialog(w);
  made.savePosName = savePos;
  made.resizable = f.resizable;
  made.design = f.design;
  made.ddeServer = !f.ddeTopic.empty();
  made.restorePosition = !savePos.empty() && SavedPositionExists(savePos);
}

// The element a subcommand names: error 23 when the name is not an identifier or names nothing.
Element* NamedElement(Dialog& d, const std::string& name) {
  Element* e = IsIdentifier(name) ? FindElement(d, name) : nullptr;
  if (!e) SetError(kErrNoSuchElement);
  return e;
}

// DIALOG SET, CLEAR and @DLGTEXT as the element's type row has them; an extension's element is told.
void SetValue(Element& e, const std::string& value) {
  if (e.external) return SendElementCommand(e, "SET", {value});
  const ElementType* t = TypeOf(e.kind);
  if (t && t->set) t->set(e, value);
  else SetError(kErrNoSuchElement);
}

void ClearValue(Element& e, bool selectedOnly) {
  if (e.external) return SendElementCommand(e, "CLEAR");  // CLEARSEL too: the element decides what a selection is
  const ElementType* t = TypeOf(e.kind);
  if (t && t->clear) t->clear(e, selectedOnly);
  else SetError(kErrNoSuchElement);
}

// Reads four numbers as CREATE does (empty or not a number: -1).
ElementPlace ReadPlace(ArgCursor& a) {
  ElementPlace p;
  int* numbers[] = {&p.top, &p.left, &p.width, &p.height};
  for (int* n : numbers) *n = NumberOrMinusOne(NextArg(a));
  return p;
}

// Top and left of an element's parent chain inside the dialog's client area.
void ContainerOffset(Dialog& d, const Element& e, int& top, int& left) {
  top = left = 0;
  for (ElementHandle parent = e.parent; parent != 0;) {
    const Element* c = nullptr;
    for (const Element& x : d.elements)
      if (x.handle == parent) c = &x;
    if (!c) break;
    const ElementPlace p = Dialogs().PlaceOf(c->handle);
    top += p.top;
    left += p.left;
    parent = c->parent;
  }
}

void SetPos(Dialog& d, const std::string& name, ElementPlace want) {
  DialogPlatform& p = Dialogs();
  auto scale = [&](int& v, bool keepBelowOne, Axis axis) {
    if (keepBelowOne ? v > 0 : v >= 0) v = ScaleToScreen(v, axis);
    else v = -1;
  };
  scale(want.top, false, Axis::Down);
  scale(want.left, false, Axis::Across);
  scale(want.width, true, Axis::Across);
  scale(want.height, true, Axis::Down);
  if (name.empty()) {
    p.SetDialogPlace(d.window, want);
    return;
  }
  if (!IsIdentifier(name)) {
    SetError(kErrNoSuchElement);
    return;
  }
  Element* e = FindElement(d, name);
  if (!e) return;  // naming nothing moves nothing
  if (e->external) {
    // Kept by the runtime relative to its parent, as the library placed its windows.
    int top = 0, left = 0;
    ContainerOffset(d, *e, top, left);
    if (want.top >= 0) want.top -= top;
    if (want.left >= 0) want.left -= left;
    MoveExternalElement(*e, want);
    return;
  }
  int top = 0, left = 0;
  ContainerOffset(d, *e, top, left);
  if (want.top >= 0) want.top -= top;
  if (want.left >= 0) want.left -= left;
  p.SetPlace(e->handle, want);
}

// Frees an element and every element inside it (their windows go with it). An extension's element
// has no window (handle 0) and holds none: it is told it goes, and only it is dropped.
void RemoveElement(Dialog& d, const Element& target) {
  if (target.external) {
    const std::string name = target.name;
    RemoveExternalElement(target);
    std::erase_if(d.elements, [&](const Element& e) { return e.external && e.name == name; });
    return;
  }
  const ElementHandle handle = target.handle;
  std::vector<ElementHandle> gone{handle};
  for (std::size_t i = 0; i < gone.size(); ++i)
    for (const Element& e : d.elements)
      if (e.parent == gone[i]) {
        if (e.external) RemoveExternalElement(e);
        else gone.push_back(e.handle);
      }
  Dialogs().DestroyElement(d.window, handle);
  std::erase_if(d.elements, [&](const Element& e) {
    return std::find(gone.begin(), gone.end(), e.external ? e.parent : e.handle) != gone.end();
  });
}

// SHOW, HIDE, ENABLE, DISABLE and FOCUS of one element; an extension's element gets the word written.
void ElementState(Dialog& d, std::string_view word, std::string_view written, const std::string& name) {
  Element* e = NamedElement(d, name);
  if (!e) return;
  if (e->external) {
    SendElementCommand(*e, written);
    return;
  }
  DialogPlatform& p = Dialogs();
  if (word == "SHOW" || word == "HIDE") p.SetVisible(e->handle, word == "SHOW");
  else if (word == "ENABLE" || word == "DISABLE") p.SetEnabled(e->handle, word == "ENABLE");
  else if (!p.Focus(e->handle)) SetError(kErrNoLibraryOrFocus);
}

// One subcommand: the cursor after its word, the current dialog (none for CREATE), the word as its
// row spells it and as the script wrote it (upper-cased), which an extension's element is told.
struct Sub {
  ArgCursor& a;
  Dialog* d;
  std::string_view word;
  std::string_view written;
};
using SubHandler = void (*)(Sub&);

void TitleSub(Sub& s) { Dialogs().SetCaption(s.d->window, RequiredArg(s.a)); }

void SetSub(Sub& s) {
  const std::string name = RequiredArg(s.a);
  const std::string value = NextArg(s.a);
  if (Element* e = NamedElement(*s.d, name)) SetValue(*e, value);
}

void ClearSub(Sub& s) {
  if (Element* e = NamedElement(*s.d, RequiredArg(s.a))) ClearValue(*e, s.word == "CLEARSEL");
}

void SelectSub(Sub& s) {
  const std::int32_t n = ReadInt(RequiredArg(s.a));
  if (n == kNotANumber || n < 0 || n >= static_cast<int>(DialogList().size())) SetError(kErrDialogNumber);
  else SetCurrentDialog(n);
}

void CloseSub(Sub& s) {
  s.d->mayClose = true;
  Dialogs().RequestClose(s.d->window);
}

void StateSub(Sub& s) { ElementState(*s.d, s.word, s.written, RequiredArg(s.a)); }

void ShowModalSub(Sub& s) {
  Dialog& d = *s.d;
  ClearEvents();
  d.modal = true;
  d.mayClose = true;
  if (d.restorePosition) RestorePosition(d);
  const DialogWindow w = d.window;
  Dialogs().ShowModal(w);
  // Whatever ended the session (a button, Esc, a close), the dialog, if it still exists, is no
  // longer modal; it may have been freed meanwhile, so it is looked up again.
  if (const int i = IndexOf(w); i >= 0) DialogList()[static_cast<std::size_t>(i)]->modal = false;
}

void PopupSub(Sub& s) {
  const std::string items = RequiredArg(s.a);
  const std::int32_t x = ReadInt(NextArgOr("-1", s.a)), y = ReadInt(NextArgOr("-1", s.a));
  std::vector<std::string> captions;
  for (std::size_t from = 0;;) {
    const std::size_t bar = items.find('|', from);
    captions.push_back(items.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
    if (bar == std::string::npos) break;
    from = bar + 1;
  }
  Dialogs().PopupMenu(s.d->window, captions, x == kNotANumber ? -1 : x, y == kNotANumber ? -1 : y);
}

void SetPosSub(Sub& s) {
  const std::string name = NextArg(s.a);
  SetPos(*s.d, name, ReadPlace(s.a));
}

void RemoveSub(Sub& s) {
  Dialog& d = *s.d;
  const std::string name = RequiredArg(s.a);
  Element* e = IsIdentifier(name) ? FindElement(d, name) : nullptr;
  if (e) {
    if (d.design) Dialogs().DetachHandle(d.window);
    RemoveElement(d, *e);
  } else if (const TextStyle* st = FindStyle(d, name)) {
    d.styles.erase(d.styles.begin() + (st - d.styles.data()));
  } else {
    SetError(kErrNoSuchElement);
  }
}

void CursorSub(Sub& s) {
  const std::string name(Trimmed(NextArg(s.a)));
  int slot = CursorSlotOf(Upper(name));
  std::string file;
  if (slot == kCustomCursorSlot) file = RequiredArg(s.a);
  else if (!name.empty() && slot == 0) slot = kCustomCursorSlot, file = name;  // a cursor file
  if (slot == kCustomCursorSlot) {
    if (!file.empty() && file[0] == '#') {
      // A cursor resource, named as picture resources are. Built apart and moved in: assigning into
      // `file` itself makes the release compiler warn of an overlap.
      std::string resource(1, '#');
      resource += ParseImageRef(file).name;
      file = std::move(resource);
    } else if (!file.empty()) {
      file = Files().ResolveDataFile(file);
    }
  }
  Dialogs().SetAppCursor(slot, file);
}

// An extension's element has no window of ours for the handle to sit on.
void AttachSub(Sub& s) {
  if (Element* e = NamedElement(*s.d, RequiredArg(s.a)); e && s.d->design && !e->external)
    Dialogs().AttachHandle(s.d->window, e->handle);
}

void DetachSub(Sub& s) {
  // Otherwise the element is not needed: there is one handle.
  const std::string name = NextArg(s.a);
  if (Element* e = IsIdentifier(name) ? FindElement(*s.d, name) : nullptr; e && e->external) {
    SendElementCommand(*e, s.written);
    return;
  }
  if (s.d->design) Dialogs().DetachHandle(s.d->window);
}

void SnapSub(Sub& s) {
  const std::string arg = Upper(Trimmed(NextArg(s.a)));
  Dialogs().SetSnap(s.d->window, !arg.empty() && arg != "OFF");
}

void SetTipSub(Sub& s) {
  const std::string name = RequiredArg(s.a);
  const std::string tip = NextArg(s.a);
  if (!IsIdentifier(name)) {
    SetError(kErrNoSuchElement);
    return;
  }
  if (Element* e = FindElement(*s.d, name); e && !e->external) Dialogs().SetTip(s.d->window, e->handle, tip);
}

// With an element's name its state; without, the dialog shown (not modally) or hidden.
void ShowHideSub(Sub& s) {
  Dialog& d = *s.d;
  if (const std::string name = NextArg(s.a); !name.empty()) return ElementState(d, s.word, s.written, name);
  DialogPlatform& p = Dialogs();
  if (s.word == "HIDE") return p.HideDialog(d.window);
  ClearEvents();
  d.modal = false;
  if (d.restorePosition) RestorePosition(d);
  p.ShowDialog(d.window);
  p.FocusFirst(d.window);
}

void AddSub(Sub& s) {
  std::string fields;
  while (!s.a.AtEnd()) {
    fields += NextArg(s.a);
    fields += '\0';
  }
  AddElement(*s.d, FieldList(std::move(fields)));
}

void CreateSub(Sub& s) { Create(s.a); }

// Row flag: the subcommand runs without a current dialog.
constexpr unsigned kWithoutDialog = 1;

constexpr auto kSubcommands = MakeKeywordTable<SubHandler>(
    "TITLESETFOCUSCLEAREMOVECLEARSELECTCLOSETPOSHOWCURSORHIDENABLEADDISABLECREATEPOPUPATTACHDETACHSHOWMODAL"
    "SNAPSETTIP",
    {
        {"TITLE", TitleSub},       {"SET", SetSub},         {"FOCUS", StateSub},      {"CLEAR", ClearSub},
        {"REMOVE", RemoveSub},     {"CLEARSEL", ClearSub},  {"SELECT", SelectSub},    {"CLOSE", CloseSub},
        {"SETPOS", SetPosSub},     {"SHOW", ShowHideSub},   {"CURSOR", CursorSub},    {"HIDE", ShowHideSub},
        {"ENABLE", StateSub},      {"ADD", AddSub},         {"DISABLE", StateSub},    {"POPUP", PopupSub},
        {"ATTACH", AttachSub},     {"DETACH", DetachSub},   {"SHOWMODAL", ShowModalSub}, {"SNAP", SnapSub},
        {"SETTIP", SetTipSub},     {.word = "CREATE", .handler = CreateSub, .flags = kWithoutDialog},
    });
static_assert(kSubcommands.Consistent() && kSubcommands.SpelledByRows());

}  // namespace

bool AssignToElement(std::string_view name, const std::string& value) {
  Dialog* d = CurrentOrError();
  Element* e = d && IsIdentifier(name) ? FindElement(*d, name) : nullptr;
  if (!e) return false;
  SetValue(*e, value);
  return true;
}

std::vector<std::string_view> DialogSubcommandWords() {
  std::vector<std::string_view> words;
  for (const auto& row : kSubcommands.Rows()) words.push_back(row.word);
  return words;
}
std::string_view DialogSubcommandKeywords() { return kSubcommands.Packed(); }

std::vector<KeywordFamily> DialogKeywordFamilies() {
  // CREATE reads "CLASS name" before it looks for a style word.
  return {{"DIALOG CREATE", "style", kStyleWords, 7, true, true, "CLASS"}};
}

void DialogCommand(Statement& s) {
  ArgCursor& a = s.args;
  const std::string word = Upper(RequiredArg(a));
  const std::size_t position = FindKeyword(kSubcommands.Packed(), word);
  const auto* row = kSubcommands.AtPosition(position);
  Dialog* d = nullptr;
  if (!row || !(row->flags & kWithoutDialog)) {
    d = CurrentOrError();
    if (!d) return;
  }
  if (position == 0) {
    if (!HasError()) SetError(kErrBadCommandArg);
    return;
  }
  if (!row) return SetError(kErrUnknownCommand);  // a subcommand this runtime does not have yet
  Sub sub{a, d, row->word, word};
  row->handler(sub);
}

std::string DlgTextFunction(ArgCursor& c) {
  const std::string name = NextFuncArg(c);
  Dialog* d = CurrentOrError();
  if (!d) return {};
  DialogPlatform& p = Dialogs();
  if (name.empty()) return p.Caption(d->window);
  Element* e = NamedElement(*d, name);
  if (!e) return {};
  if (e->external) return ExternalElementText(*e);
  const ElementType* t = TypeOf(e->kind);
  if (t && t->text) return t->text(*e);
  SetError(kErrNoSuchElement);
  return {};
}

}  // namespace taluma::dialogs

namespace taluma::dialogs {

std::string DlgPosFunction(ArgCursor& c) {
  const std::string name = NextFuncArg(c);
  const std::string letters = Upper(NextFuncArg(c));
  Dialog* d = CurrentOrError();
  if (!d) return {};
  DialogPlatform& p = Dialogs();
  ElementPlace at;
  if (name.empty()) {
    at = p.DialogPlace(d->window);
  } else if (!IsIdentifier(name)) {
    SetError(kErrNoSuchElement);
    return {};
  } else if (Element* e = FindElement(*d, name)) {
    at = e->external ? e->external->place : p.PlaceOf(e->handle);
    int top = 0, left = 0;
    ContainerOffset(*d, *e, top, left);
    at.top += top;
    at.left += left;
  }  // naming nothing: zeros
  std::string out;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    int v = 0;
    Axis axis = Axis::Down;
    switch (letters[i]) {
      case 'T': v = at.top; break;
      case 'L': v = at.left, axis = Axis::Across; break;
      case 'W': v = at.width, axis = Axis::Across; break;
      case 'H': v = at.height; break;
      default: SetError(kErrBadFunctionArg); return {};
    }
    if (i > 0) out += CurrentSettings().fieldSep;
    out += IntText(ScaleToDesign(v, axis));
  }
  return out;
}

std::string FocusFunction(ArgCursor& c) {
  NextFuncArg(c);
  Dialog* d = CurrentOrError();
  if (!d) return {};
  DialogPlatform& p = Dialogs();
  // The focus may sit in a window inside an element (a radio group's button): walk up to it.
  for (ElementHandle h = p.FocusedWindow(d->window); h != 0; h = p.ParentOf(h))
    for (const Element& e : d->elements)
      if (e.handle == h) return e.name;
  return {};
}

}  // namespace taluma::dialogs
