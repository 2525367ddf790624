// Feeds random statement lines to the executor: the input's lines become the line store and run from
// line 0 with no system behind them. Every run is bounded by a statement budget, so endless loops in
// the input simply stop. Time is a fake clock that only sleeping moves (a WAIT costs nothing), and no
// file is read or written: the fuzzer must not touch the machine it runs on.
#include <cstddef>
#include <cstdint>
#include <string>

#include "language/Interpreter.h"
#include "language/Platform.h"
#include "language/Runtime.h"
#include "builtins/Builtins.h"

namespace {

class BudgetPlatform final : public taluma::Platform {
 public:
  void PumpMessages() override {
    if (++statements_ > kBudget) taluma::Rt().stop = true;
  }
  void Sleep(int milliseconds) override { clockMs_ += milliseconds; }
  std::int64_t TickMs() override { return clockMs_; }
  double Now() override { return 45000.5 + static_cast<double>(clockMs_) / 86400000.0; }
  bool ReadWholeFile(const std::string&, std::uint64_t, std::string&) override { return false; }
  bool WriteFileReplacing(const std::string&, const std::string&) override { return false; }
  void Reset() {
    statements_ = 0;
    clockMs_ = 0;
  }

 private:
  static constexpr int kBudget = 500;
  int statements_ = 0;
  std::int64_t clockMs_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static BudgetPlatform platform;
  platform.Reset();
  taluma::SetPlatform(&platform);
  // Small enough that 800 variables of the largest value stay far below the fuzzer's memory limit.
  taluma::Rt().maxLineLength = 1 << 14;

  taluma::LineStore lines;
  std::string line;
  for (std::size_t i = 0; i < size; ++i) {
    const char c = static_cast<char>(data[i]);
    if (c == '\n' || c == '\r' || c == '\0') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  lines.push_back(line);

  const taluma::ProgramIdentity program{"C:\\fuzz\\setup.exe", "C:\\fuzz\\", "setup.exe", "05000000000000000000"};
  taluma::InstallBuiltins();
  taluma::InitInterpreter(lines, program, {"a", "b c", "", "", "", "", "", "", ""});
  (void)taluma::FinalErrorCode();
  taluma::ReleaseInterpreter();
  return 0;
}
