#include "builtins/Builtins.h"

#include "builtins/Commands.h"
#include "builtins/Dispatch.h"

namespace taluma {

void InstallBuiltins() { InstallBuiltinHooks({FindCommand, EvaluateFunctionCall}); }

}  // namespace taluma
