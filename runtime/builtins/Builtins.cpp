#include "builtins/Builtins.h"

#include "dialogs/DialogCommand.h"
#include "dialogs/DialogList.h"

#include "builtins/Commands.h"
#include "builtins/ByteSlots.h"
#include "builtins/Dispatch.h"
#include "language/DialogInput.h"
#include "language/Variables.h"
#include "loader/Startup.h"

namespace taluma {

void InstallBuiltins() {
  InstallBuiltinHooks(
      {FindCommand, EvaluateFunctionCall, FindTableCommand, EvaluateWholeArgument, EvaluateWholeCondition});
  SetShutDownStep(ShutDownStep::kHtmlHelp, CloseHtmlHelp);
  SetShutDownStep(ShutDownStep::kDdeLink, ReleaseDdeLink);
  SetShutDownStep(ShutDownStep::kFileSlots, CloseAllByteSlots);
  SetShutDownStep(ShutDownStep::kDialogs, dialogs::FreeAllDialogs);
  dialogs::InstallDialogHooks();
  SetHotKeyNamer(HotKeyName);
  SetElementAssigner(dialogs::AssignToElement);
}

}  // namespace taluma
