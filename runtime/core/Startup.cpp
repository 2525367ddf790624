/*
 * Carries a program from its packed container to a finished script. LoadScript decodes the
 * container, fills the process-wide line store and program identity, hands both to the platform's
 * interpreter, reports a final error and then runs the release steps. Both stores are
 * function-local statics, so references from ScriptLines and CurrentProgram stay valid, although
 * shut-down empties the lines.
 */
#include "Startup.h"

#include <exception>

#include "CommandLine.h"
#include "Container.h"
#include "Messages.h"
#include "ProgramNames.h"
#include "Random.h"
#include "Settings.h"

namespace taluma {
namespace {

LineStore& Lines() {
  static LineStore lines;
  return lines;
}

ProgramIdentity& Program() {
  static ProgramIdentity program;
  return program;
}

std::array<std::function<void()>, static_cast<std::size_t>(ShutDownStep::kCount)>& Steps() {
  static std::array<std::function<void()>, static_cast<std::size_t>(ShutDownStep::kCount)> steps;
  return steps;
}

void ShowError(StartupPlatform& platform, const std::string& text) {
  platform.ShowMessage(text, CurrentSettings().appTitle, MessageIcon::kError);
}

}  // namespace

const LineStore& ScriptLines() { return Lines(); }
const ProgramIdentity& CurrentProgram() { return Program(); }

// Replaces the release kept for that step. The step indexes the array unchecked, so it must be
// below kCount.
void SetShutDownStep(ShutDownStep step, std::function<void()> release) {
  Steps()[static_cast<std::size_t>(step)] = std::move(release);
}

// Runs the releases in the order of the enum's values, whatever order they were set in.
void ShutDown() {
  // Swapping with a temporary gives the storage back too, which clear() need not do.
  SetShutDownStep(ShutDownStep::kLineStore, [] { LineStore().swap(Lines()); });
  for (const auto& release : Steps()) {
    if (!release) continue;
    // One release that fails must not keep the others from running.
    try {
      release();
    } catch (...) {
    }
  }
}

void LoadScript(std::string_view commandLine, std::span<const std::uint8_t> container, StartupPlatform& platform) {
  Settings& settings = CurrentSettings();
  settings.appTitle = "Taluma";
  // The corrupt-container message comes before the interpreter's settings exist, yet must already
  // speak the user's language.
  settings.language = platform.UserLanguage();

  // Set once the interpreter has returned: an exception after that, such as while building the
  // error text, shows no message of its own.
  bool finished = false;
  try {
    std::optional<LoadedScript> script = LoadContainer(container, ScriptRng());
    ProgramIdentity& program = Program();
    program = {};
    program.path = platform.ModulePath();
    if (!script) {
      ShowError(platform, RuntimeMessage(MessageId::kCorrupt, settings.language));
    } else {
      program.dir = ProgramDir(program.path);
      program.fileName = ProgramFileName(program.path);
      program.scriptId = std::move(script->scriptId);
      Lines() = std::move(script->lines);
      platform.RunInterpreter(Lines(), program, SplitParams(commandLine));
      finished = true;
      if (platform.FinalErrorCode() > 0)
        ShowError(platform, RunTimeErrorText(platform.FinalErrorCode(), platform.FinalLine(), settings.language));
    }
  } catch (const std::exception& e) {
    if (!finished) ShowError(platform, ExceptionText(e.what(), settings.language));
  } catch (...) {
    if (!finished) ShowError(platform, ExceptionText("unknown error", settings.language));
  }
  ShutDown();
}

}  // namespace taluma
