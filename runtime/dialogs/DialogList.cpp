#include "dialogs/DialogList.h"

#include "language/ErrorCodes.h"
#include "language/Events.h"
#include "language/Lookups.h"
#include "language/Runtime.h"
#include "language/Values.h"

namespace taluma::dialogs {
namespace {

struct State {
  std::vector<std::unique_ptr<Dialog>> list;
  int current = 0;
};

State& Raw() {
  static State state;
  return state;
}

State& St() {
  State& state = Raw();
  // The interpreter was reset (a new run): dialogs of an earlier run are not this script's. Their
  // windows belonged to the platform of that run, so they are only forgotten.
  if (!Rt().dialogOpen && !state.list.empty()) {
    state.list.clear();
    state.current = 0;
  }
  return state;
}

void Recompute() { Rt().dialogOpen = !Raw().list.empty(); }

WindowId ElementWindow(std::string_view name) {
  Dialog* d = CurrentOrError();
  if (!d) return 0;
  const Element* e = FindElement(*d, name);
  return e ? static_cast<WindowId>(e->handle) : 0;
}

}  // namespace

std::vector<std::unique_ptr<Dialog>>& DialogList() { return St().list; }
int CurrentDialogIndex() { return St().current; }
void SetCurrentDialog(int index) { St().current = index; }

Dialog* CurrentOrError() {
  State& st = St();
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
  const auto& list = St().list;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i]->window == w) return static_cast<int>(i);
  return -1;
}

Dialog& AppendDialog(DialogWindow w) {
  State& st = St();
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
  State& st = St();
  if (index < 0 || index >= static_cast<int>(st.list.size())) return;
  // Out of the list first: events the window raises while it goes must not find it.
  std::unique_ptr<Dialog> gone = std::move(st.list[static_cast<std::size_t>(index)]);
  st.list.erase(st.list.begin() + index);
  st.current = 0;
  Recompute();
  Dialogs().DestroyDialogWindow(gone->window);
}

void FreeAllDialogs() {
  State& st = St();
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
  Dialog& d = *St().list[static_cast<std::size_t>(i)];
  const bool finished = Rt().finished;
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

void ButtonClicked(DialogWindow w, const std::string& name) {
  PostDialogEvent(w, name + "BUTTON");
  const int i = IndexOf(w);
  if (i < 0) return;
  Dialog& d = *St().list[static_cast<std::size_t>(i)];
  if (!d.modal) return;
  // Any button ends the modal session; its event stays queued for the script.
  d.modal = false;
  Dialogs().HideDialog(w);
}

WindowId FirstDialogWindow() {
  const auto& list = St().list;
  return list.empty() ? 0 : static_cast<WindowId>(list.front()->window);
}

void InstallDialogHooks() { SetElementWindowFinder(ElementWindow); }

}  // namespace taluma::dialogs
