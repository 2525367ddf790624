#include "language/Platform.h"

#include "language/DateTime.h"
#include "language/WindowQueryPlatform.h"
#include "language/InteractionPlatform.h"
#include "language/LibraryPlatform.h"
#include "language/ProcessPlatform.h"
#include "language/ShellPlatform.h"
#include "language/DialogPlatform.h"
#include "language/Runtime.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

namespace taluma {
namespace {

// Nothing to pump: asked seldom.
class NoPlatform final : public Platform {
 public:
  unsigned StatementsPerPumpCheck() const override { return 1024; }
};
NoPlatform none;
UiPlatform* ui = &none;
ClockPlatform* clock = &none;
FilePlatform* files = &none;
RegistryPlatform* registry = &none;
WindowPlatform* windows = &none;
WindowQueryPlatform noWindowQueries;
WindowQueryPlatform* windowQueries = &noWindowQueries;
InteractionPlatform noInteraction;
InteractionPlatform* interaction = &noInteraction;
ProcessPlatform noProcesses;
ProcessPlatform* processes = &noProcesses;
LibraryPlatform noLibraries;
LibraryPlatform* libraries = &noLibraries;
ShellPlatform noShell;
ShellPlatform* shell = &noShell;
DialogPlatform noDialogs;
DialogPlatform* dialogs = &noDialogs;

}  // namespace

// `touched` is set by every reach into a slice that can leave messages behind (windows, dialogs,
// timers, programs, message boxes); the executor's next pump then runs whatever the clock says.
namespace {
void Touch() { Rt().pump.touched = true; }
// Files and the registry may take long without queueing anything: the next statement only looks
// at the clock, so a loop of them pumps on time without a pump per statement.
void AskSoon() { Rt().pump.left = 1; }
}  // namespace

void ClockPlatform::Sleep(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

double ClockPlatform::Now() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
#if defined(_WIN32)
  localtime_s(&local, &t);
#else
  localtime_r(&t, &local);
#endif
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday).value_or(0.0) +
         (local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + static_cast<double>(ms) / 1000.0) / 86400.0;
}

std::int64_t ClockPlatform::TickMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Plain C streams: the C++ stream classes would bring the whole locale machinery into the runtime.
bool FilePlatform::ReadWholeFile(const std::string& path, std::uint64_t offset, std::string& out) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  bool ok = offset == 0 || (offset <= static_cast<std::uint64_t>(INT64_MAX) &&
                            fseeko64(f, static_cast<std::int64_t>(offset), SEEK_SET) == 0);
  out.clear();
  char chunk[16384];
  while (ok) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, f);
    out.append(chunk, got);
    if (got < sizeof chunk) {
      ok = !std::ferror(f);
      break;
    }
  }
  std::fclose(f);
  return ok;
}

bool FilePlatform::WriteFileReplacing(const std::string& path, const std::string& data) {
  const std::string temp = path + ".tmp~";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  if ((std::fclose(f) != 0) || !written) {
    std::remove(temp.c_str());
    return false;
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

UiPlatform& Ui() {
  Touch();
  return *ui;
}
ClockPlatform& Clock() { return *clock; }
FilePlatform& Files() {
  AskSoon();
  return *files;
}
RegistryPlatform& Registry() {
  AskSoon();
  return *registry;
}
WindowPlatform& Windows() {
  Touch();
  return *windows;
}
ProcessPlatform& Processes() {
  Touch();
  return *processes;
}
LibraryPlatform& Libraries() {
  Touch();
  return *libraries;
}
ShellPlatform& Shell() {
  Touch();
  return *shell;
}

void Install(UiPlatform* slice) {
  ui = slice ? slice : &none;
  AskSoon();  // the new platform is asked before the next statement
}
void Install(ClockPlatform* slice) { clock = slice ? slice : &none; }
void Install(FilePlatform* slice) { files = slice ? slice : &none; }
void Install(RegistryPlatform* slice) { registry = slice ? slice : &none; }
void Install(WindowPlatform* slice) { windows = slice ? slice : &none; }
WindowQueryPlatform& WindowQueries() {
  Touch();
  return *windowQueries;
}
void Install(WindowQueryPlatform* slice) { windowQueries = slice ? slice : &noWindowQueries; }
InteractionPlatform& Interaction() {
  Touch();
  return *interaction;
}
void Install(InteractionPlatform* slice) { interaction = slice ? slice : &noInteraction; }
void Install(ProcessPlatform* slice) { processes = slice ? slice : &noProcesses; }
void Install(LibraryPlatform* slice) { libraries = slice ? slice : &noLibraries; }
void Install(ShellPlatform* slice) { shell = slice ? slice : &noShell; }
DialogPlatform& Dialogs() {
  Touch();
  return *dialogs;
}
void Install(DialogPlatform* slice) { dialogs = slice ? slice : &noDialogs; }

void AskPlatformToPump() {
  PumpCountdown& pump = Rt().pump;
  const bool touched = pump.touched;
  pump.touched = false;
  pump.left = ui->StatementsPerPumpCheck();
  ui->PumpMessagesIfDue(touched);
}

void SetPlatform(Platform* platform) {
  Install(static_cast<UiPlatform*>(platform));
  Install(static_cast<ClockPlatform*>(platform));
  Install(static_cast<FilePlatform*>(platform));
  Install(static_cast<RegistryPlatform*>(platform));
  Install(static_cast<WindowPlatform*>(platform));
}

}  // namespace taluma
