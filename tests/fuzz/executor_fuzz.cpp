// Feeds random statement lines to the executor: the input's lines become the line store and run from
// line 0 with no system behind them, twice: once reading every line as text, once from the compiled
// lines. The two runs must leave the same state, trace records and clock; a difference aborts. Every
// run is bounded by a statement budget, so endless loops in the input simply stop. Time is a fake
// clock that only sleeping moves (a WAIT costs nothing), and no file is read or written: the fuzzer
// must not touch the machine it runs on.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Differential.h"
#include "builtins/Builtins.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static taluma::test::BudgetPlatform platform(500);
  taluma::InstallBuiltins();
  // Small enough that 800 variables of the largest value stay far below the fuzzer's memory limit.
  taluma::TheRuntime().maxLineLength = 1 << 14;
  const taluma::LineStore lines =
      taluma::test::LinesFromBytes(std::string(reinterpret_cast<const char*>(data), size));
  const taluma::test::RunRecord text = taluma::test::RunOnce(lines, false, platform);
  const taluma::test::RunRecord compiled = taluma::test::RunOnce(lines, true, platform);
  if (!(text == compiled)) {
    std::fprintf(stderr, "text path:\n%s\ncompiled:\n%s\n", taluma::test::Describe(text).c_str(),
                 taluma::test::Describe(compiled).c_str());
    std::abort();
  }
  return 0;
}
