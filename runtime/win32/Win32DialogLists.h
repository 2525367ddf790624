#pragma once
// The list-like elements on Windows: LIST, COMBO, TABLE, TAB, SPIN, CALENDAR and TIME made from
// their control classes and wired to the events the script asked for.
#include <windows.h>

#include <memory>

#include "controls/Common.h"
#include "language/DialogPlatform.h"
#include "win32/Win32Elements.h"

namespace taluma {

// The factory rows' parts for these kinds (Win32Elements.h): each control made and wired to the
// events the script asked for.
MadeControl MakeList(const ElementMaking& m);
MadeControl MakeBitList(const ElementMaking& m);
MadeControl MakeBitCombo(const ElementMaking& m);
MadeControl MakeCombo(const ElementMaking& m);
MadeControl MakeTable(const ElementMaking& m);
MadeControl MakeTab(const ElementMaking& m);
MadeControl MakeSpin(const ElementMaking& m);
int ReadSpin(controls::TTLMControl& c);
void WriteSpin(controls::TTLMControl& c, int value);
MadeControl MakeCalendar(const ElementMaking& m);
MadeControl MakeTime(const ElementMaking& m);

}  // namespace taluma
