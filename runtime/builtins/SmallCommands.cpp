// BEEP, INFO, WARN, TITLE, PLAY, RANDOM and TRACE: small commands whose system side goes through the
// platform interface.
#include "builtins/Commands.h"
#include "language/Platform.h"
#include "loader/Random.h"
#include "language/Runtime.h"
#include "language/Settings.h"
#include "language/Values.h"

namespace taluma {
namespace {

// The caption is whatever TITLE last stored in the settings.
void ShowText(Statement& s, MessageKind kind) {
  const std::string text = RequiredArg(s.args);
  if (HasError()) return;
  Ui().ShowMessage(text, CurrentSettings().appTitle, kind);
}

}  // namespace

void BeepCommand(Statement& s) {
  const int type = ReadInt(NextArg(s.args));
  // A missing or non-numeric type beeps as type 0 rather than raising an error.
  Ui().Beep(type == kNotANumber ? 0 : type);
}

void InfoCommand(Statement& s) { ShowText(s, MessageKind::Info); }
void WarnCommand(Statement& s) { ShowText(s, MessageKind::Warning); }

void TitleCommand(Statement& s) {
  std::string text = RequiredArg(s.args);
  if (HasError()) return;
  CurrentSettings().appTitle = std::move(text);
  // Reads the stored title because `text` has been moved from.
  Ui().SetTitle(CurrentSettings().appTitle);
}

void PlayCommand(Statement& s) {
  const std::string file = RequiredArg(s.args);
  if (HasError()) return;
  const std::string path = Files().ResolveDataFile(file);
  // Only the word WAIT, in any case, asks to wait; anything else, or nothing, does not.
  const bool wait = Upper(NextArg(s.args)) == "WAIT";
  Ui().PlaySoundFile(path, wait);
}

void RandomCommand(Statement& s) {
  const int seed = ReadInt(NextArg(s.args));
  if (seed == kNotANumber) {
    SetError(kErrBadCommandArg);
    return;
  }
  // A negative seed wraps to unsigned, so -1 seeds with 4294967295.
  ScriptRng().Seed(static_cast<std::uint32_t>(seed));
}

void TraceCommand(Statement& s) {
  const std::string arg = NextArg(s.args);
  if (arg.empty()) return;
  TraceState& trace = TheRuntime().trace;
  const std::string word = Upper(arg);
  if (word == "ON") {
    // ON takes effect only once a trace file has been named; without one, tracing stays off.
    trace.on = !trace.file.empty();
  } else if (word == "OFF") {
    trace.on = false;
  } else {
    // Any other word is a file name, kept in its original case. Naming a file does not itself turn
    // tracing on, and clearing the name after a failed creation makes a later ON leave it off.
    trace.file = arg;
    if (!Ui().CreateTraceFile(trace.file)) trace.file.clear();
    trace.lastTraced = 0;
  }
}

}  // namespace taluma
