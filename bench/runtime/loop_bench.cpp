// Runs the comparison loop in Taluma through the real executor and prints its time; loop_bench.sh
// runs the same loop in other interpreters beside it. Run: build/host/bench/runtime/loop_bench [n]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "language/Interpreter.h"
#include "language/Runtime.h"
#include "builtins/Builtins.h"

int main(int argc, char** argv) {
  const long n = argc > 1 ? std::atol(argv[1]) : 1000000;
  // Stored lines, as the packer leaves them: no indentation. Per iteration: the loop test, an integer add, a one-character append and an IF comparison; the
  // text is emptied every 100 iterations.
  const taluma::LineStore lines = {
      "%I = 0",
      "%S =",
      "WHILE @greater(" + std::to_string(n) + ",%I)",
      "%I = @sum(%I,1)",
      "%S = %Sx",
      "IF @zero(@mod(%I,100))",
      "%S =",
      "END",
      "WEND",
  };
  const taluma::ProgramIdentity program{"C:\\bench\\loop.exe", "C:\\bench\\", "loop.exe", "05001234567812345678"};
  const auto t0 = std::chrono::steady_clock::now();
  taluma::InstallBuiltins();
  taluma::InitInterpreter(lines, program, {});
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const std::string i = taluma::Rt().frames.front()['I' - 'A' + 10];
  if (taluma::FinalErrorCode() != 0 || i != std::to_string(n)) {
    std::fprintf(stderr, "loop ended early: error %d, %%I = %s\n", taluma::FinalErrorCode(), i.c_str());
    return 1;
  }
  std::printf("%.6f\n", seconds);
  return 0;
}
