#include "dialogs/DialogCommand.h"

#include "dialogs/DialogList.h"
#include "dialogs/Elements.h"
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
static_assert(kSub["CREATE"] == 71 && kSub["SHOWMODAL"] == 94 && kSub["SETTIP"] == 107);

constexpr PackedWords kStyles{
    "CLICKDRAGDROPDESIGNOMINOSYSAVEPOSMALLCAPONTOPAINTRESIZABLENOTITLEINVISIBLECOLORDDESERVERSNAP"};
static_assert(kStyles["SNAP"] == 89 && kStyles["COLOR"] == 75);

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
    case kStyles["DESIGN"]: break;  // design mode comes with the design handle
    case kStyles["NOMIN"]: f.noMin = true; break;
    case kStyles["NOSYS"]: f.noSys = true; break;
    case kStyles["SAVEPOS"]: savePos = arg.empty() ? "DialogPos" : "DialogPos " + arg; break;
    case kStyles["SMALLCAP"]: f.smallCap = true; break;
    case kStyles["ONTOP"]: f.onTop = true; break;
    case kStyles["PAINT"]: f.paint = true; break;
    case kStyles["RESIZABLE"]: f.resizable = true; break;
    case kStyles["NOTITLE"]: f.noTitle = true; break;
    case kStyles["INVISIBLE"]: break;  // shaped dialogs come with window regions
    case kStyles["COLOR"]:
      f.colour = ColourFromText(Upper(arg));
      if (f.colour == -1) SetError(kErrBadColourOrStyle);
      break;
    case kStyles["DDESERVER"]:
      if (!first) SetError(kErrBadColourOrStyle);
      break;
    case kStyles["SNAP"]: break;  // the magnet comes later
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
  AppendDialog(w).savePosName = savePos;
}

// The element a subcommand names: error 23 when the name is not an identifier or names nothing.
Element* NamedElement(Dialog& d, const std::string& name) {
  Element* e = IsIdentifier(name) ? FindElement(d, name) : nullptr;
  if (!e) SetError(kErrNoSuchElement);
  return e;
}

void SetValue(Element& e, const std::string& value) {
  DialogPlatform& p = Dialogs();
  switch (e.kind) {
    case ElementKind::Text:
    case ElementKind::Edit:
    case ElementKind::Group:
    case ElementKind::Button: p.SetElementText(e.handle, value); break;
    case ElementKind::Check: p.SetChecked(e.handle, !value.empty()); break;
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
    case ElementKind::Line: SetError(kErrNoSuchElement); break;
  }
}

void ClearValue(Element& e) {
  DialogPlatform& p = Dialogs();
  switch (e.kind) {
    case ElementKind::Text:
    case ElementKind::Edit: p.SetElementText(e.handle, {}); break;
    case ElementKind::Check: p.SetChecked(e.handle, false); break;
    case ElementKind::Radio: p.SetRadioIndex(e.handle, -1); break;
    case ElementKind::Progress: p.SetGaugePosition(e.handle, 0); break;
    case ElementKind::Bitmap: p.LoadPicture(e.handle, {}); break;
    default: SetError(kErrNoSuchElement); break;
  }
}

}  // namespace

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
      if (Element* e = NamedElement(*d, RequiredArg(a))) ClearValue(*e);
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
    case kSub["SHOW"]:
    case kSub["HIDE"]: {
      if (!NextArg(a).empty()) {
        SetError(kErrUnknownCommand);  // showing and hiding single elements come with element states
        break;
      }
      if (sub == kSub["HIDE"]) {
        p.HideDialog(d->window);
        break;
      }
      ClearEvents();
      d->modal = false;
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
  switch (e->kind) {
    case ElementKind::Text:
    case ElementKind::Edit: return p.ElementText(e->handle);
    case ElementKind::Check: return p.Checked(e->handle) ? "1" : "";
    case ElementKind::Radio: {
      const int i = p.RadioIndex(e->handle);
      return i >= 0 && i < static_cast<int>(e->items.size()) ? e->items[static_cast<std::size_t>(i)] : "";
    }
    default: SetError(kErrNoSuchElement); return {};
  }
}

}  // namespace taluma::dialogs
