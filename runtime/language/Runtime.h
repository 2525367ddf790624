#pragma once
// The running script's state, in one object: its lines and labels, the program it came in, variables,
// error state, executor flags, the trace, settings, string lists, events and timers, and the parts
// the layers above keep for the script (dialogs, libraries, hot keys, binary files); and the platform
// slices the host installed, which a new script keeps. Windows-free.

#include <array>
#include <memory>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "language/DialogInput.h"
#include "language/ErrorCodes.h"
#include "language/Events.h"
#include "language/Interpreter.h"
#include "language/Labels.h"
#include "language/Lists.h"
#include "language/Settings.h"
#include "loader/Script.h"

namespace taluma {

// 35 slots per call level: %1..%9 are slots 1..9, %A..%Z slots 10..35 (index 0 unused).
inline constexpr std::size_t kFrameSlots = 35;
inline constexpr std::size_t kMaxFrames = 16;
inline constexpr std::size_t kGlobalSlots = 256;
using VarFrame = std::array<std::string, kFrameSlots + 1>;

// No line may grow past this while references and calls are substituted into it: a script that
// doubles a value on every line would otherwise take all memory before failing.
inline constexpr std::size_t kDefaultMaxLineLength = std::size_t{16} << 20;
// Calls nested inside arguments recurse on the machine stack; a line of thousands of "@f(" must
// fail as a fault, not overflow it.
inline constexpr std::size_t kMaxCallNesting = 256;

struct TraceState {
  bool on = false;
  std::string file;
  std::size_t lineNumber = 0;  // 1-based number of the statement being executed
  std::string text;            // that statement as stored
  std::string result;          // "Result: ..." left by the statement, or empty
  std::size_t lastTraced = 0;
};

class UiPlatform;
class ClockPlatform;
class FilePlatform;
class RegistryPlatform;
class WindowPlatform;
class WindowQueryPlatform;
class InteractionPlatform;
class ProcessPlatform;
class LibraryPlatform;
class ShellPlatform;
class DialogPlatform;
class SystemInfoPlatform;

// The system side, one slice per family (not owned): installed by the host before a script runs,
// kept from one script to the next. A family nothing was installed for has its do-nothing slice.
struct PlatformSlices {
  UiPlatform* ui;
  ClockPlatform* clock;
  FilePlatform* files;
  RegistryPlatform* registry;
  WindowPlatform* windows;
  WindowQueryPlatform* windowQueries;
  InteractionPlatform* interaction;
  ProcessPlatform* processes;
  LibraryPlatform* libraries;
  ShellPlatform* shell;
  DialogPlatform* dialogs;
  SystemInfoPlatform* systemInfo;
};
PlatformSlices DoNothingSlices();

// State a layer above the language keeps for one script (the dialog list, the loaded libraries, the
// hot keys, the binary file slots): the runtime owns it, made on first use through PartOf, so that
// one reset forgets it with everything else. Forgetting a part does not reach the system: what it
// names there belonged to the platform of that run.
class RuntimePart {
 public:
  virtual ~RuntimePart() = default;
};

struct Runtime {
  PlatformSlices platforms = DoNothingSlices();  // kept by ResetInterpreter

  const LineStore* lines = nullptr;
  LabelTable labels;
  ProgramIdentity program;

  std::vector<VarFrame> frames;  // back() is the current call level
  std::array<std::string, kGlobalSlots> globals;

  int errorCode = 0;
  bool okFlag = true;
  int trappedCode = 0;
  int trappedLine = 0;

  bool finished = false;
  int exitValue = 0;  // the top level's EXIT value read as a number (kNotANumber when it is none)
  bool stop = false;
  bool elsifArmed = false;
  std::size_t topLine = 0;  // the top level's line counter
  bool dialogOpen = false;  // the dialog list has a dialog: element names mean elements

  TraceState trace;
  std::size_t callDepth = 0;  // @-calls being evaluated, nested inside one another
  std::size_t maxLineLength = kDefaultMaxLineLength;

  Settings settings;  // OPTION and start-up; reached through CurrentSettings()
  std::array<std::unique_ptr<StringList>, kListCount> lists;  // the numbered lists, 1..32
  EventState events;
  bool defaultRegPrefix = false;  // the last registry root named DEFAULT
  std::uint32_t lastExitCode = 0;  // of the last program RUN waited for or SHELL started
  std::string pipeBuffer;          // what the last RUN ... PIPE captured, until @PIPE() takes it
  DialogInput dialogInput;         // clicks, buttons, hot key and DDE macro the dialogs recorded

  std::vector<std::unique_ptr<RuntimePart>> parts;  // by PartOf's index
};

// The one runtime state, reached on almost every character an argument reader looks at: a plain
// global, so that reaching it costs no guard check.
extern Runtime gRuntime;
inline Runtime& Rt() { return gRuntime; }

namespace detail {
std::size_t NextPartIndex();
}

// The runtime's part of type T (a RuntimePart that a default constructor starts), made on first use.
template <class T>
T& PartOf(Runtime& rt) {
  static const std::size_t index = detail::NextPartIndex();
  if (index >= rt.parts.size()) rt.parts.resize(index + 1);
  std::unique_ptr<RuntimePart>& part = rt.parts[index];
  if (!part) part = std::make_unique<T>();
  return static_cast<T&>(*part);
}

inline void SetError(int code) { Rt().errorCode = code; }
inline bool HasError() { return Rt().errorCode > 0; }

// A fault in a statement the executor reports as error 33 (as it does any escaping exception).
class ScriptFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Text built from a count (padding, repetition) is checked before it is allocated: a result that
// cannot fit in a line fails at once, as the substitution would, instead of after building gigabytes.
inline void RequireLineRoom(std::size_t length) {
  if (length > Rt().maxLineLength) throw ScriptFault("Line too long");
}

// Resets every variable, flag and setting to its start value for `lines`, with one top-level frame
// holding `params`, and forgets every layer's part; the installed platform slices stay. Does not run
// anything.
void ResetInterpreter(const LineStore& lines, const ProgramIdentity& program,
                      const std::array<std::string, 9>& params);

}  // namespace taluma
