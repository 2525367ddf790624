/*
 * Supplies script tests with their cases, the stored form of their source lines, and a system that
 * answers with fixed data. LoadCases splits the case files into source and expectation lines, and
 * SourceMapper rewrites variable references in the source as slot bytes. While a script runs,
 * RecordingPlatform and RecordingSystem append requests as text to one shared list, so the order
 * between them is kept. Timers are fired from PumpMessages against a fake clock, so a script must
 * both sleep and pump to see a tick.
 */
#include "ScriptHarness.h"

#include "language/Events.h"
#include "language/Lookups.h"
#include "language/Runtime.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace taluma::test {

void RecordingPlatform::PumpMessages() {
  // Stops a script that would loop for ever: the first 1000000 calls pass, the next one sets
  // overran and asks the runtime to stop.
  if (++statements_ > kMaxStatements) {
    overran = true;
    TheRuntime().stop = true;
  }
  // Copy first: a tick may stop its own timer.
  const std::vector<FakeTimer> due = timers_;
  // Timers started by a tick are not in the copy and wait for the next pump.
  for (const FakeTimer& t : due) {
    if (clockMs_ < t.next) continue;
    // The live entry is moved on before the tick, so a pump from inside the handler does not fire
    // it again. The next time counts from now, and missed periods are not made up: with period 100
    // and the clock jumping from 0 to 350, it ticks once and is next due at 450.
    for (FakeTimer& live : timers_)
      if (live.id == t.id) live.next = clockMs_ + t.period;
    TimerTick(t.id);
  }
}

unsigned RecordingPlatform::StartTimer(int milliseconds) {
  // The first tick is due one full period from now. Ids start at 1 and are not reused, so an old
  // id cannot stop a newer timer.
  timers_.push_back({nextTimer_, milliseconds, clockMs_ + milliseconds});
  return nextTimer_++;
}

void RecordingPlatform::StopTimer(unsigned id) {
  std::erase_if(timers_, [id](const FakeTimer& t) { return t.id == id; });
}

bool RecordingPlatform::RegistryNames(std::int64_t root, const std::string& path, bool values,
                                      std::vector<std::string>& out) {
  // The root is recorded as its distance from kHkeyClassesRoot, which keeps the line short: the
  // root one above it is written as 1. The request is recorded even when the path is "Missing" and
  // the call fails.
  events.push_back(std::string(values ? "regvals " : "regkeys ") + std::to_string(root - kHkeyClassesRoot) + " " + path);
  if (path == "Missing") return false;
  // Neither list is in alphabetical order, so a test can tell whether the names were sorted later.
  out = values ? std::vector<std::string>{"Version", "Path"} : std::vector<std::string>{"Beta", "Alpha"};
  return true;
}

std::vector<WindowInfo> RecordingPlatform::TopLevelWindows() {
  return {{1234, "Setup", "TTLMDialog"}, {5678, "", "Shell_TrayWnd"}, {910, "Notes", "Edit"}};
}

// Must name the same handles as TopLevelWindows; change the two together.
bool RecordingPlatform::IsWindowHandle(WindowId handle) { return handle == 1234 || handle == 5678 || handle == 910; }

bool RecordingPlatform::Processes(std::vector<ProcessInfo>& out) {
  out = {{4, "System"}, {1200, "setup.exe"}, {88, "explorer.exe"}};
  return true;
}

bool RecordingPlatform::Modules(std::int64_t processId, std::vector<std::string>& out) {
  // Only setup.exe from Processes has modules. Other ids fail and leave out untouched, even those
  // of the other listed processes.
  if (processId != 1200) return false;
  out = {"C:\\Taluma\\setup.exe", "C:\\windows\\system32\\kernel32.dll"};
  return true;
}

bool RecordingPlatform::ClipboardText(std::string& out) {
  out = clipboard_;
  // The flag decides, not the length: an empty text that was set still counts as text.
  return clipboardHasText_;
}

bool RecordingPlatform::SetClipboardText(const std::string& text) {
  clipboard_ = text;
  clipboardHasText_ = true;
  return true;
}

void RecordingPlatform::ShowMessage(const std::string& text, const std::string& title, MessageKind kind) {
  const char* what = kind == MessageKind::Info ? "info" : kind == MessageKind::Warning ? "warn" : "error";
  events.push_back(std::string(what) + " " + title + "|" + text);
}

bool RecordingPlatform::ShellFileOperation(ShellOp op, const std::vector<std::string>& sources,
                                           const std::string& target, unsigned flags, bool showErrors) {
  // Indexed by the number of the operation, so this relies on move, copy and delete being 1, 2 and
  // 3.
  static const char* const kOps[] = {"", "move", "copy", "delete"};
  std::string names;
  bool fail = false;
  for (const std::string& s : sources) {
    names += (names.empty() ? "" : "|") + s;
    // One source named "fail" fails the whole call, but the event still lists all sources.
    fail = fail || s == "fail";
  }
  // Deleting a and b with flags 20 gives "shell delete a|b 20"; the target is left out for a
  // delete, and " owned" is added when errors are to be shown.
  events.push_back(std::string("shell ") + kOps[static_cast<int>(op)] + " " + names +
                   (op == ShellOp::Delete ? "" : " -> " + target) + " " + std::to_string(flags) +
                   (showErrors ? " owned" : ""));
  return !fail;
}

