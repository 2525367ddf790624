#include "language/Interpreter.h"

#include <memory>
#include <utility>

#include "language/Events.h"
#include "language/Executor.h"
#include "language/Lists.h"
#include "language/Platform.h"
#include "language/Runtime.h"
#include "language/Settings.h"
#include "language/Values.h"
#include "loader/Startup.h"

namespace taluma {
namespace {

// "Program\" + the program's name up to its first '.'; the registry key takes the name without its
// last four characters (".exe").
void ApplyStartSettings(const ProgramIdentity& program) {
  Settings& s = CurrentSettings();
  // Start-up has read the user's language already: it needed it for its own messages.
  const int language = s.language;
  s = Settings{};
  s.language = language;
  s.iniFile = Files().ResolveDataFile("TL16.INI");
  s.iniSection = "Program\\" + program.fileName.substr(0, program.fileName.find('.'));
  const std::size_t nameLength = program.fileName.size() > 4 ? program.fileName.size() - 4 : 0;
  s.defaultRegKey = kRegKeyBase + program.fileName.substr(0, nameLength);
  s.regKey = s.defaultRegKey;
  const LocaleDefaults locale = Ui().Locale();
  s.decimalSep = locale.decimalSep;
  s.timeSep = locale.timeSep;
  s.dateSep = locale.dateSep;
  s.shortDateFormat = locale.shortDateFormat;
  s.dateNames = locale.dateNames;
}

void ReleaseVariables() {
  Runtime& rt = TheRuntime();
  rt.frames.Release();
  for (std::string& g : rt.globals) std::string().swap(g);
}

}  // namespace

Runtime gRuntime;

std::size_t detail::NextPartIndex() {
  static std::size_t next = 0;
  return next++;
}

Settings& CurrentSettings() { return gRuntime.settings; }

void ResetInterpreter(const LineStore& lines, const ProgramIdentity& program,
                      const std::array<std::string, 9>& params) {
  Runtime& rt = TheRuntime();
  // System timers are not part of the state: stop them before their slots are forgotten.
  StopAllTimers();
  // The layers' parts go first, while the rest of the runtime they may look at is still whole.
  { const auto gone = std::exchange(rt.parts, {}); }
  // What was installed stays, and so do the line limit, the user's language and whether lines are
  // compiled; everything else starts again (the compiled lines too: a store at the same address may
  // hold other lines now).
  const PlatformSlices platforms = rt.platforms;
  const Hooks hooks = rt.hooks;
  const std::size_t maxLineLength = rt.maxLineLength;
  const int language = rt.settings.language;
  const bool compiled = rt.compiled.On();
  // Made again where it stands: assigning a fresh one would copy every slot of it member by member.
  std::destroy_at(&rt);
  std::construct_at(&rt);
  rt.platforms = platforms;
  rt.hooks = hooks;
  rt.maxLineLength = maxLineLength;
  rt.settings.language = language;
  rt.compiled.SetOn(compiled);
  rt.lines = &lines;
  rt.labels.Build(lines);
  rt.program = program;
  ApplyStartSettings(program);
  FrameStack::Reserved top = rt.frames.Reserve();
  rt.frames.Enter(top);
  for (std::size_t i = 0; i < params.size(); ++i) top.Slot(i + 1) = params[i];
}

void InitInterpreter(const LineStore& lines, const ProgramIdentity& program,
                     const std::array<std::string, 9>& params) {
  ResetInterpreter(lines, program, params);
  SetShutDownStep(ShutDownStep::kFinishedFlag, [] { TheRuntime().finished = true; });
  SetShutDownStep(ShutDownStep::kVariables, ReleaseVariables);
  SetShutDownStep(ShutDownStep::kTimers, StopAllTimers);
  SetShutDownStep(ShutDownStep::kStringLists, ReleaseAllLists);
  SetShutDownStep(ShutDownStep::kLabelsAndEvents, [] {
    ClearEvents();
    TheRuntime().labels.Clear();
    TheRuntime().lines = nullptr;  // start-up releases the store itself next
  });
  Runtime& rt = TheRuntime();
  std::string result;
  RunStatements(lines, rt.topLine, result);
  rt.finished = true;
  rt.exitValue = ReadInt(result);
}

int FinalExitValue() {
  const int value = TheRuntime().exitValue;
  return value == kNotANumber || value < 0 ? 0 : value;
}

int FinalErrorCode() { return TheRuntime().errorCode; }
int FinalLine() { return static_cast<int>(TheRuntime().topLine); }

void ReleaseInterpreter() {
  Runtime& rt = TheRuntime();
  rt.finished = true;
  ReleaseVariables();
  rt.labels.Clear();
  rt.lines = nullptr;
  rt.compiled.Clear();
}

}  // namespace taluma
