#include "builtins/Builtins.h"

#include "builtins/Commands.h"
#include "builtins/ByteSlots.h"
#include "builtins/Dispatch.h"
#include "loader/Startup.h"

namespace taluma {

void InstallBuiltins() {
  InstallBuiltinHooks({FindCommand, EvaluateFunctionCall});
  SetShutDownStep(ShutDownStep::kFileSlots, CloseAllByteSlots);
}

}  // namespace taluma
