// RUN, RUNH, RUNM, RUNZ, SHELL, KILLTASK, EXITWIN, TASKBAR and WINDOW, and @RETCODE and @PIPE that
// report what the last program left. The system side is the process slice of the platform.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "builtins/Commands.h"
#include "builtins/Dispatch.h"
#include "language/Keywords.h"
#include "language/Lookups.h"
#include "language/Platform.h"
#include "language/ProcessPlatform.h"
#include "language/Runtime.h"
#include "language/Settings.h"
#include "language/Values.h"

namespace taluma {
namespace {

// Shared body of the four RUN commands, which differ only in `show`. After the command line it
// reads options in any order until an empty argument; an empty one in the middle therefore hides
// what follows it.
void Run(Statement& s, ShowState show) {
  RunRequest request;
  request.show = show;
  request.commandLine = RequiredArg(s.args);
  if (HasError()) return;
  for (std::string arg = NextArg(s.args); !arg.empty(); arg = NextArg(s.args)) {
    const std::string word = Upper(arg);
    if (word.compare(0, 4, "WAIT") == 0) {
      request.wait = true;
      const std::string_view rest = Trimmed(std::string_view(arg).substr(4));
      // The number may follow directly or after spaces: "WAIT30" and "wait 30" both give 30000 ms.
      // A bare WAIT is caught before ReadInt and gives -1. The 2000000 limit below also keeps the
      // product at 2000000000, inside a 32-bit int.
      const std::int32_t seconds = rest.empty() ? kNotANumber : ReadInt(rest);
      // Larger time-outs than the system's wait can take mean "wait for the end".
      request.timeoutMs = seconds == kNotANumber || seconds < 0 || seconds > 2000000 ? -1 : seconds * 1000;
    } else if (word == "PIPE") {
      // Captured output is only stored after a wait, so PIPE switches waiting on by itself. It
      // leaves a time-out set by an earlier WAIT alone.
      request.wait = true;
      request.capture = true;
    } else {
      // Any word that is no other option is taken as the desktop, in its original case; a misspelt
      // option lands here too, and the last such word wins.
      request.desktop = arg;
    }
  }
  Runtime& rt = TheRuntime();
  RunOutcome outcome = Processes().RunProgram(request);
  rt.okFlag = outcome.started;
  // A failed start still stores its code for @RETCODE but leaves pipeBuffer as it was.
  if (!outcome.started) {
    rt.lastExitCode = outcome.exitCode;
    return;
  }
  // Without a wait there is no exit code to report, so @RETCODE keeps the value of an earlier
  // program.
  if (!request.wait) return;
  rt.lastExitCode = outcome.exitCode;
  if (!request.capture) return;
  rt.pipeBuffer = std::move(outcome.output);
  // Output past the capture limit was dropped: the program ran, but @PIPE() holds only the start.
  if (outcome.truncated) rt.okFlag = false;
}

constexpr PackedWords kPriorities{"HIGHREALTIMEIDLE"};

// An empty or unknown word means normal priority and raises no error.
PriorityClass PriorityFromWord(const std::string& word) {
  switch (kPriorities.Find(word)) {
    case kPriorities["HIGH"]: return PriorityClass::High;
    case kPriorities["REALTIME"]: return PriorityClass::Realtime;
    case kPriorities["IDLE"]: return PriorityClass::Idle;
    default: return PriorityClass::Normal;
  }
}

// Waits `ms` while the runtime's own windows keep answering.
void PumpingSleep(int ms) {
  // Messages are handled on both sides of the sleep, so even a delay of 0 lets the windows answer
  // once per call.
  Ui().PumpMessages();
  if (ms > 0) Clock().Sleep(ms);
  Ui().PumpMessages();
}

// Keystroke text to key presses. Markers hold Shift, Ctrl, Alt or Num Lock down until their release
// marker; while one is held, characters are typed without the layout's own shifting.
class KeyTyper {
 public:
  // Byte 31 introduces a code: 248 to 255 are modifier markers, anything lower is pressed as a key
  // code. Other bytes below 32 are pressed as key codes themselves, such as 13 for Enter. A 31
  // that ends the text has no code after it and is pressed as it is.
  void Type(const std::string& keys) {
    ProcessPlatform& p = Processes();
    const int delay = CurrentSettings().keyDelay;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      PumpingSleep(delay);
      const auto c = static_cast<unsigned char>(keys[i]);
      if (c == 31 && i + 1 < keys.size()) {
        const auto code = static_cast<unsigned char>(keys[++i]);
        if (code >= 248) {
          Modifier(code - 248);
        } else {
          Press(code);  // includes 31 31: the ordinary character 31
        }
      } else if (c >= 32) {
        const int key = p.KeyForChar(static_cast<char>(c));
        if (key < 0) continue;  // the layout cannot type it
        // The low byte is the key and the next three bits are the shift state: 0x0141 is key 0x41
        // with state 1, Shift.
        Character(key & 0xFF, (key >> 8) & 7);
      } else {
        Press(c);
      }
    }
    // Nothing stays held after the text: a Shift left down would change everything the user types.
    for (std::size_t m = 0; m < held_.size(); ++m)
      if (held_[m]) p.SendKey(kModifierKeys[m], true);
  }

