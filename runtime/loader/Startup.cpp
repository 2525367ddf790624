#include "loader/Startup.h"

#include <exception>

#include "loader/CommandLine.h"
#include "loader/Container.h"
#include "loader/Messages.h"
#include "loader/ProgramNames.h"
#include "loader/Random.h"

namespace taluma {
namespace {

LineStore& Lines() {
  static LineStore lines;
  return lines;
}

// Before a script runs (and when none can), messages carry the runtime's own name.
constexpr const char* kDefaultTitle = "Taluma";

std::array<std::function<void()>, static_cast<std::size_t>(ShutDownStep::kCount)>& Steps() {
  static std::array<std::function<void()>, static_cast<std::size_t>(ShutDownStep::kCount)> steps;
  return steps;
}

void ShowError(StartupPlatform& platform, const std::string& text, const std::string& title) {
  platform.ShowMessage(text, title, MessageIcon::kError);
}

}  // namespace

const LineStore& ScriptLines() { return Lines(); }

void SetShutDownStep(ShutDownStep step, std::function<void()> release) {
  Steps()[static_cast<std::size_t>(step)] = std::move(release);
}

void ShutDown() {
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

int LoadScript(std::string_view commandLine, std::span<const std::uint8_t> container, StartupPlatform& platform) {
  // The corrupt-container message comes before the interpreter's settings exist, yet must already
  // speak the user's language.
  const int userLanguage = platform.UserLanguage();
  bool started = false;
  bool finished = false;
  int status = kExitNormal;
  auto failed = [&](const char* what) {
    status = kExitFault;
    if (finished) return;
    // A script that started may have changed the title and language the message uses.
    ShowError(platform, ExceptionText(what, started ? platform.FinalLanguage() : userLanguage),
              started ? platform.FinalTitle() : kDefaultTitle);
  };
  try {
    std::optional<LoadedScript> script = LoadContainer(container, ScriptRng());
    ProgramIdentity program;
    program.path = platform.ModulePath();
    if (!script) {
      status = kExitCorrupt;
      ShowError(platform, RuntimeMessage(MessageId::kCorrupt, userLanguage), kDefaultTitle);
    } else {
      program.dir = ProgramDir(program.path);
      program.fileName = ProgramFileName(program.path);
      program.scriptId = std::move(script->scriptId);
      Lines() = std::move(script->lines);
      started = true;
      platform.RunInterpreter(Lines(), program, SplitParams(commandLine));
      finished = true;
      status = platform.FinalExitValue();
      if (platform.FinalErrorCode() > 0) {
        status = kExitRunTimeError;
        ShowError(platform,
                  RunTimeErrorText(platform.FinalErrorCode(), platform.FinalLine(), platform.FinalLanguage()),
                  platform.FinalTitle());
      }
    }
  } catch (const std::exception& e) {
    failed(e.what());
  } catch (...) {
    failed("unknown error");
  }
  ShutDown();
  return status;
}

}  // namespace taluma
