#pragma once
// The DIALOG command and the element side of the dialog functions. Windows-free.

#include <string>

#include "language/ArgCursor.h"
#include "language/Statement.h"

namespace taluma::dialogs {

void DialogCommand(Statement& s);
// @DLGTEXT(element): the element's text; with an empty name the current dialog's caption.
std::string DlgTextFunction(ArgCursor& c);

}  // namespace taluma::dialogs
