#pragma once
// The runtime's Win32 side of start-up: the program entry and the file resolution rule.

#include <string>

namespace taluma {

// Finds the embedded script, runs it and shuts down. Returns the process exit code.
int RunProgram();

// A data file named by a script (the default INI file, sound files): as given if it exists, else
// beside the program if it exists there, else the name unchanged.
std::string ResolveDataFile(const std::string& name);

}  // namespace taluma
