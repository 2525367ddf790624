#include "dialogs/DialogList.h"

#include <optional>
#include <utility>

#include "dialogs/Elements.h"
#include "dialogs/ExternalElements.h"
#include "language/ErrorCodes.h"
#include "language/Executor.h"
#include "language/Events.h"
#include "language/Lookups.h"
#include "language/Runtime.h"
#include "language/Values.h"

namespace taluma::dialogs {
namespace {

// The script's dialogs, owned by the runtime: a new run starts with none.
struct DialogState final : RuntimePart {
  std::vector<std::unique_ptr<Dialog>> list;
  int current = 0;
  std::vector<std::string> droppedFiles;  // of the last drop, until LIST DROPFILES takes them
  std::intptr_t mainWindow = 0;           // the first dialog's window, for extensions to read
};

DialogState& OpenDialogs() { return PartOf<DialogState>(TheRuntime()); }

void Recompute() {
  DialogState& st = OpenDialogs();
  TheRuntime().dialogOpen = !st.list.empty();
  st.mainWindow = st.list.empty() ? 0 : static_cast<std::intptr_t>(st.list.front()->window);
}

WindowId ElementWindow(std::string_view name) {
  Dialog* d = CurrentOrError();
  if (!d) return 0;
  const Element* e = FindElement(*d, name);
  return e ? static_cast<WindowId>(e->handle) : 0;
}

}  // namespace

std::vector<std::unique_ptr<Dialog>>& DialogList() { return OpenDialogs().list; }
int CurrentDialogIndex() { return OpenDialogs().current; }
void SetCurrentDialog(int index) { OpenDialogs().current = index; }

Dialog* CurrentOrError() {
  DialogState& st = OpenDialogs();
  if (st.list.empty() || st.current < 0 || st.current >= static_cast<int>(st.list.size())) {
    SetError(kErrNeedsDialog);
    return nullptr;
  }
  return st.list[static_cast<std::size_t>(st.current)].get();
}

Element* FindElement(Dialog& d, std::string_view name) {
  const std::string wanted = Upper(name);
  for (Element& e : d.elements)
    if (Upper(e.name) == wanted) return &e;
  return nullptr;
}

int IndexOf(DialogWindow w) {
  const auto& list = OpenDialogs().list;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i]->window == w) return static_cast<int>(i);
  return -1;
}

Dialog& AppendDialog(DialogWindow w) {
  DialogState& st = OpenDialogs();
  // Element lists exist only with dialogs: the finder is installed when the first one appears.
  TheRuntime().hooks.elementList = ElementListByName;
  auto d = std::make_unique<Dialog>();
  d->window = w;
  // Only the main dialog may close on its own; a later one waits for DIALOG CLOSE or SHOWMODAL.
  d->mayClose = st.list.empty();
  st.list.push_back(std::move(d));
  st.current = static_cast<int>(st.list.size()) - 1;
  Recompute();
  return *st.list.back();
}

void FreeDialog(int index) {
  DialogState& st = OpenDialogs();
  if (index < 0 || index >= static_cast<int>(st.list.size())) return;
  // Out of the list first: events the window raises while it goes must not find it.
  if (!st.list[static_cast<std::size_t>(index)]->savePosName.empty()) SavePosition(*st.list[static_cast<std::size_t>(index)]);
  std::unique_ptr<Dialog> gone = std::move(st.list[static_cast<std::size_t>(index)]);
  st.list.erase(st.list.begin() + index);
  st.current = 0;
  Recompute();
  // An extension's elements hear that they go while their parent window still exists.
  for (const Element& e : gone->elements)
    if (e.external) RemoveExternalElement(e);
  Dialogs().DestroyDialogWindow(gone->window);
}

void FreeAllDialogs() {
  DialogState& st = OpenDialogs();
  while (!st.list.empty()) {
    FreeDialog(static_cast<int>(st.list.size()) - 1);
    // Lets the windows finish going before the next one closes.
    for (int i = 0; i < 10; ++i) {
      Ui().PumpMessages();
      Clock().Sleep(10);
    }
  }
}

