#pragma once
// The seam between start-up (container, line store, shut-down) and the language core.

#include <array>
#include <string>

#include "Script.h"

namespace taluma {

struct ProgramIdentity {
  std::string path;      // %0: the program's full path
  std::string dir;       // up to and including the last backslash
  std::string fileName;  // e.g. "setup.exe"
  std::string scriptId;  // characters 1..20 of the header line
};

// Builds the label table, sets every interpreter setting to its start value, puts the parameters in
// %1..%9 and runs the executor on the top level; returns when the script has ended, finished flag set.
void InitInterpreter(const LineStore& lines, const ProgramIdentity& program,
                     const std::array<std::string, 9>& params);

// What the final "Run time error" message needs once InitInterpreter has returned.
int FinalErrorCode();
int FinalLine();

// Shut-down's share of the core: releases the variable frames, the globals and the label table.
void ReleaseInterpreter();

}  // namespace taluma
