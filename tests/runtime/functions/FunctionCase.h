#pragma once
// Runs a few statements through the real executor, the last one "%R = <expression>", and reports
// what the script left: %R, the error, the OK flag and the rest of the line.

#include <sstream>
#include <string>

#include "language/Interpreter.h"
#include "language/Runtime.h"
#include "loader/Script.h"
#include "builtins/Builtins.h"

namespace taluma::test {

struct Outcome {
  std::string result;
  int error = 0;
  bool ok = true;
};

// `script` holds statements separated by '\n'; the value is read from %R.
inline Outcome RunExpression(const std::string& script, const std::string& expression) {
  LineStore lines;
  std::istringstream in(script);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  lines.push_back("%R = " + expression);
  const ProgramIdentity program{"C:\\T\\setup.exe", "C:\\T\\", "setup.exe", "05001234567812345678"};
  InstallBuiltins();
  InitInterpreter(lines, program, {});
  Outcome o{TheRuntime().frames.front()['R' - 'A' + 10], FinalErrorCode(), TheRuntime().okFlag};
  ReleaseInterpreter();
  return o;
}

}  // namespace taluma::test
