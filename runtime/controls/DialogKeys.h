#pragma once
// The form's side of default and cancel buttons and accelerators: a message loop passes each message
// here first, and Enter, Escape or an Alt+character go to the controls of the message's form.
#include <windows.h>

namespace taluma::controls {

// True when a control of the form took the key (then the message must not be dispatched).
bool TranslateDialogKey(const MSG& msg);

// Tells every control of `form` that the focus moved to `focused`.
void NotifyFocusChanged(HWND form, HWND focused);

}  // namespace taluma::controls
