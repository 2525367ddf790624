// Command families whose handlers are not part of the language core yet. Their words are in the
// keyword tables already, so that lookup is complete and a leading part of one of them never selects
// another command; until a family exists its words raise error 1 like an unknown command.
#include "builtins/Commands.h"
#include "language/Runtime.h"

namespace taluma {

void NotYetBuilt(Statement&) { SetError(kErrUnknownCommand); }

void NeedsDialog(Statement&) { SetError(Rt().dialogOpen ? kErrUnknownCommand : kErrNeedsDialog); }

}  // namespace taluma
