#pragma once
// The DIALOG command and the element side of the dialog functions. Windows-free.

#include <string>
#include <string_view>
#include <vector>

#include "language/ArgCursor.h"
#include "language/Keywords.h"
#include "language/Statement.h"

namespace taluma::dialogs {

void DialogCommand(Statement& s);
// An assignment to an element's name (PARSE): the value goes in as DIALOG SET puts it; false when
// the current dialog has no element of that name.
bool AssignToElement(std::string_view name, const std::string& value);
// DIALOG's subcommands and CREATE's style words, for the vocabulary export.
std::vector<std::string_view> DialogSubcommandWords();
std::string_view DialogSubcommandKeywords();
std::vector<KeywordFamily> DialogKeywordFamilies();
// @DLGTEXT(element): the element's text; with an empty name the current dialog's caption.
std::string DlgTextFunction(ArgCursor& c);
// @DLGPOS(element, letters): T, L, W, H of the element (relative to the dialog's client area) or,
// with an empty name, of the dialog, joined by the field separator.
std::string DlgPosFunction(ArgCursor& c);
// @FOCUS(): the name of the current dialog's element that has the input focus.
std::string FocusFunction(ArgCursor& c);

}  // namespace taluma::dialogs
