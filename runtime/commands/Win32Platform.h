#pragma once
// The language core's system side on Windows: message boxes, beeps, sounds, the trace file, the
// locale and message pumping.

#include <string>

#include "Platform.h"

namespace taluma {

class Win32Platform final : public Platform {
 public:
  // `programDir` ends with a backslash; data files named by the script are also looked for there.
  explicit Win32Platform(std::string programDir) : programDir_(std::move(programDir)) {}

  void PumpMessages() override;
  void ShowMessage(const std::string& text, const std::string& title, MessageKind kind) override;
  void Beep(int type) override;
  void PlaySoundFile(const std::string& file, bool wait) override;
  void SetPriority(PriorityClass priority) override;
  bool CreateTraceFile(const std::string& name) override;
  void AppendTrace(const std::string& name, const std::string& record) override;
  std::string ResolveDataFile(const std::string& name) override;
  LocaleDefaults Locale() override;

 private:
  std::string programDir_;
};

}  // namespace taluma