CloseAction CloseQuery(DialogWindow w) {
  const int i = IndexOf(w);
  if (i < 0) return CloseAction::Free;  // not ours any more: nothing keeps it
  PostDialogEvent(w, "CLOSE");
  Dialog& d = *OpenDialogs().list[static_cast<std::size_t>(i)];
  const bool finished = TheRuntime().finished;
  if (!d.mayClose && !finished) return CloseAction::Keep;
  if (finished || (i > 0 && !d.modal)) return CloseAction::Free;
  if (d.modal) {
    d.modal = false;
    return CloseAction::Hide;
  }
  return CloseAction::Keep;  // the main dialog stays while the script runs
}

void PostDialogEvent(DialogWindow w, const std::string& name, bool collapse) {
  const std::string upper = Upper(name);
  const int i = IndexOf(w);
  const int dialog = i < 0 ? 0 : i;
  if (collapse) PostEventUnlessRepeat(upper, dialog);
  else PostEvent(upper, dialog);
}

void ControlClicked(DialogWindow w, const std::string& eventName, bool rightHeld) {
  ClickInfo& click = TheRuntime().dialogInput.lastClick;
  click = {rightHeld || TheRuntime().dialogInput.rightDown ? "RIGHT" : "", -1, -1};
  PostDialogEvent(w, eventName);
}

void ElementPressed(DialogWindow w, const std::string& eventName, int button, int x, int y, bool onlyWhenIdle) {
  if (!onlyWhenIdle || EventsPending() == 0) ControlClicked(w, eventName);
  static constexpr const char* kButtons[] = {"LEFT", "RIGHT", "CENTER"};
  // In the script's own units, as @DLGPOS gives places: a test against a rectangle written for 96
  // pixels per inch holds on any screen.
  TheRuntime().dialogInput.lastClick = {button >= 0 && button <= 2 ? kButtons[button] : "", ScaleToDesign(x, Axis::Across),
                                ScaleToDesign(y, Axis::Down)};
}

void ButtonClicked(DialogWindow w, const std::string& name) {
  PostDialogEvent(w, name + "BUTTON");
  const int i = IndexOf(w);
  if (i < 0) return;
  Dialog& d = *OpenDialogs().list[static_cast<std::size_t>(i)];
  if (!d.modal) return;
  // Any button ends the modal session; its event stays queued for the script.
  d.modal = false;
  Dialogs().HideDialog(w);
}

void MenuChosen(DialogWindow w, const std::string& caption) {
  std::string plain;
  for (char c : caption)
    if (c != '&') plain += c;
  PostDialogEvent(w, plain + "MENU");
}

MenuItemState MenuStateOf(const std::string& caption) {
  std::string name = caption;
  if (const std::size_t amp = name.find('&'); amp != std::string::npos) name.erase(amp, 1);
  return {ReadScriptValue("", name) == "1", Upper(ReadScriptValue("MenuCtrl", name)) == "X"};
}

namespace {

constexpr std::size_t kSavedSize = 20;

std::int32_t GetLe32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
  return static_cast<std::int32_t>(v);
}

void PutLe32(std::string& b, std::size_t at, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The 20 bytes as stored, or nothing when the value is absent or not of that size.
bool ReadSaved(const std::string& name, std::string& bytes) {
  std::uint32_t type = 0;
  const std::int64_t root = RegistryRoot("DEFAULT");  // first: it decides what RegistryPath adds
  return Registry().ReadRegistryValue(root, RegistryPath(""), name, type, bytes) == RegOutcome::Done &&
         bytes.size() == kSavedSize;
}

}  // namespace

bool SavedPositionExists(const std::string& name) {
  std::string bytes;
  return ReadSaved(name, bytes);
}

