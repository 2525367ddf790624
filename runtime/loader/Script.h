#pragma once
// The unpacked script: statement lines by 0-based index, and the program that carries it.
// Windows-free.

#include <string>
#include <vector>

namespace taluma {

// Statement lines, index 0 being the first line after the header line. Read-only once loaded.
using LineStore = std::vector<std::string>;

// Who is running: what start-up learned of the program file and the script.
struct ProgramIdentity {
  std::string path;      // %0: the program's full path
  std::string dir;       // up to and including the last backslash
  std::string fileName;  // e.g. "setup.exe"
  std::string scriptId;  // characters 1..20 of the header line
};

}  // namespace taluma