 private:
  // The order is part of the marker encoding: Modifier uses half the marker number as the index
  // here and in held_.
  static constexpr std::array<int, 4> kModifierKeys = {0x10, 0x11, 0x12, 0x90};  // Shift Ctrl Alt NumLock

  void Press(int key) {
    Processes().SendKey(key, false);
    Processes().SendKey(key, true);
  }
  // Even markers press and odd ones release. Code 251 gives marker 3, so index 1 with `up` true:
  // Ctrl is released. Codes end at 255, marker 7, so the index never passes 3.
  void Modifier(int marker) {
    const auto which = static_cast<std::size_t>(marker / 2);
    const bool up = marker % 2 == 1;
    Processes().SendKey(kModifierKeys[which], up);
    // Character reads this to leave out the layout's shifting, and Type reads it at the end to
    // release what is still down.
    held_[which] = !up;
  }
  void Character(int key, int shift) {
    const bool markerHeld = std::any_of(held_.begin(), held_.end(), [](bool h) { return h; });
    std::vector<int> around;
    if (!markerHeld && shift != 0) {
      // State bits 2 and 4 together are Ctrl+Alt, which is how AltGr characters are typed. The
      // keys are released in the reverse order of pressing.
      if ((shift & 6) == 6) around = {0x11, 0x12};
      else if (shift & 1) around = {0x10};
    }
    for (int k : around) Processes().SendKey(k, false);
    Press(key);
    for (auto it = around.rbegin(); it != around.rend(); ++it) Processes().SendKey(*it, true);
  }