void SavePosition(const Dialog& d) {
  DialogPlatform& p = Dialogs();
  std::string bytes;
  if (!ReadSaved(d.savePosName, bytes)) bytes.assign(kSavedSize, '\0');
  const int state = p.WindowState(d.window);
  bytes[0] = static_cast<char>(state);
  // A maximised or minimised dialog keeps its last normal bounds.
  if (state == 0) {
    const ElementPlace at = p.WindowBounds(d.window);
    PutLe32(bytes, 4, at.top);
    PutLe32(bytes, 8, at.left);
    if (d.resizable) {
      PutLe32(bytes, 12, at.width);
      PutLe32(bytes, 16, at.height);
    }
  }
  constexpr std::uint32_t kBinary = 3;
  const std::int64_t root = RegistryRoot("DEFAULT");
  Registry().WriteRegistryValue(root, RegistryPath(""), d.savePosName, kBinary, bytes);
}

void RestorePosition(const Dialog& d) {
  std::string bytes;
  if (d.savePosName.empty() || !ReadSaved(d.savePosName, bytes)) return;
  DialogPlatform& p = Dialogs();
  ElementPlace at = p.WindowBounds(d.window);
  at.top = GetLe32(bytes, 4);
  // A left edge beyond the screen (another monitor that is gone) is not restored.
  if (const std::int32_t left = GetLe32(bytes, 8); left < p.ScreenWidth()) at.left = left;
  if (d.resizable) {
    if (const std::int32_t width = GetLe32(bytes, 12); width > 40) at.width = width;
    at.height = GetLe32(bytes, 16);
  }
  p.SetWindowBounds(d.window, at);
  if (bytes[0] == 2) p.Maximise(d.window);
}

bool MessageEvent(unsigned message, std::intptr_t wordParam, std::intptr_t longParam, bool& handled) {
  for (const MessageHook& hook : CurrentSettings().msgHooks) {
    if (hook.message == 0) break;  // registered ones come first
    if (static_cast<unsigned>(hook.message) != message) continue;
    PostEvent(hook.event, 0, wordParam, longParam);
    handled = hook.handled;
    return true;
  }
  return false;
}

void FilesDropped(std::vector<std::string> files) {
  OpenDialogs().droppedFiles = std::move(files);
  PostEventUnlessRepeat("DRAGDROP", 0);
}

bool QueryEndSession() {
  Runtime& rt = TheRuntime();
  if (!rt.finished) {
    const std::optional<std::size_t> line = rt.labels.Find(CurrentSettings().shutdownLabel);
    if (!line || *line == 0) return false;
    ArgCursor none;
    CallUserCommand(*line, none);
    rt.finished = true;  // from now on every dialog may close
  }
  return true;
}

WindowId FirstDialogWindow() {
  const auto& list = OpenDialogs().list;
  return list.empty() ? 0 : static_cast<WindowId>(list.front()->window);
}

WindowId CurrentDialogWindow() {
  const DialogState& st = OpenDialogs();
  if (st.current < 0 || static_cast<std::size_t>(st.current) >= st.list.size()) return 0;
  return static_cast<WindowId>(st.list[static_cast<std::size_t>(st.current)]->window);
}

const std::intptr_t* MainDialogWindowVariable() { return &OpenDialogs().mainWindow; }

ListAccess* ElementListByName(std::string_view name) {
  DialogState& st = OpenDialogs();
  if (st.list.empty() || st.current < 0 || st.current >= static_cast<int>(st.list.size())) return nullptr;
  Element* e = FindElement(*st.list[static_cast<std::size_t>(st.current)], name);
  return e ? e->list.get() : nullptr;
}

void InstallDialogHooks() {
  taluma::Hooks& hooks = TheRuntime().hooks;
  hooks.elementWindow = ElementWindow;
  hooks.droppedFiles = [] { return std::exchange(OpenDialogs().droppedFiles, {}); };
}

std::string ElementNameOf(DialogWindow w, ElementHandle e) {
  const int i = IndexOf(w);
  if (i < 0) return {};
  for (const Element& el : DialogList()[static_cast<std::size_t>(i)]->elements)
    if (e != 0 && el.handle == e) return el.name;
  return {};
}

const TextStyle* FindStyle(const Dialog& d, std::string_view name) {
  const std::string key = Upper(name.substr(0, 16));
  for (const TextStyle& s : d.styles)
    if (s.name == key) return &s;
  return nullptr;
}

}  // namespace taluma::dialogs
