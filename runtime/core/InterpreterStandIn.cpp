// TEMPORARY stand-in for the statement executor, only so that start-up can be run end to end until
// the real executor is merged; delete it then. It knows one statement, "INFO text" (%0..%9 replaced),
// shown as an information box titled with the application title. Nothing may depend on it.

#include <windows.h>

#include <string>

#include "Interpreter.h"
#include "Settings.h"

namespace taluma {

void InitInterpreter(const LineStore& lines, const ProgramIdentity& program,
                     const std::array<std::string, 9>& params) {
  for (const std::string& line : lines) {
    if (line.rfind("INFO ", 0) != 0) continue;
    std::string text;
    for (std::size_t i = 5; i < line.size(); ++i) {
      if (line[i] == '%' && i + 1 < line.size() && line[i + 1] >= '0' && line[i + 1] <= '9') {
        const int n = line[++i] - '0';
        text += n == 0 ? program.path : params[static_cast<std::size_t>(n - 1)];
      } else {
        text += line[i];
      }
    }
    MessageBoxA(nullptr, text.c_str(), CurrentSettings().appTitle.c_str(), MB_OK | MB_ICONINFORMATION);
  }
}

int FinalErrorCode() { return 0; }
int FinalLine() { return 0; }

}  // namespace taluma
