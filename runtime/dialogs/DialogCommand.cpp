#include "dialogs/DialogCommand.h"

#include <algorithm>

#include "dialogs/DialogList.h"
#include "dialogs/Elements.h"
#include "dialogs/ExternalElements.h"
#include "dialogs/ListElements.h"
#include "language/ErrorCodes.h"
#include "language/Events.h"
#include "language/Keywords.h"
#include "language/Lookups.h"
#include "language/Runtime.h"
#include "language/Values.h"

namespace taluma::dialogs {
namespace {

constexpr PackedWords kSub{
    "TITLESETFOCUSCLEAREMOVECLEARSELECTCLOSETPOSHOWCURSORHIDENABLEADDISABLECREATEPOPUPATTACHDETACHSHOWMODAL"
    "SNAPSETTIP"};

constexpr PackedWords kStyles{
    "CLICKDRAGDROPDESIGNOMINOSYSAVEPOSMALLCAPONTOPAINTRESIZABLENOTITLEINVISIBLECOLORDDESERVERSNAP"};
constexpr KeywordList kSubWords{
    kSub.Text(),
    "TITLE SET FOCUS CLEAR REMOVE CLEARSEL SELECT CLOSE SETPOS SHOW CURSOR HIDE ENABLE ADD DISABLE CREATE POPUP "
    "ATTACH DETACH SHOWMODAL SNAP SETTIP"};
constexpr KeywordList kStyleWords{
    kStyles.Text(),
    "CLICK DRAGDROP DESIGN NOMIN NOSYS SAVEPOS SMALLCAP ONTOP PAINT RESIZABLE NOTITLE INVISIBLE COLOR DDESERVER SNAP"};
static_assert(kSubWords.Consistent() && kStyleWords.Consistent());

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
  const int ppi = platform.PixelsPerInch();
  f.centred = f.top < 0;
  // The form's own client size stands where the script gives none.
  f.width = f.width > 0 ? ScaleToScreen(f.width, ppi) : 224;
  f.height = f.height > 0 ? ScaleToScreen(f.height, ppi) : 124;
  if (!first) f.owner = DialogList().front()->window;
  const DialogWindow w = platform.CreateDialogWindow(f);
  if (w == 0) {
    Rt().okFlag = false;
    return;
  }
  Dialog& made = AppendDialog(w);
  made.savePosName = savePos;
  made.resizable = f.resizable;
  made.design = f.design;
  made.restorePosition = !savePos.empty() && SavedPositionExists(savePos);
}

// The element a subcommand names: error 23 when the name is not an identifier or names nothing.
Element* NamedElement(Dialog& d, const std::string& name) {
  Element* e = IsIdentifier(name) ? FindElement(d, name) : nullptr;
  if (!e) SetError(kErrNoSuchElement);
  return e;
}

void SetValue(Element& e, const std::string& value) {
  if (e.external) {
    SendElementCommand(e, "SET", {value});
    return;
  }
  if (SetListElementValue(e, value)) return;
  DialogPlatform& p = Dialogs();
  switch (e.kind) {
    case ElementKind::Text:
    case ElementKind::Edit:
    case ElementKind::Group:
    case ElementKind::Button: p.SetElementText(e.handle, value); break;
    case ElementKind::Check: p.SetChecked(e.handle, !value.empty()); break;
    case ElementKind::BitBtn:
      // A value with a "." is a picture for the glyph; anything else the caption.
      if (value.find('.') == std::string::npos) p.SetElementText(e.handle, value);
      else Rt().okFlag = p.LoadPicture(e.handle, Files().ResolveDataFile(value));
      break;
    case ElementKind::Level:
    case ElementKind::PieChart:
    case ElementKind::Progress: {
      const std::int32_t n = ReadInt(value);
      if (n == kNotANumber) SetError(kErrNoSuchElement);
      else p.SetGaugePosition(e.handle, n);
      break;
    }
    case ElementKind::Radio: {
      int index = -1;
      for (std::size_t i = 0; i < e.items.size(); ++i)
        if (Upper(e.items[i]) == Upper(value)) {
          index = static_cast<int>(i);
          break;
        }
      p.SetRadioIndex(e.handle, index);
      break;
    }
    case ElementKind::Bitmap: Rt().okFlag = p.LoadPicture(e.handle, Files().ResolveDataFile(value)); break;
    case ElementKind::Trackbar: {
      const std::int32_t n = ReadInt(value);
      if (n == kNotANumber) SetError(kErrNoSuchElement);
      else p.SetGaugePosition(e.handle, e.vertical ? 100 - n : n);
      break;
    }
    case ElementKind::Status: {
      if (e.items.empty()) {
        p.SetPanelTexts(e.handle, {value});
        break;
      }
      // With panels, TAB-separated parts go to panels 0, 1, ...; a panel without a part is emptied.
      std::vector<std::string> texts(e.items.size());
      std::size_t from = 0;
      for (std::size_t i = 0; i < texts.size() && from <= value.size(); ++i) {
        const std::size_t tab = value.find('\t', from);
        texts[i] = value.substr(from, tab == std::string::npos ? std::string::npos : tab - from);
        from = tab == std::string::npos ? value.size() + 1 : tab + 1;
      }
      p.SetPanelTexts(e.handle, texts);
      break;
    }
    case ElementKind::BitList:
    case ElementKind::BitCombo:
      if (!value.empty()) e.list->SetText(value);
      break;
    case ElementKind::Line: SetError(kErrNoSuchElement); break;
    case ElementKind::Scope: {
      const std::int32_t n = ReadInt(value);
      if (n == kNotANumber) SetError(kErrNoSuchElement);
      else p.SetGaugePosition(e.handle, n);  // the next value plotted
      break;
    }
    case ElementKind::AniIcon: Rt().okFlag = p.LoadPicture(e.handle, ImageSourceFile(value)); break;
    case ElementKind::TaskIcon:
      // An icon when the value is one, else the tray's tooltip.
      if (value.empty() || !p.LoadPicture(e.handle, ImageSourceFile(value))) p.SetTrayTip(e.handle, value);
      break;
    case ElementKind::Gradient:
    case ElementKind::Shape: SetFigureValue(e.handle, e.kind, value); break;
    case ElementKind::ColorGrid: SetError(kErrNoSuchElement); break;
    default: SetError(kErrNoSuchElement); break;
  }
}

void ClearValue(Element& e, bool selectedOnly) {
  if (e.external) {
    SendElementCommand(e, "CLEAR");  // CLEARSEL too: the element decides what a selection is
    return;
  }
  if (ClearListElement(e, selectedOnly)) return;
  DialogPlatform& p = Dialogs();
  switch (e.kind) {
    case ElementKind::BitList:
      if (!selectedOnly) e.list->Clear();
      else if (e.list->HasCurrent()) e.list->DeleteCurrent();
      break;
    case ElementKind::BitCombo: e.list->Clear(); break;
    case ElementKind::Text:
    case ElementKind::Edit: p.SetElementText(e.handle, {}); break;
    case ElementKind::Check: p.SetChecked(e.handle, false); break;
    case ElementKind::Radio: p.SetRadioIndex(e.handle, -1); break;
    case ElementKind::Progress: p.SetGaugePosition(e.handle, 0); break;
    case ElementKind::Bitmap: p.LoadPicture(e.handle, {}); break;
    case ElementKind::Trackbar: p.SetGaugePosition(e.handle, e.vertical ? 100 : 0); break;
    case ElementKind::Status: p.SetPanelTexts(e.handle, std::vector<std::string>(std::max<std::size_t>(1, e.items.size()))); break;
    default: SetError(kErrNoSuchElement); break;
  }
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
  const int ppi = p.PixelsPerInch();
  auto scale = [&](int& v, bool keepBelowOne) {
    if (keepBelowOne ? v > 0 : v >= 0) v = ScaleToScreen(v, ppi);
    else v = -1;
  };
  scale(want.top, false);
  scale(want.left, false);
  scale(want.width, true);
  scale(want.height, true);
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

// SHOW, HIDE, ENABLE, DISABLE and FOCUS of one element; an extension's element gets the word.
void ElementState(Dialog& d, std::size_t sub, std::string_view word, const std::string& name) {
  Element* e = NamedElement(d, name);
  if (!e) return;
  if (e->external) {
    SendElementCommand(*e, word);
    return;
  }
  DialogPlatform& p = Dialogs();
  switch (sub) {
    case kSub["SHOW"]: p.SetVisible(e->handle, true); break;
    case kSub["HIDE"]: p.SetVisible(e->handle, false); break;
    case kSub["ENABLE"]: p.SetEnabled(e->handle, true); break;
    case kSub["DISABLE"]: p.SetEnabled(e->handle, false); break;
    case kSub["FOCUS"]:
      if (!p.Focus(e->handle)) SetError(kErrNoLibraryOrFocus);
      break;
    default: break;
  }
}

}  // namespace

std::vector<KeywordFamily> DialogKeywordFamilies() {
  // CREATE reads "CLASS name" before it looks for a style word.
  return {{"DIALOG", "subcommand", kSubWords},
          {"DIALOG CREATE", "style", kStyleWords, 7, true, true, "CLASS"},
          {"DIALOG ADD", "type", ElementTypeWords(), 2}};
}

void DialogCommand(Statement& s) {
  ArgCursor& a = s.args;
  const std::string word = Upper(RequiredArg(a));
  const std::size_t sub = kSub.Find(word);
  if (sub == kSub["CREATE"]) {
    Create(a);
    return;
  }
  Dialog* d = CurrentOrError();
  if (!d) return;
  DialogPlatform& p = Dialogs();
  switch (sub) {
    case kSub["TITLE"]: p.SetCaption(d->window, RequiredArg(a)); break;
    case kSub["SET"]: {
      const std::string name = RequiredArg(a);
      const std::string value = NextArg(a);
      if (Element* e = NamedElement(*d, name)) SetValue(*e, value);
      break;
    }
    case kSub["CLEAR"]:
    case kSub["CLEARSEL"]:
      if (Element* e = NamedElement(*d, RequiredArg(a))) ClearValue(*e, sub == kSub["CLEARSEL"]);
      break;
    case kSub["SELECT"]: {
      const std::int32_t n = ReadInt(RequiredArg(a));
      if (n == kNotANumber || n < 0 || n >= static_cast<int>(DialogList().size())) SetError(kErrDialogNumber);
      else SetCurrentDialog(n);
      break;
    }
    case kSub["CLOSE"]:
      d->mayClose = true;
      p.RequestClose(d->window);
      break;
    case kSub["FOCUS"]:
    case kSub["ENABLE"]:
    case kSub["DISABLE"]: ElementState(*d, sub, word, RequiredArg(a)); break;
    case kSub["SHOWMODAL"]: {
      ClearEvents();
      d->modal = true;
      d->mayClose = true;
      if (d->restorePosition) RestorePosition(*d);
      const DialogWindow w = d->window;
      p.ShowModal(w);
      // Whatever ended the session (a button, Esc, a close), the dialog, if it still exists, is no
      // longer modal; it may have been freed meanwhile, so it is looked up again.
      if (const int i = IndexOf(w); i >= 0) DialogList()[static_cast<std::size_t>(i)]->modal = false;
      break;
    }
    case kSub["POPUP"]: {
      const std::string items = RequiredArg(a);
      const std::int32_t x = ReadInt(NextArgOr("-1", a)), y = ReadInt(NextArgOr("-1", a));
      std::vector<std::string> captions;
      for (std::size_t from = 0;;) {
        const std::size_t bar = items.find('|', from);
        captions.push_back(items.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
        if (bar == std::string::npos) break;
        from = bar + 1;
      }
      p.PopupMenu(d->window, captions, x == kNotANumber ? -1 : x, y == kNotANumber ? -1 : y);
      break;
    }
    case kSub["SETPOS"]: {
      const std::string name = NextArg(a);
      SetPos(*d, name, ReadPlace(a));
      break;
    }
    case kSub["REMOVE"]: {
      const std::string name = RequiredArg(a);
      Element* e = IsIdentifier(name) ? FindElement(*d, name) : nullptr;
      if (e) {
        if (d->design) p.DetachHandle(d->window);
        RemoveElement(*d, *e);
      } else if (const TextStyle* st = FindStyle(*d, name)) {
        d->styles.erase(d->styles.begin() + (st - d->styles.data()));
      } else {
        SetError(kErrNoSuchElement);
      }
      break;
    }
    case kSub["CURSOR"]: {
      const std::string name(Trimmed(NextArg(a)));
      int slot = CursorSlotOf(Upper(name));
      std::string file;
      if (slot == kCustomCursorSlot) file = RequiredArg(a);
      else if (!name.empty() && slot == 0) slot = kCustomCursorSlot, file = name;  // a cursor file
      if (slot == kCustomCursorSlot) {
        if (!file.empty() && file[0] == '#') {
          // A cursor resource: its file name without extension, at most 8 characters.
          std::string res = file.substr(1);
          const std::size_t slash = res.find_last_of("\\/:");
          if (slash != std::string::npos) res.erase(0, slash + 1);
          file = "#" + Upper(res.substr(0, res.find('.')).substr(0, 8));
        } else if (!file.empty()) {
          file = Files().ResolveDataFile(file);
        }
      }
      p.SetAppCursor(slot, file);
      break;
    }
    case kSub["ATTACH"]:
      // An extension's element has no window of ours for the handle to sit on.
      if (Element* e = NamedElement(*d, RequiredArg(a)); e && d->design && !e->external)
        p.AttachHandle(d->window, e->handle);
      break;
    case kSub["DETACH"]: {
      // Otherwise the element is not needed: there is one handle.
      const std::string name = NextArg(a);
      if (Element* e = IsIdentifier(name) ? FindElement(*d, name) : nullptr; e && e->external) {
        SendElementCommand(*e, word);
        break;
      }
      if (d->design) p.DetachHandle(d->window);
      break;
    }
    case kSub["SNAP"]: {
      const std::string arg = Upper(Trimmed(NextArg(a)));
      p.SetSnap(d->window, !arg.empty() && arg != "OFF");
      break;
    }
    case kSub["SETTIP"]: {
      const std::string name = RequiredArg(a);
      const std::string tip = NextArg(a);
      if (!IsIdentifier(name)) {
        SetError(kErrNoSuchElement);
        break;
      }
      if (Element* e = FindElement(*d, name); e && !e->external) p.SetTip(d->window, e->handle, tip);
      break;
    }
    case kSub["SHOW"]:
    case kSub["HIDE"]: {
      if (const std::string name = NextArg(a); !name.empty()) {
        ElementState(*d, sub, word, name);
        break;
      }
      if (sub == kSub["HIDE"]) {
        p.HideDialog(d->window);
        break;
      }
      ClearEvents();
      d->modal = false;
      if (d->restorePosition) RestorePosition(*d);
      p.ShowDialog(d->window);
      p.FocusFirst(d->window);
      break;
    }
    case kSub["ADD"]: {
      std::string fields;
      while (!a.AtEnd()) {
        fields += NextArg(a);
        fields += '\0';
      }
      AddElement(*d, FieldList(std::move(fields)));
      break;
    }
    case 0:
      if (!HasError()) SetError(kErrBadCommandArg);
      break;
    default:
      SetError(kErrUnknownCommand);  // a subcommand this runtime does not have yet
      break;
  }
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
  if (std::string text; ListElementText(*e, text)) return text;
  switch (e->kind) {
    case ElementKind::Text:
    case ElementKind::Edit: return p.ElementText(e->handle);
    case ElementKind::Check: return p.Checked(e->handle) ? "1" : "";
    case ElementKind::BitList:
      if (!e->list->HasCurrent()) {
        Rt().okFlag = false;
        return {};
      }
      return e->list->CurrentItem();
    case ElementKind::BitCombo: return e->list->Text();
    case ElementKind::Trackbar: {
      const int pos = p.GaugePosition(e->handle);
      return IntText(e->vertical ? 100 - pos : pos);
    }
    case ElementKind::Radio: {
      const int i = p.RadioIndex(e->handle);
      return i >= 0 && i < static_cast<int>(e->items.size()) ? e->items[static_cast<std::size_t>(i)] : "";
    }
    default: SetError(kErrNoSuchElement); return {};
  }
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
  const int ppi = p.PixelsPerInch();
  std::string out;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    int v = 0;
    switch (letters[i]) {
      case 'T': v = at.top; break;
      case 'L': v = at.left; break;
      case 'W': v = at.width; break;
      case 'H': v = at.height; break;
      default: SetError(kErrBadFunctionArg); return {};
    }
    if (i > 0) out += CurrentSettings().fieldSep;
    out += IntText(ScaleToDesign(v, ppi));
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