  std::array<bool, 4> held_{};
};

// An integer argument; empty or not a number gives `fallback`.
int IntArgOr(Statement& s, int fallback) {
  const std::string text = NextArg(s.args);
  const std::int32_t n = Trimmed(text).empty() ? kNotANumber : ReadInt(text);
  return n == kNotANumber ? fallback : n;
}

void PositionWindow(Statement& s, WindowId window) {
  // Each declarator is complete before the next begins, so the arguments are read in the order
  // top, left, width, height. They are read before the window is checked, so a missing window
  // still consumes them.
  const int top = IntArgOr(s, -1), left = IntArgOr(s, -1), width = IntArgOr(s, 0), height = IntArgOr(s, 0);
  Rect r;
  if (window == 0 || !Processes().WindowRect(window, r)) {
    TheRuntime().okFlag = false;
    return;
  }
  // A negative position or a size below 1 keeps the present value. For a window from left 100 to
  // right 500, left 20 with no width gives 20 to 420: it moves and keeps its width of 400.
  const int newLeft = left < 0 ? r.left : left, newTop = top < 0 ? r.top : top;
  const int newWidth = width < 1 ? r.right - r.left : width, newHeight = height < 1 ? r.bottom - r.top : height;
  Processes().MoveWindow(window, {newLeft, newTop, newLeft + newWidth, newTop + newHeight});
  TheRuntime().okFlag = true;
}

// Clicks at a point counted from the window's top left corner: x 15 in a window whose left edge is
// at 200 clicks at 215. Bad coordinates are an error even if the window is missing; a missing
// window alone does nothing and leaves the OK flag unchanged.
void ClickWindow(Statement& s, WindowId window, bool right) {
  const std::string xText = RequiredArg(s.args), yText = RequiredArg(s.args);
  if (HasError()) return;
  const std::int32_t x = ReadInt(xText), y = ReadInt(yText);
  if (x == kNotANumber || y == kNotANumber) {
    SetError(kErrBadCommandArg);
    return;
  }
  Rect r;
  if (window == 0 || !Processes().WindowRect(window, r)) return;
  ProcessPlatform& p = Processes();
  p.ActivateWindow(window);
  p.MoveMouseTo(r.left + x, r.top + y);
  // The pauses give the activated window time to come forward before the press, and keep the
  // button down for a moment before the release.
  PumpingSleep(80);
  p.MouseButton(right, false);
  PumpingSleep(40);
  p.MouseButton(right, true);
}

// Neighbouring words share letters: POSITION and ONTOP share "ON", CLOSE and SEND share "SE", and
// CLICK lies inside RCLICK. Inserting a word between such a pair breaks the second one.
constexpr PackedWords kWindowOps{"ACTIVATEMAXIMIZEICONIZENORMALPOSITIONTOPCLOSENDHIDESETTEXTRCLICKFLASH"};

// Each plain mode is the tail of its FORCE form, so four stored words serve eight modes.
constexpr PackedWords kSessionWords{"FORCESHUTDOWNFORCEREBOOTFORCELOGOFFORCEPOWEROFF"};

constexpr KeywordList kWindowOpWords{
    kWindowOps.Text(), "ACTIVATE MAXIMIZE ICONIZE NORMAL POSITION ONTOP CLOSE SEND HIDE SETTEXT RCLICK CLICK FLASH"};
constexpr KeywordList kSessionWordList{
    kSessionWords.Text(), "FORCESHUTDOWN SHUTDOWN FORCEREBOOT REBOOT FORCELOGOFF LOGOFF FORCEPOWEROFF POWEROFF"};
// The build stops if either check fails, so a packed string and its spelled-out list have to
// change together.
static_assert(kWindowOpWords.Consistent() && kSessionWordList.Consistent());
constexpr KeywordFamily kFamilies[] = {
    {"WINDOW", "subcommand", kWindowOpWords},
    {"EXITWIN", "mode", kSessionWordList},
};

std::string RetcodeFunction(ArgCursor& c) {
  NextFuncArg(c);
  // The code is shown as signed: 0xFFFFFFFF reads as -1, which is also what a failed SHELL leaves.
  return IntText(static_cast<std::int32_t>(TheRuntime().lastExitCode));
}

std::string PipeFunction(ArgCursor& c) {
  NextFuncArg(c);
  std::string out;
  // The swap empties the buffer, so a second call gives an empty text until another RUN with PIPE
  // fills it.
  out.swap(TheRuntime().pipeBuffer);
  return out;
}

// "1" when this program now holds the named lock of the session, until it ends; empty when another
// program (or an earlier call) holds it. For "only one at a time" checks that a crash cannot block.
std::string MutexFunction(ArgCursor& c) {
  const std::string name = NextFuncArg(c);
  if (HasError()) return {};
  if (name.empty()) {
    SetError(kErrFunctionArgMissing);
    return {};
  }
  return Processes().TakeNamedLock(name) ? "1" : "";
}

constexpr FunctionEntry kProcessFunctions[] = {
    {"RETCODE", RetcodeFunction},  // exit code of the last program
    {"PIPE", PipeFunction},  // its captured output, once
    {"MUTEX", MutexFunction},  // a lock held until the program ends
};
static_assert(FunctionRowsMatch(kProcessFunctions));

}  // namespace

