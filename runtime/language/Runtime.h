#pragma once
// The running script's state, in one object: its lines and labels, the program it came in, variables,
// error state, executor flags, the trace, settings, string lists, events and timers, the compiled
// lines and the executor's pooled call levels, and the parts the layers above keep for the script
// (dialogs, libraries, hot keys, binary files); and what the host and the layers above installed
// (the platform slices, the hooks), which a new script keeps. Windows-free.

#include <array>
#include <memory>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "language/Calls.h"
#include "language/Compiled.h"
#include "language/DialogInput.h"
#include "language/ErrorCodes.h"
#include "language/Events.h"
#include "language/Executor.h"
#include "language/Frames.h"
#include "language/Interpreter.h"
#include "language/Labels.h"
#include "language/Lists.h"
#include "language/NumberMemo.h"
#include "language/Settings.h"
#include "loader/Script.h"

namespace taluma {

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

// The calling statement's trace state, kept while a user-defined call runs: its record is written
// after the call, so its number, text and result must survive the call's statements. Taken only when
// tracing is on at the call, or later, the moment tracing starts inside it.
struct TraceSave {
  bool taken = false;
  bool pending = false;  // tracing was off at the call: taken if it starts before the call returns
  std::size_t lineNumber = 0;
  std::string text, result;
};

// What the layers above install into the language before a script runs. Until then no word is a
// command, no name a function, and the dialog side answers nothing.
struct Hooks {
  // The handler of an upper-cased command word; nullptr when it is no built-in (extensions included).
  CommandHandler (*findCommand)(std::string_view upperWord) = nullptr;
  // Only the fixed command tables, without extensions registered while a script runs: an answer from
  // here may be remembered for the rest of the run.
  CommandHandler (*findTableCommand)(std::string_view upperWord) = nullptr;
  // The built-in function an upper-cased name selects; false when none.
  bool (*findFunction)(std::string_view upperName, FunctionForms& out) = nullptr;
  // A function an extension library registered: reads its arguments and sets `result`; false when no
  // library offers `name`, which views the stored line.
  bool (*callExternal)(std::string_view name, ArgCursor& c, std::string& result) = nullptr;
  // The hot-key table belongs to the HOTKEY command: a hot key's name by its system identifier.
  std::string (*hotKeyName)(int id) = nullptr;
  // Once per wait round, before messages are pumped.
  void (*waitRound)() = nullptr;
  // The dialog side: a list, combo or table element of the current dialog by name; the files of the
  // last drag-and-drop (taken); an element's window by name.
  ListAccess* (*elementList)(std::string_view name) = nullptr;
  std::vector<std::string> (*droppedFiles)() = nullptr;
  std::uintptr_t (*elementWindow)(std::string_view name) = nullptr;
  // PARSE into a name that is no variable: true when the current dialog has an element of that name,
  // which then takes the value.
  bool (*assignToElement)(std::string_view name, const std::string& value) = nullptr;
};

// The executor asks the platform to pump before a statement when the last one reached windows,
// dialogs, timers or programs, and otherwise every few statements.
struct PumpCountdown {
  bool touched = false;  // set by every reach into a slice that can leave messages behind
  unsigned left = 1;     // statements until the platform is asked again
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
  Hooks hooks;                                   // kept by ResetInterpreter

  const LineStore* lines = nullptr;
  LabelTable labels;
  ProgramIdentity program;

  FrameStack frames;  // back() is the current call level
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

  CompiledLines compiled;
  NumberMemos numbers;
  PumpCountdown pump;
  // The executor's run levels and trace saves by call depth, kept from call to call.
  std::vector<std::unique_ptr<RunLevel>> levels;
  std::array<TraceSave, kMaxFrames + 1> traceSaves;
  std::size_t pendingTraceSaves = 0;
  std::vector<std::unique_ptr<RuntimePart>> parts;  // by PartOf's index
};

// The one runtime state, reached on almost every character an argument reader looks at: a plain
// global, so that reaching it costs no guard check.
extern Runtime gRuntime;
inline Runtime& TheRuntime() { return gRuntime; }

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

inline void SetError(int code) { TheRuntime().errorCode = code; }
inline bool HasError() { return TheRuntime().errorCode > 0; }

// A fault in a statement the executor reports as error 33 (as it does any escaping exception).
class ScriptFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Text built from a count (padding, repetition) is checked before it is allocated: a result that
// cannot fit in a line fails at once, as the substitution would, instead of after building gigabytes.
inline void RequireLineRoom(std::size_t length) {
  if (length > TheRuntime().maxLineLength) throw ScriptFault("Line too long");
}

// Resets every variable, flag and setting, the compiled lines and the executor's own state to their
// start values for `lines`, with one top-level frame holding `params`, and forgets every layer's part;
// the installed platform slices and hooks stay. Does not run
// anything.
void ResetInterpreter(const LineStore& lines, const ProgramIdentity& program,
                      const std::array<std::string, 9>& params);

}  // namespace taluma
