#pragma once
// The user-interface slice on Windows: message pumping, message boxes, beeps, sounds, the trace
// file, the locale, fonts, the clipboard, the work area and printing.

#include <string>

#include "language/Platform.h"

namespace taluma {

class Win32Ui final : public UiPlatform {
 public:
  void PumpMessages() override;
  void PumpMessagesIfDue(bool touched) override;
  unsigned StatementsPerPumpCheck() const override { return 64; }
  void ShowMessage(const std::string& text, const std::string& title, MessageKind kind) override;
  void Beep(int type) override;
  void PlaySoundFile(const std::string& file, bool wait) override;
  void SetPriority(PriorityClass priority) override;
  bool CreateTraceFile(const std::string& name) override;
  void AppendTrace(const std::string& name, const std::string& record) override;
  LocaleDefaults Locale() override;

  std::vector<std::string> ScreenFonts() override;
  bool ClipboardText(std::string& out) override;
  bool SetClipboardText(const std::string& text) override;
  Rect WorkArea() override;
  bool PrintLines(const std::vector<std::string>& lines, const std::string& font, int size) override;

 private:
  unsigned long long lastPump_ = 0;
};

}  // namespace taluma
