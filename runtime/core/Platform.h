#pragma once
// Everything the language core asks of the system, in one small interface. The base class does
// nothing, which is what native tests and the fuzz target need; the Windows program installs the
// Win32 implementation before the script starts. Windows-free.

#include <string>

#include "Settings.h"

namespace taluma {

enum class MessageKind { Info, Warning, Error };

struct LocaleDefaults {
  char decimalSep = '.';
  char timeSep = ':';
  char dateSep = '/';
  std::string shortDateFormat = "M/d/yyyy";
  DateNames dateNames;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Once before every statement: lets windows, timers and dialogs run.
  virtual void PumpMessages() {}
  virtual void ShowMessage(const std::string& /*text*/, const std::string& /*title*/, MessageKind) {}
  virtual void Beep(int /*type*/) {}
  virtual void PlaySoundFile(const std::string& /*file*/, bool /*wait*/) {}
  virtual void SetTitle(const std::string& /*title*/) {}
  virtual void SetPriority(PriorityClass) {}

  // The trace file: created empty, then opened, appended to and closed for every record.
  virtual bool CreateTraceFile(const std::string& /*name*/) { return false; }
  virtual void AppendTrace(const std::string& /*name*/, const std::string& /*record*/) {}

  // A data file named by the script: as given if it exists, else beside the program, else unchanged.
  virtual std::string ResolveDataFile(const std::string& name) { return name; }
  virtual LocaleDefaults Locale() { return {}; }
};

Platform& CurrentPlatform();
// Installs `platform` (not owned; must outlive the script); nullptr restores the do-nothing one.
void SetPlatform(Platform* platform);

}  // namespace taluma
