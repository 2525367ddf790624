#pragma once
// Everything the language and the built-ins ask of the system, one interface per family, so that a
// command family depends only on its own slice and a test stand-in implements only what its tests
// need. Every slice's base class does nothing (or, for time and files, uses the standard library),
// which is what native tests and the fuzz target need; the Windows program installs the Win32
// implementation of each before the script starts. The installed slices are kept in the runtime
// object (Runtime::platforms). Windows-free.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "language/ClockPlatform.h"
#include "language/Settings.h"

namespace taluma {

enum class MessageKind { Info, Warning, Error };

// A window as the lookups see it: handles travel as numbers, 0 is none.
using WindowId = std::uintptr_t;

struct WindowInfo {
  WindowId handle = 0;
  std::string title;
  std::string className;
};

struct ProcessInfo {
  std::uint32_t id = 0;
  std::string name;  // the executable's base name
};

// One entry of a directory search; attributes are the system's file attribute bits.
struct DirEntry {
  std::string name;
  std::uint32_t attributes = 0;
  std::uint64_t size = 0;
  double modified = 0;  // date-time number, local time
};

// An open byte file (a binary file slot's file). Every call reports failure instead of throwing.
class ByteFile {
 public:
  virtual ~ByteFile() = default;
  virtual bool Read(std::size_t count, std::string& out) = 0;  // up to count bytes
  virtual bool Write(const std::string& bytes) = 0;
  virtual bool Seek(std::uint64_t position) = 0;
  virtual bool Position(std::uint64_t& out) = 0;
  virtual bool Size(std::uint64_t& out) = 0;
};
enum class ByteOpenMode { Read, Write, Create, Append };

// The shell's file operations, by the shell's own numbers.
enum class ShellOp { Move = 1, Copy = 2, Delete = 3 };

// A resource type or name: a number when `isId`, else a name.
struct ResourceRef {
  bool isId = false;
  unsigned id = 0;
  std::string name;
};

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

struct LocaleDefaults {
  char decimalSep = '.';
  char timeSep = ':';
  char dateSep = '/';
  std::string shortDateFormat = "M/d/yyyy";
  DateNames dateNames;
};

// Message boxes, sounds, the window title, the trace file, the locale, message pumping, fonts, the
// clipboard, the screen and printing.
class UiPlatform {
 public:
  virtual ~UiPlatform() = default;

  // Lets windows, timers and dialogs run; waits call it every round, the executor through
  // PumpMessagesIfDue before each statement.
  virtual void PumpMessages() {}
  // Before a statement: pumps when `touched` (the last statement reached windows, dialogs, timers or
  // programs) or when the queue has not been looked at for a few milliseconds.
  virtual void PumpMessagesIfDue(bool /*touched*/) { PumpMessages(); }
  // How many statements may pass between two PumpMessagesIfDue calls while none touches the system
  // (a statement that reached files or the registry makes the next one ask): 1 asks before every
  // statement; a platform whose check reads a clock asks less often.
  virtual unsigned StatementsPerPumpCheck() const { return 1; }
  virtual void ShowMessage(const std::string& /*text*/, const std::string& /*title*/, MessageKind) {}
  virtual void Beep(int /*type*/) {}
  virtual void PlaySoundFile(const std::string& /*file*/, bool /*wait*/) {}
  virtual void SetTitle(const std::string& /*title*/) {}
  virtual void SetPriority(PriorityClass) {}
  virtual LocaleDefaults Locale() { return {}; }

  // The trace file: created empty, then opened, appended to and closed for every record.
  virtual bool CreateTraceFile(const std::string& /*name*/) { return false; }
  virtual void AppendTrace(const std::string& /*name*/, const std::string& /*record*/) {}

