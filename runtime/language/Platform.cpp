#include "language/Platform.h"

#include "language/DialogPlatform.h"
#include "language/InteractionPlatform.h"
#include "language/LibraryPlatform.h"
#include "language/ProcessPlatform.h"
#include "language/Runtime.h"
#include "language/ShellPlatform.h"
#include "language/SystemInfoPlatform.h"
#include "language/WindowQueryPlatform.h"

namespace taluma {
namespace {

// Nothing to pump: asked seldom.
class NoPlatform final : public Platform {
 public:
  unsigned StatementsPerPumpCheck() const override { return 1024; }
};
NoPlatform none;
WindowQueryPlatform noWindowQueries;
InteractionPlatform noInteraction;
ProcessPlatform noProcesses;
LibraryPlatform noLibraries;
ShellPlatform noShell;
DialogPlatform noDialogs;
SystemInfoPlatform noSystemInfo;

PlatformSlices& Slices() { return TheRuntime().platforms; }

}  // namespace

PlatformSlices DoNothingSlices() {
  return {&none,          &none,          &none,        &none,       &none,      &noWindowQueries,
          &noInteraction, &noProcesses,   &noLibraries, &noShell,    &noDialogs, &noSystemInfo};
}

// `touched` is set by every reach into a slice that can leave messages behind (windows, dialogs,
// timers, programs, message boxes); the executor's next pump then runs whatever the clock says.
namespace {
void Touch() { TheRuntime().pump.touched = true; }
// Files and the registry may take long without queueing anything: the next statement only looks
// at the clock, so a loop of them pumps on time without a pump per statement.
void AskSoon() { TheRuntime().pump.left = 1; }
}  // namespace

UiPlatform& Ui() {
  Touch();
  return *Slices().ui;
}
ClockPlatform& Clock() { return *Slices().clock; }
FilePlatform& Files() {
  AskSoon();
  return *Slices().files;
}
RegistryPlatform& Registry() {
  AskSoon();
  return *Slices().registry;
}
WindowPlatform& Windows() {
  Touch();
  return *Slices().windows;
}
WindowQueryPlatform& WindowQueries() {
  Touch();
  return *Slices().windowQueries;
}
InteractionPlatform& Interaction() {
  Touch();
  return *Slices().interaction;
}
ProcessPlatform& Processes() {
  Touch();
  return *Slices().processes;
}
LibraryPlatform& Libraries() {
  Touch();
  return *Slices().libraries;
}
ShellPlatform& Shell() {
  Touch();
  return *Slices().shell;
}
DialogPlatform& Dialogs() {
  Touch();
  return *Slices().dialogs;
}
SystemInfoPlatform& SysInfo() { return *Slices().systemInfo; }

void Install(UiPlatform* slice) {
  Slices().ui = slice ? slice : DoNothingSlices().ui;
  AskSoon();  // the new platform is asked before the next statement
}
void Install(ClockPlatform* slice) { Slices().clock = slice ? slice : DoNothingSlices().clock; }
void Install(FilePlatform* slice) { Slices().files = slice ? slice : DoNothingSlices().files; }
void Install(RegistryPlatform* slice) { Slices().registry = slice ? slice : DoNothingSlices().registry; }
void Install(WindowPlatform* slice) { Slices().windows = slice ? slice : DoNothingSlices().windows; }
void Install(WindowQueryPlatform* slice) { Slices().windowQueries = slice ? slice : DoNothingSlices().windowQueries; }
void Install(InteractionPlatform* slice) { Slices().interaction = slice ? slice : DoNothingSlices().interaction; }
void Install(ProcessPlatform* slice) { Slices().processes = slice ? slice : DoNothingSlices().processes; }
void Install(LibraryPlatform* slice) { Slices().libraries = slice ? slice : DoNothingSlices().libraries; }
void Install(ShellPlatform* slice) { Slices().shell = slice ? slice : DoNothingSlices().shell; }
void Install(DialogPlatform* slice) { Slices().dialogs = slice ? slice : DoNothingSlices().dialogs; }
void Install(SystemInfoPlatform* slice) { Slices().systemInfo = slice ? slice : DoNothingSlices().systemInfo; }

void AskPlatformToPump() {
  PumpCountdown& pump = TheRuntime().pump;
  const bool touched = pump.touched;
  pump.touched = false;
  UiPlatform& ui = *Slices().ui;
  pump.left = ui.StatementsPerPumpCheck();
  ui.PumpMessagesIfDue(touched);
}

void SetPlatform(Platform* platform) {
  Install(static_cast<UiPlatform*>(platform));
  Install(static_cast<ClockPlatform*>(platform));
  Install(static_cast<FilePlatform*>(platform));
  Install(static_cast<RegistryPlatform*>(platform));
  Install(static_cast<WindowPlatform*>(platform));
}

}  // namespace taluma
