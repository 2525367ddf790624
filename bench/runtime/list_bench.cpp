// Memory of LIST LOADFILE: loads FILE into list 1 through the real executor and prints the items
// loaded, the OK flag, the time and the process's peak resident memory.
// Run: build/host/bench/runtime/list_bench FILE   (e.g. under /usr/bin/time -v)

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "builtins/Builtins.h"
#include "language/Interpreter.h"
#include "language/Runtime.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: list_bench FILE\n");
    return 2;
  }
  const taluma::LineStore lines = {
      "LIST CREATE, 1",
      std::string("LIST LOADFILE, 1, ") + argv[1],
      "%A = @ok()",
      "%B = @count(1)",
  };
  const taluma::ProgramIdentity program{"C:\\bench\\list.exe", "C:\\bench\\", "list.exe", "05001234567812345678"};
  const auto t0 = std::chrono::steady_clock::now();
  taluma::InstallBuiltins();
  taluma::InitInterpreter(lines, program, {});
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const auto& frame = taluma::TheRuntime().frames.front();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("error %d, ok \"%s\", items %s, %.2f s, peak RSS %ld MiB\n", taluma::FinalErrorCode(),
              frame['A' - 'A' + 10].c_str(), frame['B' - 'A' + 10].c_str(), seconds, usage.ru_maxrss / 1024);
  return 0;
}