void RecordingPlatform::Beep(int type) { events.push_back("beep " + std::to_string(type)); }

void RecordingPlatform::PlaySoundFile(const std::string& file, bool wait) {
  events.push_back("play " + file + (wait ? " wait" : " async"));
}

void RecordingPlatform::SetTitle(const std::string& title) { events.push_back("title " + title); }

void RecordingPlatform::SetPriority(PriorityClass priority) {
  events.push_back("priority " + std::to_string(static_cast<int>(priority)));
}

bool RecordingPlatform::CreateTraceFile(const std::string& name) {
  // Opening with "wb" empties an existing file, so each trace starts afresh. Binary mode here and
  // in AppendTrace keeps the CR LF bytes as written.
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

void RecordingPlatform::AppendTrace(const std::string& name, const std::string& record) {
  // Opened and closed for each record, so a test can read the file while the script is still
  // running.
  if (std::FILE* f = std::fopen(name.c_str(), "ab")) {
    std::fwrite(record.data(), 1, record.size(), f);
    std::fclose(f);
  }
}

void RecordingSystem::Install(bool on) {
  // The casts choose the overload, and so the slice, for the null case as well, since the whole
  // conditional takes the pointer's type. The qualified name is needed because this member hides
  // the free functions.
  taluma::Install(on ? static_cast<ProcessPlatform*>(this) : nullptr);
  taluma::Install(on ? static_cast<ShellPlatform*>(this) : nullptr);
  taluma::Install(on ? static_cast<DialogPlatform*>(this) : nullptr);
}

bool RecordingSystem::EndSession(SessionEnd how) {
  events_.push_back("endsession " + std::to_string(static_cast<int>(how)));
  return false;
}

bool RecordingSystem::RegisterHotKey(WindowId window, const std::string& atomName, unsigned modifiers, int virtualKey,
                                     int& id) {
  // Adds the name with the next atom and no references, or finds the existing entry. A first "A"
  // gets 49152 with one reference, a second "A" the same id with two, and "B" then gets 49153.
  auto [it, added] = atoms_.try_emplace(atomName, nextAtom_, 0);
  if (added) ++nextAtom_;
  ++it->second.second;
  id = it->second.first;
  events_.push_back("hotkey " + atomName + " " + std::to_string(id) + " window " + std::to_string(window) + " keys " +
                    std::to_string(modifiers) + "+" + std::to_string(virtualKey));
  return true;
}

void RecordingSystem::UnregisterHotKey(WindowId, int id) {
  events_.push_back("unhotkey " + std::to_string(id));
  for (auto it = atoms_.begin(); it != atoms_.end(); ++it) {
    if (it->second.first != id) continue;
    // The atom goes with its last reference; the same name registered later gets a new number. The
    // return must follow at once, as erasing invalidates the iterator.
    if (--it->second.second == 0) atoms_.erase(it);
    return;
  }
}

bool RecordingSystem::DdeConnect(const std::string& service, const std::string& topic) {
  events_.push_back("dde link " + service + "|" + topic);
  return true;
}

ShellPlatform::DdeAnswer RecordingSystem::DdeExecute(const std::string& macro) {
  // A repeat of the macro being asked is a retry and is not recorded again. "busy 2" is recorded
  // on the first call, answers Busy twice and is accepted on the third.
  if (macro != asked_) {
    asked_ = macro;
    busyLeft_ = macro.rfind("busy ", 0) == 0 ? std::stoi(macro.substr(5)) : 0;
    events_.push_back("dde execute " + macro);
  }
  if (busyLeft_ == 0) {
    // Forgets the accepted macro, so sending it again counts as a new request.
    asked_.clear();
    return DdeAnswer::Accepted;
  }
  --busyLeft_;
  return DdeAnswer::Busy;
}

void RecordingSystem::DdeDisconnect() { events_.push_back("dde end"); }

void RecordingSystem::ShowHtmlHelp(const std::string& target) { events_.push_back("htmlhelp " + target); }

void RecordingSystem::CloseHtmlHelp() { events_.push_back("htmlhelp close"); }

// The same handle as the first entry of TopLevelWindows, so IsWindowHandle accepts it.
DialogWindow RecordingSystem::CreateDialogWindow(const DialogFrame&) { return 1234; }

// Run every line of a script through the same mapper, in order, as slots depend on the names seen
// before. With a new mapper, "%%a = %%b" becomes '%', byte 128, " = %", byte 129.
std::string SourceMapper::MapLine(const std::string& source) {
  std::string out;
  for (std::size_t i = 0; i < source.size(); ++i) {
    if (source.compare(i, 2, "%%") != 0) {
      out += source[i];
      continue;
    }
    std::size_t j = i + 2;
    while (j < source.size() && (std::isalnum(static_cast<unsigned char>(source[j])) || source[j] == '#')) ++j;
    // The name keeps its "%%" and ends at the first character that is neither a letter, a digit
    // nor '#', so an underscore ends it.
    const std::string name = source.substr(i, j - i);
    // An unknown name is added first and then looked up, which gives it the next free slot. "%%#n"
    // already has its number and is never added.
    const int slot = SlotOf(name) >= 0 ? SlotOf(name) : (names_.push_back(name), SlotOf(name));
    out += '%';
    if (slot < 64) {
      out += static_cast<char>(128 + slot);
    } else {  // 64 * 193 + c - 12352 = c
      out += static_cast<char>(193);
      // Slot 200 is stored as the bytes 193 and 200. The second byte holds the slot itself, so
      // this form reaches no further than slot 255.
      out += static_cast<char>(slot);
    }
    // The loop's own increment then lands on the first character after the name.
    i = j - 1;
  }
  return out;
}

// A name's slot is its position in order of first use. Numbered references reserve nothing: "%%#0"
// and the first name seen mean the same slot. Names are compared exactly, including case.
int SourceMapper::SlotOf(const std::string& reference) const {
  if (reference.compare(0, 3, "%%#") == 0) return std::stoi(reference.substr(3));
  int next = 0;
  for (const std::string& n : names_) {
    if (n.compare(0, 3, "%%#") == 0) continue;
    if (n == reference) return next;
    ++next;
  }
  return -1;
}

// GoogleTest finds this by argument-dependent lookup and shows the case's name instead of its raw
// bytes.
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

std::vector<ScriptCase> LoadCases(const std::string& dir) {
  namespace fs = std::filesystem;
  std::vector<ScriptCase> cases;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(NativePath(dir)))
    if (entry.path().extension() == ".tal") files.push_back(entry.path());
  // A directory is listed in no fixed order; sorting keeps the order of the cases the same on each
  // run.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    bool inExpect = false, inCase = false;
    for (const std::string& line : ReadLines(file.string())) {
      if (line.compare(0, 4, "=== ") == 0) {
        // The title "Loop 1" in flow.tal becomes flow_Loop_1. Titles that differ only in
        // punctuation end up with the same name.
        std::string name = file.stem().string() + "_" + line.substr(4);
        for (char& ch : name)
          if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        cases.push_back({name, {}, {}});
        inExpect = false;
        inCase = true;
      } else if (!inCase) {
        continue;  // text before the first case describes the file
      } else if (line == "---") {
        inExpect = true;
      } else if (inExpect) {
        // Blank lines and lines starting with '#' are dropped from expectations only; in the
        // source part they are kept, as they belong to the script.
        if (!line.empty() && line[0] != '#') cases.back().expect.push_back(line);
      } else {
        cases.back().source.push_back(line);
      }
    }
  }
  return cases;
}

