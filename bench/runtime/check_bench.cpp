// Prints how long talpack --check takes over a 10,000-line script (400 blocks of installer-like
// lines, each with its own labels, jumps, blocks, loops, calls and quoted texts), best of a few runs.
// Run: build/host/bench/runtime/check_bench [lines]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Checker.h"

namespace {

// Blocks are joined into one script, so every label carries the block's number: block 7 defines
// Step7, Sub7 and Next7, and its GOSUB and GOTO name only those. One block is 25 lines, counting
// the blank one at its end.
std::string Block(std::size_t n) {
  const std::string k = std::to_string(n);
  return ":Step" + k + "\n"
         "REM block " + k + ": copy, register and report\n"
         "%%Count = @SUM(%%Count,1)\n"
         "IF @FILE(%%Folder\\file" + k + ".txt)\n"
         "  FILE COPY, %%Folder\\file" + k + ".txt, %%Target\\file" + k + ".txt, CONFIRM\n"
         "ELSIF @EQUAL(@UPPER(%1),/S)\n"
         "  INFO \"Step " + k + ", skipped\"\n"
         "ELSE\n"
         "  GOSUB Sub" + k + "\n"
         "END\n"
         "%I = 0\n"
         "WHILE @GREATER(10,%I)\n"
         "  LIST ADD, 1, item %I of @LEN(%%Folder)\n"
         "  %I = @SUCC(%I)\n"
         "WEND\n"
         "REGISTRY WRITE, HCU, Software\\Example\\" + k + ", Value, @SUBSTR(%%Folder,1,3)\n"
         "DIALOG ADD, BUTTON, B" + k + ", 10, 10, 80, 24, &Button " + k + "\n"
         "REPEAT\n"
         "  %J = @PRED(%J)\n"
         "UNTIL @NOT(@GREATER(%J,0))\n"
         "GOTO Next" + k + "\n"
         ":Sub" + k + "\n"
         "EXIT\n"
         ":Next" + k + "\n"
         "\n";
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t lines = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 10000;
  std::string source = "LIST CREATE, 1\n";
  // Whole blocks are added until the count is reached, so the script can run past it: the first
  // line plus 400 blocks of 25 makes 10,001 lines for the default 10,000. That is why the real
  // count is taken again below.
  for (std::size_t n = 0; source.size() < 2 || static_cast<std::size_t>(std::count(source.begin(), source.end(), '\n')) < lines; ++n)
    source += Block(n);
  const auto count = std::count(source.begin(), source.end(), '\n');
  double best = 1e300;
  std::size_t findings = 0;
  for (int run = 0; run < 5; ++run) {
    // The script is complete before the clock starts, so building it is not part of the figure.
    const auto t0 = std::chrono::steady_clock::now();
    findings = talpack::CheckScript(source).size();
    best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::printf("talpack --check: %ld lines, %zu findings, %.1f ms (best of 5), %.0f lines/s\n", static_cast<long>(count),
              findings, best, static_cast<double>(count) / best * 1000.0);
  // A finding in the generated script makes the exit status 1, however fast the check was.
  return findings == 0 ? 0 : 1;
}
