#pragma once
// The list-like elements on Windows: LIST, COMBO, TABLE, TAB, SPIN, CALENDAR and TIME made from
// their control classes and wired to the events the script asked for. Used by Win32Dialogs.cpp.
#include <windows.h>

#include <memory>

#include "controls/Common.h"
#include "language/DialogPlatform.h"

namespace taluma {

bool IsListElementKind(ElementKind kind);
// The control, wired; null when it could not be made.
std::unique_ptr<controls::TTLMControl> CreateListElement(DialogWindow w, HWND parent, const ElementSpec& s);

}  // namespace taluma
