#pragma once
// What a finished run leaves in the interpreter, as one comparable text: error and line, exit value,
// flags, every variable of the top frame and every global, the numbered lists. Two runs of the same
// script must leave the same text whichever way their lines were read.

#include <string>

#include "language/Interpreter.h"
#include "language/Lists.h"
#include "language/Runtime.h"
#include "language/Values.h"

namespace taluma::test {

inline std::string RunState() {
  const Runtime& rt = TheRuntime();
  std::string out = "error " + std::to_string(FinalErrorCode()) + " line " + std::to_string(FinalLine()) +
                    " exit " + std::to_string(rt.exitValue) + " ok " + std::to_string(rt.okFlag) +
                    " trapped " + std::to_string(rt.trappedCode) + "/" + std::to_string(rt.trappedLine) +
                    " stop " + std::to_string(rt.stop) + "\n";
  if (!rt.frames.empty())
    for (std::size_t i = 1; i <= kFrameSlots; ++i)
      if (!rt.frames.front()[i].empty()) out += "var " + std::to_string(i) + " [" + rt.frames.front()[i] + "]\n";
  for (std::size_t i = 0; i < kGlobalSlots; ++i)
    if (!rt.globals[i].empty()) out += "global " + std::to_string(i) + " [" + rt.globals[i] + "]\n";
  for (int n = 1; n <= kListCount; ++n) {
    const StringList* list = NumberedList(n);
    if (!list) continue;
    out += "list " + std::to_string(n) + " at " + std::to_string(list->Index()) + ":";
    for (std::size_t i = 0; i < list->Count(); ++i) out += " [" + list->Item(i) + "]";
    out += "\n";
  }
  return out;
}

}  // namespace taluma::test
