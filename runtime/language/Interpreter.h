#pragma once
// The seam between start-up (container, line store, shut-down) and the language core.

#include <array>
#include <string>

#include "loader/Script.h"

namespace taluma {

// Builds the label table, sets every interpreter setting to its start value, puts the parameters in
// %1..%9 and runs the executor on the top level; returns when the script has ended, finished flag set.
void InitInterpreter(const LineStore& lines, const ProgramIdentity& program,
                     const std::array<std::string, 9>& params);

// What the final "Run time error" message needs once InitInterpreter has returned.
int FinalErrorCode();
int FinalLine();
// What the top level's EXIT gave, when it is a whole number of 0 or more; 0 otherwise. Programs that
// start an installer and wait for it read it as the exit status.
int FinalExitValue();

// Shut-down's share of the core: releases the variable frames, the globals and the label table.
void ReleaseInterpreter();

}  // namespace taluma
