#pragma once
// The language core's system side on Windows: message boxes, beeps, sounds, the trace file, the
// locale and message pumping.

#include <string>

#include "Platform.h"

namespace taluma {

class Win32CorePlatform final : public Platform {
 public:
  void PumpMessages() override;
  void ShowMessage(const std::string& text, const std::string& title, MessageKind kind) override;
  void Beep(int type) override;
  void PlaySoundFile(const std::string& file, bool wait) override;
  void SetPriority(PriorityClass priority) override;
  bool CreateTraceFile(const std::string& name) override;
  void AppendTrace(const std::string& name, const std::string& record) override;
  std::string ResolveDataFile(const std::string& name) override;
  LocaleDefaults Locale() override;
};

}  // namespace taluma
