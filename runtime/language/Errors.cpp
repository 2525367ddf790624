/*
 * Moves a pending error into the trapped code and line, which scripts read back by letter, and
 * lets a script raise an error by number.
 */
#include "language/Errors.h"

#include "language/Statement.h"
#include "language/Executor.h"
#include "language/Runtime.h"
#include "language/Settings.h"
#include "language/Values.h"

namespace taluma {

bool ApplyErrorTrap(const RunLevel& level, std::size_t& counter) {
  Runtime& rt = TheRuntime();
  rt.trappedCode = rt.errorCode;
  rt.errorCode = 0;
  rt.trappedLine = static_cast<int>(counter);
  if (auto line = rt.labels.Find(level.trapLabel)) {
    counter = *line;
    return true;
  }
  // Without the label the error is pending again and counter is unchanged, but the trapped code
  // and line stay recorded.
  rt.errorCode = rt.trappedCode;
  return false;
}

void ErrorCommand(Statement& s) {
  const int code = ReadInt(NextArg(s.args));
  // Tested before the signs, as the marker is itself an int; zero matches no branch and changes
  // nothing.
  if (code == kNotANumber) SetError(kErrBadCommandArg);
  else if (code < 0) TheRuntime().okFlag = false;
  else if (code > 0) SetError(code);
}

std::string ErrorFunction(ArgCursor& c) {
  const std::string letters = NextFuncArgOr("E", c);
  const Runtime& rt = TheRuntime();
  std::string out;
  for (const char ch : letters) {
    const char u = UpperAscii(ch);
    // Other letters are skipped, so "nxe" gives the line, the separator, then the code.
    if (u != 'E' && u != 'N') continue;
    if (!out.empty()) out += CurrentSettings().fieldSep;
    out += IntText(u == 'E' ? rt.trappedCode : rt.trappedLine);
  }
  return out;
}

}  // namespace taluma
