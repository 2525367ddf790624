/*
 * Connects the built-in commands and functions to the language: the lookups go into the shared
 * runtime's hook table as function pointers, and the clean-up functions are handed over by
 * shut-down step.
 */
#include "builtins/Builtins.h"

#include "dialogs/DialogCommand.h"
#include "dialogs/DialogList.h"

#include "builtins/Commands.h"
#include "builtins/ByteSlots.h"
#include "builtins/Dispatch.h"
#include "language/Runtime.h"
#include "loader/Startup.h"

namespace taluma {

void InstallBuiltins() {
  Hooks& hooks = TheRuntime().hooks;
  hooks.findCommand = FindCommand;
  hooks.findTableCommand = FindTableCommand;
  hooks.findFunction = FindFunction;
  hooks.callExternal = CallExternalFunction;
  hooks.hotKeyName = HotKeyName;
  hooks.assignToElement = dialogs::AssignToElement;
  TheRuntime().compiled.Clear();  // lines compiled against other tables
  // The functions are only passed on here, not called, so nothing is closed by installing.
  SetShutDownStep(ShutDownStep::kHtmlHelp, CloseHtmlHelp);
  SetShutDownStep(ShutDownStep::kDdeLink, ReleaseDdeLink);
  SetShutDownStep(ShutDownStep::kFileSlots, CloseAllByteSlots);
  SetShutDownStep(ShutDownStep::kDialogs, dialogs::FreeAllDialogs);
  dialogs::InstallDialogHooks();
}

}  // namespace taluma
