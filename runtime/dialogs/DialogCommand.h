#pragma once
// The DIALOG command and the element side of the dialog functions. Windows-free.

#include <string>
#include <string_view>

#include "language/ArgCursor.h"
#include "language/Statement.h"

namespace taluma::dialogs {

void DialogCommand(Statement& s);
// An assignment to an element's name (PARSE): the value goes in as DIALOG SET puts it; false when
// the current dialog has no element of that name.
bool AssignToElement(std::string_view name, const std::string& value);
// @DLGTEXT(element): the element's text; with an empty name the current dialog's caption.
std::string DlgTextFunction(ArgCursor& c);
// @DLGPOS(element, letters): T, L, W, H of the element (relative to the dialog's client area) or,
// with an empty name, of the dialog, joined by the field separator.
std::string DlgPosFunction(ArgCursor& c);
// @FOCUS(): the name of the current dialog's element that has the input focus.
std::string FocusFunction(ArgCursor& c);

}  // namespace taluma::dialogs
