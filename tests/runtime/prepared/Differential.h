#pragma once
// Runs a line store twice, once reading every line as text and once from its prepared form, with no
// system behind it, and keeps what each run left: the interpreter's state, the trace records and the
// fake clock. Shared by the differential test and the executor's fuzz target.

#include <cstdint>
#include <string>
#include <vector>

#include "RunState.h"
#include "language/Executor.h"
#include "language/Interpreter.h"
#include "language/Platform.h"
#include "language/Runtime.h"
#include "language/Runtime.h"
#include "loader/Random.h"

namespace taluma::test {

// Every statement costs one pump; past the budget the run is stopped, so endless loops end. Time is
// a fake clock that only sleeping moves; no file is read or written; trace records stay in memory.
class BudgetPlatform final : public Platform {
 public:
  explicit BudgetPlatform(int budget) : budget_(budget) {}
  void PumpMessages() override {
    if (++statements_ > budget_) TheRuntime().stop = true;
  }
  void Sleep(int milliseconds) override { clockMs_ += milliseconds; }
  std::int64_t TickMs() override { return clockMs_; }
  double Now() override { return 45000.5 + static_cast<double>(clockMs_) / 86400000.0; }
  bool ReadWholeFile(const std::string&, std::uint64_t, std::string&) override { return false; }
  bool WriteFileReplacing(const std::string&, const std::string&) override { return false; }
  bool CreateTraceFile(const std::string&) override { return true; }
  void AppendTrace(const std::string& name, const std::string& record) override { trace.push_back(name + "|" + record); }
  void Reset() {
    statements_ = 0;
    clockMs_ = 0;
    trace.clear();
  }
  std::int64_t ClockMs() const { return clockMs_; }
  std::vector<std::string> trace;

 private:
  int budget_;
  int statements_ = 0;
  std::int64_t clockMs_ = 0;
};

struct RunRecord {
  std::string state;
  std::vector<std::string> trace;
  std::int64_t clockMs = 0;
  bool operator==(const RunRecord&) const = default;
};

inline std::string Describe(const RunRecord& r) {
  std::string out = r.state + "clock " + std::to_string(r.clockMs) + "\n";
  for (const std::string& t : r.trace) out += "trace " + t;
  return out;
}

// Input bytes to stored lines the way the fuzz target cuts them: at CR, LF and NUL.
inline LineStore LinesFromBytes(const std::string& bytes) {
  LineStore lines;
  std::string line;
  for (const char c : bytes) {
    if (c == '\n' || c == '\r' || c == '\0') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  lines.push_back(line);
  return lines;
}

// One run of `lines` (builtins installed by the caller) with the given way of reading lines.
inline RunRecord RunOnce(const LineStore& lines, bool prepared, BudgetPlatform& platform) {
  platform.Reset();
  SetPlatform(&platform);
  TheRuntime().compiled.SetOn(prepared);
  ScriptRng().Seed(1);  // both runs draw the same numbers
  const ProgramIdentity program{"C:\\fuzz\\setup.exe", "C:\\fuzz\\", "setup.exe", "05000000000000000000"};
  InitInterpreter(lines, program, {"a", "b c", "", "", "", "", "", "", ""});
  RunRecord r{RunState(), platform.trace, platform.ClockMs()};
  ReleaseInterpreter();
  TheRuntime().compiled.SetOn(true);
  return r;
}

}  // namespace taluma::test