std::string ReadFile(const std::string& path) {
  // Binary mode keeps CR LF intact for TraceRecords. A file that cannot be opened reads as empty
  // text.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> TraceRecords(const std::string& path) {
  std::vector<std::string> records;
  const std::string text = ReadFile(path);
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) {
      // "a\r\nb" gives "a" and "b<no CR LF>", so a comparison fails visibly when the last record
      // was not finished.
      records.push_back(text.substr(at) + "<no CR LF>");
      break;
    }
    records.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return records;
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(path));
  std::string line;
  while (std::getline(in, line)) {
    // Accepts files with either kind of line end, taking off one CR at most. "a\r\nb\n" gives "a"
    // and "b", with no empty line at the end.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string Unescape(const std::string& quoted) {
  // The length check keeps a lone quote from passing as both the opening and the closing one.
  if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"')
    throw std::runtime_error("expected a double-quoted value: " + quoted);
  std::string out;
  for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
    if (quoted[i] != '\\') {
      out += quoted[i];
      continue;
    }
    const char e = quoted[++i];
    if (e == 't') out += '\t';
    else if (e == 'r') out += '\r';
    else if (e == 'n') out += '\n';
    else if (e == 'x') {
      // Takes exactly two hex digits: \x414 gives 'A' followed by '4'. Text that does not start
      // with a hex digit makes stoi throw.
      out += static_cast<char>(std::stoi(quoted.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else out += e;
  }
  return out;
}

std::string NativePath(const std::string& path) {
#ifdef _WIN32
  // Wine shows the Unix root as drive Z:, so /tmp/a becomes Z:/tmp/a.
  if (!path.empty() && path[0] == '/') return "Z:" + path;
#endif
  return path;
}

}  // namespace taluma::test