  virtual std::vector<std::string> ScreenFonts() { return {}; }
  virtual bool ClipboardText(std::string& /*out*/) { return false; }
  virtual bool SetClipboardText(const std::string& /*text*/) { return false; }
  virtual Rect WorkArea() { return {}; }
  // Shows the print dialog and prints one line per item; false when cancelled or failed.
  virtual bool PrintLines(const std::vector<std::string>& /*lines*/, const std::string& /*font*/, int /*size*/) {
    return false;
  }
};

// Files and folders. The defaults use the standard library; the Windows side replaces a file
// atomically with a rename over the old one.
class FilePlatform {
 public:
  virtual ~FilePlatform() = default;
  virtual bool ReadWholeFile(const std::string& path, std::uint64_t offset, std::string& out);
  virtual bool WriteFileReplacing(const std::string& path, const std::string& data);
  // A data file named by the script: as given if it exists, else beside the program, else unchanged.
  virtual std::string ResolveDataFile(const std::string& name) { return name; }
  // A resource of type "TEXT" in the program's own file.
  virtual bool ReadTextResource(const std::string& /*name*/, std::string& /*out*/) { return false; }
  virtual bool IsDirectory(const std::string& /*path*/) { return false; }
  // Every entry matching `pattern` (hidden, system and directories included): callers filter.
  virtual std::vector<DirEntry> FindFiles(const std::string& /*pattern*/) { return {}; }
  virtual std::string ShortcutTarget(const std::string& /*path*/) { return {}; }

  // One shell operation on every source (wildcards allowed) to the target, with the shell's flag
  // bits; `showErrors` lets the shell own its windows by the runtime's window. True only when every
  // part of it succeeded.
  virtual bool ShellFileOperation(ShellOp /*op*/, const std::vector<std::string>& /*sources*/,
                                  const std::string& /*target*/, unsigned /*flags*/, bool /*showErrors*/) {
    return false;
  }
  virtual bool CreateFolder(const std::string& path);  // one level; false when it exists
  virtual bool ChangeFolder(const std::string& path);
  virtual bool ReadAttributes(const std::string& /*path*/, std::uint32_t& /*out*/) { return false; }
  virtual bool WriteAttributes(const std::string& /*path*/, std::uint32_t /*attributes*/) { return false; }
  // The last-write stamp (local date-time number) of a file that can be opened for writing.
  virtual bool FileWriteTime(const std::string& /*path*/, double& /*out*/) { return false; }
  virtual bool SetFileWriteTime(const std::string& /*path*/, double /*localDateTime*/) { return false; }
  // nullptr when the file cannot be opened that way. The default uses the C library.
  virtual std::unique_ptr<ByteFile> OpenByteFile(const std::string& path, ByteOpenMode mode);
  // One of the program's own resources; false when it has none of that type and name.
  virtual bool ReadResource(const ResourceRef& /*type*/, const ResourceRef& /*name*/, std::string& /*out*/) {
    return false;
  }
  virtual std::string ShortPathName(const std::string& /*path*/) { return {}; }
  // The full, long form of a path that need not exist (what exists of it is spelt as the file system
  // spells it), so that two names of one folder compare equal. The default leaves it as given.
  virtual std::string FullPathName(const std::string& path) { return path; }
  // The current folder of a drive letter; '@' for the current drive.
  virtual std::string CurrentFolder(char drive);
};

// Registry value types as the system numbers them.
inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegExpandSz = 2;
inline constexpr std::uint32_t kRegBinary = 3;
inline constexpr std::uint32_t kRegDword = 4;
inline constexpr std::uint32_t kRegMultiSz = 7;

// How a registry call went: the key could not be opened, the key opened but the value operation
// failed (or the value is missing), or done.
enum class RegOutcome { NoKey, Failed, Done };

// The registry: names of the subkeys (or values) of root\path, opened without creating it.
class RegistryPlatform {
 public:
  virtual ~RegistryPlatform() = default;
  virtual bool RegistryNames(std::int64_t /*root*/, const std::string& /*path*/, bool /*values*/,
                             std::vector<std::string>& /*out*/) {
    return false;
  }
  virtual bool ReadRegistryString(std::int64_t /*root*/, const std::string& /*path*/,
                                  const std::string& /*name*/, std::string& /*out*/) {
    return false;
  }

