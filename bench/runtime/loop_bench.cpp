// Runs one loop script in Taluma through the real executor and prints its time, then the loop's
// result (what the script left in %Z); loop_bench.sh writes the scripts and runs the same loops in
// other interpreters beside it.
// Run: build/host/bench/runtime/loop_bench SCRIPT [text]   ("text": every line read as text each time)

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "language/Interpreter.h"
#include "language/Runtime.h"
#include "builtins/Builtins.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: loop_bench SCRIPT [text]\n");
    return 2;
  }
  // Stored lines, as the packer leaves them: no indentation, no line ends.
  taluma::LineStore lines;
  std::ifstream in(argv[1], std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  if (argc > 2 && std::strcmp(argv[2], "text") == 0) taluma::TheRuntime().compiled.SetOn(false);
  const taluma::ProgramIdentity program{"C:\\bench\\loop.exe", "C:\\bench\\", "loop.exe", "05001234567812345678"};
  const auto t0 = std::chrono::steady_clock::now();
  taluma::InstallBuiltins();
  taluma::InitInterpreter(lines, program, {});
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (taluma::FinalErrorCode() != 0) {
    std::fprintf(stderr, "loop ended early: error %d at line %d\n", taluma::FinalErrorCode(), taluma::FinalLine());
    return 1;
  }
  std::printf("%.6f\n%s\n", seconds, taluma::TheRuntime().frames.front()[taluma::kFrameSlots].c_str());
  return 0;
}