std::span<const FunctionEntry> ProcessFunctions() { return kProcessFunctions; }

std::span<const KeywordFamily> ProcessKeywordFamilies() { return kFamilies; }

void RunCommand(Statement& s) { Run(s, ShowState::Normal); }
void RunHiddenCommand(Statement& s) { Run(s, ShowState::Hidden); }
void RunMaximizedCommand(Statement& s) { Run(s, ShowState::Maximized); }
void RunMinimizedCommand(Statement& s) { Run(s, ShowState::Minimized); }

void ShellCommand(Statement& s) {
  const std::string verb = NextArg(s.args);
  const std::string file = RequiredArg(s.args);
  const std::string params = NextArg(s.args);
  const std::string folder = NextArg(s.args);
  if (HasError()) return;
  // WAIT and the priority go by position, fifth and sixth. Another word in the fifth place is
  // ignored, and a priority without WAIT needs an empty argument before it.
  const bool wait = Upper(NextArg(s.args)) == "WAIT";
  const PriorityClass priority = PriorityFromWord(Upper(NextArg(s.args)));

  ProcessPlatform& p = Processes();
  ProcessToken process = 0;
  // Kept in 64 bits so that -1 means only "not opened". A program that ends with 0xFFFFFFFF gives
  // 4294967295 here, and the OK flag stays set.
  std::int64_t result = -1;
  if (p.ShellOpen(verb, file, params, folder, priority, process)) {
    result = 0;
    // Opening can succeed without giving a process; then there is nothing to wait for and the
    // result stays 0. The wait has no time limit.
    if (process != 0 && wait) {
      std::uint32_t code = 0;
      while (!p.ProcessEnded(process, code)) PumpingSleep(100);
      result = code;
    }
  }
  if (process != 0) p.CloseProcess(process);
  TheRuntime().lastExitCode = static_cast<std::uint32_t>(result);
  TheRuntime().okFlag = result != -1;
}

// Takes a process id or a name. An argument that reads as a number is always used as an id.
void KillTaskCommand(Statement& s) {
  const std::string arg = RequiredArg(s.args);
  if (HasError()) return;
  std::int64_t id = ReadInt(arg);
  if (id == kNotANumber) {
    id = -1;
    const std::string sep(1, CurrentSettings().fieldSep);
    // The leading separator ties the match to the start of a field: with '|' as separator, "note"
    // looks for "|NOTE" and finds "1234|NOTEPAD.EXE", giving 1234.
    const std::string wanted = sep + Upper(arg);
    for (const std::string& line : ProcessList("IN")) {
      if (Upper(line).find(wanted) == std::string::npos) continue;
      const std::int32_t found = ReadInt(std::string_view(line).substr(0, line.find(sep)));
      if (found != kNotANumber) id = found;
      // Only the first matching line counts, even when its id cannot be read; then id stays -1 and
      // nothing is ended.
      break;
    }
  }
  TheRuntime().okFlag = id > 0 && Processes().TerminateProcessId(id);
}

void ExitWinCommand(Statement& s) {
  SessionEnd how = SessionEnd::Shutdown;
  const std::string word = Upper(Trimmed(NextArg(s.args)));
  // Only the empty word shuts down by default: a misspelt mode must not end the session.
  switch (word.empty() ? kSessionWords["SHUTDOWN"] : kSessionWords.Find(word)) {
    case kSessionWords["SHUTDOWN"]: how = SessionEnd::Shutdown; break;
    case kSessionWords["FORCESHUTDOWN"]: how = SessionEnd::ForceShutdown; break;
    case kSessionWords["FORCEREBOOT"]: how = SessionEnd::ForceReboot; break;
    case kSessionWords["REBOOT"]: how = SessionEnd::Reboot; break;
    case kSessionWords["FORCELOGOFF"]: how = SessionEnd::ForceLogoff; break;
    case kSessionWords["LOGOFF"]: how = SessionEnd::Logoff; break;
    case kSessionWords["FORCEPOWEROFF"]: how = SessionEnd::ForcePoweroff; break;
    case kSessionWords["POWEROFF"]: how = SessionEnd::Poweroff; break;
    default: SetError(kErrBadCommandArg); return;
  }
  TheRuntime().okFlag = Processes().EndSession(how);
}

