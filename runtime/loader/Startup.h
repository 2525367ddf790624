#pragma once
// Start-up and shut-down of the runtime: from the container's bytes to the running script and back.
// The steps are Windows-free; the system is reached through `StartupPlatform` (the Win32 one is in
// the Win32 layer), so the whole sequence can be checked natively.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "loader/Script.h"

namespace taluma {

enum class MessageIcon { kInformation, kWarning, kError };

class StartupPlatform {
 public:
  virtual ~StartupPlatform() = default;
  virtual std::string ModulePath() = 0;  // the program's full path
  virtual int UserLanguage() = 0;        // primary language of the user's default language
  virtual void ShowMessage(const std::string& text, const std::string& title, MessageIcon icon) = 0;
  // InitInterpreter and what the final message needs afterwards.
  virtual void RunInterpreter(const LineStore& lines, const ProgramIdentity& program,
                              const std::array<std::string, 9>& params) = 0;
  virtual int FinalErrorCode() = 0;
  virtual int FinalLine() = 0;
  // The title and message language the script left (TITLE and OPTION LANGUAGE change them).
  virtual std::string FinalTitle() = 0;
  virtual int FinalLanguage() = 0;
  // The status a script asked for with EXIT n at its top level; 0 when it asked for none.
  virtual int FinalExitValue() { return 0; }
};

// The program's exit status: programs that start an installer and wait for it read how it ended.
enum ExitStatus : int {
  kExitNormal = 0,        // the script ended: at its end, EXIT, STOP, or an error its trap took;
                          // a top-level EXIT n (n a whole number of 0 or more) ends with n instead
  kExitRunTimeError = 1,  // an untrapped run-time error ended it (the final message was shown)
  kExitCorrupt = 2,       // the script container is missing or corrupt: nothing ran
  kExitFault = 3,         // an internal fault outside any statement ended the program
};

// Unpacks, checks and descrambles the container, runs the script, reports how it ended, shuts down.
// Returns the exit status.
int LoadScript(std::string_view commandLine, std::span<const std::uint8_t> container, StartupPlatform& platform);

// The statement lines of the running script (empty before loading and after shut-down).
const LineStore& ScriptLines();

// Shut-down releases what the script acquired, in this order. Each subsystem registers the step it
// owns; steps nobody registered are skipped.
enum class ShutDownStep {
  kHtmlHelp,         // close help windows, unload the help library
  kFinishedFlag,     // set the finished flag
  kDialogs,          // close dialogs last to first, 100 ms of messages after each
  kComLibrary,       // uninitialise COM if an element type started it
  kDdeLink,
  kTimers,           // kill the 9 script timers
  kFileSlots,        // close the 4 file slots, clear a pending file error
  kStringLists,      // release the 32 lists
  kVariables,        // frames and the global block
  kLabelsAndEvents,  // label table and event queue
  kLibraries,        // LOADLIB and EXTERNAL libraries
  kLineStore,        // registered by start-up itself
  kCount
};
void SetShutDownStep(ShutDownStep step, std::function<void()> release);
void ShutDown();

}  // namespace taluma