  // Values as raw system type and bytes. Every call opens and closes its key. Writing creates the
  // key; reading tries ever smaller read rights.
  virtual bool RegistryKeyExists(std::int64_t /*root*/, const std::string& /*path*/) { return false; }
  virtual bool CreateRegistryKey(std::int64_t /*root*/, const std::string& /*path*/) { return false; }
  virtual RegOutcome WriteRegistryValue(std::int64_t /*root*/, const std::string& /*path*/,
                                        const std::string& /*name*/, std::uint32_t /*type*/,
                                        const std::string& /*data*/) {
    return RegOutcome::NoKey;
  }
  virtual RegOutcome ReadRegistryValue(std::int64_t /*root*/, const std::string& /*path*/,
                                       const std::string& /*name*/, std::uint32_t& /*type*/,
                                       std::string& /*data*/) {
    return RegOutcome::NoKey;
  }
  // NoKey leaves nothing changed; Failed: the key opened but the value stayed.
  virtual RegOutcome DeleteRegistryValue(std::int64_t /*root*/, const std::string& /*path*/,
                                         const std::string& /*name*/) {
    return RegOutcome::NoKey;
  }
  // The key with all its sub-keys, depth first.
  virtual bool DeleteRegistryTree(std::int64_t /*root*/, const std::string& /*path*/) { return false; }

  // INI files, through the system's profile-string routines.
  virtual bool WriteIniString(const std::string& /*file*/, const std::string& /*section*/,
                              const std::string& /*key*/, const std::string& /*value*/) {
    return false;
  }
  // The entry, or `fallback` when there is none; at most `maxChars` characters.
  virtual std::string ReadIniString(const std::string& /*file*/, const std::string& /*section*/,
                                    const std::string& /*key*/, const std::string& fallback,
                                    std::size_t /*maxChars*/) {
    return fallback;
  }
};

// Other programs: their windows and processes.
class WindowPlatform {
 public:
  virtual ~WindowPlatform() = default;
  virtual std::vector<WindowInfo> TopLevelWindows() { return {}; }
  virtual bool IsWindowHandle(WindowId /*handle*/) { return false; }
  virtual WindowId DesktopWindow() { return 0; }
  virtual bool Processes(std::vector<ProcessInfo>& /*out*/) { return false; }
  virtual bool Modules(std::int64_t /*processId*/, std::vector<std::string>& /*out*/) { return false; }
};

// The installed slices. Each answers with its do-nothing base until something is installed.
UiPlatform& Ui();
FilePlatform& Files();
RegistryPlatform& Registry();
WindowPlatform& Windows();

namespace detail {
struct PumpCountdown {
  bool touched = false;  // a statement reached windows, dialogs, timers or programs
  unsigned left = 1;     // statements until the platform is asked again
};
extern PumpCountdown gPump;
void AskPlatformToPump();
}  // namespace detail

// The executor's pump before each statement (see UiPlatform::PumpMessagesIfDue). Inline: between
// two questions to the platform a statement pays one count.
inline void PumpMessagesIfDue() {
  if (detail::gPump.touched || --detail::gPump.left == 0) detail::AskPlatformToPump();
}

// Installs one slice (not owned; must outlive the script); nullptr restores the do-nothing one.
void Install(UiPlatform* slice);
void Install(FilePlatform* slice);
void Install(RegistryPlatform* slice);
void Install(WindowPlatform* slice);

// The first five slices in one object, for test stand-ins that answer for all of them (the Windows
// program installs one object per slice).
class Platform : public UiPlatform,
                 public ClockPlatform,
                 public FilePlatform,
                 public RegistryPlatform,
                 public WindowPlatform {};

// Installs every slice of `platform`; nullptr restores the do-nothing ones.
void SetPlatform(Platform* platform);

}  // namespace taluma