void TaskbarCommand(Statement& s) {
  const std::string word = Upper(NextArg(s.args));
  if (word == "HIDE" || word == "SHOW") Processes().ShowTaskbar(word == "SHOW");
  else SetError(kErrBadCommandArg);
}

// The operation is checked before the window is looked up. The first switch holds the operations
// that read arguments or set the OK flag even without a window; the second runs only when there is
// one.
void WindowCommand(Statement& s) {
  const std::string op = Upper(RequiredArg(s.args));
  const std::string ref = RequiredArg(s.args);
  if (HasError()) return;
  const std::size_t which = kWindowOps.Find(op);
  // A new operation must be added here as well as to a switch, or it is refused as a bad argument.
  constexpr std::array<std::size_t, 13> kKnown = {
      kWindowOps["ACTIVATE"], kWindowOps["MAXIMIZE"], kWindowOps["ICONIZE"], kWindowOps["NORMAL"],
      kWindowOps["POSITION"], kWindowOps["ONTOP"],    kWindowOps["CLOSE"],   kWindowOps["SEND"],
      kWindowOps["HIDE"],     kWindowOps["SETTEXT"],  kWindowOps["RCLICK"],  kWindowOps["CLICK"],
      kWindowOps["FLASH"]};
  if (std::find(kKnown.begin(), kKnown.end(), which) == kKnown.end()) {
    SetError(kErrBadCommandArg);
    return;
  }
  const WindowId window = FindWindowRef(ref);
  if (HasError()) return;
  ProcessPlatform& p = Processes();
  switch (which) {
    case kWindowOps["POSITION"]: PositionWindow(s, window); return;
    case kWindowOps["SEND"]: {
      const std::string keys = RequiredArg(s.args);
      if (HasError()) return;
      TheRuntime().okFlag = window != 0;
      if (window == 0) return;
      // Keys are sent without naming a window, so the target has to be active before typing
      // starts.
      p.ActivateWindow(window);
      KeyTyper().Type(keys);
      return;
    }
    case kWindowOps["CLICK"]: ClickWindow(s, window, false); return;
    case kWindowOps["RCLICK"]: ClickWindow(s, window, true); return;
    default: break;
  }
  if (window == 0) return;
  switch (which) {
    case kWindowOps["ACTIVATE"]: p.ActivateWindow(window); break;
    case kWindowOps["MAXIMIZE"]: p.ShowWindowAs(window, WindowShow::Maximize); break;
    case kWindowOps["ICONIZE"]: p.ShowWindowAs(window, WindowShow::Iconize); break;
    case kWindowOps["NORMAL"]: p.ShowWindowAs(window, WindowShow::Normal); break;
    case kWindowOps["HIDE"]: p.ShowWindowAs(window, WindowShow::Hide); break;
    case kWindowOps["ONTOP"]: p.MakeTopmost(window); break;
    case kWindowOps["CLOSE"]: p.CloseWindow(window); break;
    case kWindowOps["SETTEXT"]: p.SetWindowTitle(window, NextArg(s.args)); break;
    case kWindowOps["FLASH"]: {
      const int count = IntArgOr(s, 1), interval = IntArgOr(s, 500);
      // The pause falls between flashes only: a count of 3 at 500 ms sleeps twice. A count of 0 or
      // less flashes nothing.
      for (int i = 0; i < count; ++i) {
        if (i > 0) PumpingSleep(interval);
        p.FlashWindow(window);
      }
      break;
    }
    default: break;
  }
}

}  // namespace taluma
