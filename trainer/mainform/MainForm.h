#pragma once
// The trainer's one window: it holds every control, owns the session's sound state and ties the
// text generator, the synthesis, the wave output and the recording together.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Session.h"
#include "sound/WaveOutput.h"
#include "win/Controls.h"
#include "win/WinHandle.h"

namespace mainform {
class Learning;
}

class TMorseMain : public morse::WaveOutputHost {
 public:
  static constexpr const char* kClassName = "TMorseMain";
  static constexpr const char* kRegKey = "Software\\Quenby\\Dahdit";

  TMorseMain();
  ~TMorseMain() override;
  TMorseMain(const TMorseMain&) = delete;
  TMorseMain& operator=(const TMorseMain&) = delete;

  // Registers the class and creates the window; false when the system refuses.
  bool Create(HINSTANCE instance, int show);
  HWND Handle() const { return hwnd_; }

  // WaveOutputHost
  std::span<const int16_t> RenderCharacter(unsigned char c) override;
  void SetStatus(const std::string& text) override;
  bool DisplayAtEnd() override { return cbDispEnd.Checked(); }
  void ShowText(const std::string& text) override { TextWin.InsertAtCaret(text); }
  void Resuming() override;
  void OpenFailed(unsigned code, bool resuming) override;
  void DeviceClosed(bool finished) override;

 private:
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp);
  void CreateControls();
  void ApplyFonts();
  void OnCommand(int id, int code);
  void OnTrackBar(HWND bar);

  void FormCreate();
  void FormCloseQuery();
  void FormDestroy();
  void SpeedTrackBarChange();
  void SpacingTrackBarChange();
  void PitchTrackBarChange();
  void VolTrackBarChange();
  void TextFileBtnClick();
  void StartBtnClick();
  void PauseBtnClick();
  void UpdateTitle();
  void FinishRecording();
  void CreateLearning();
  // The settings window the menu bar opens.
  void SettingsMenuClick();

  HWND hwnd_ = nullptr;
  win::Button StartBtn, PauseBtn, TextFileBtn;
  win::CheckBox cbDispEnd, cbMakeWav;
  win::TextWindow TextWin;
  win::GroupBox GroupBox1, GroupBox2, GroupBox3, GroupBox4;
  win::TrackBar SpeedTrackBar, SpacingTrackBar, PitchTrackBar, VolTrackBar;
  win::Label labels_[8];
  win::RadioGroup TextType;
  win::SpinEdit seKoch;
  win::StatusBar StatusBar;
  win::ToolTips hints_;
  win::UniqueGdiObject messageFont_, courierFont_;

  std::string speedHint_, spacingHint_;
  std::string TextFileName;
  engine::ExtraSettings extras_;  // the settings window's
  engine::Session session_;  // declared before wave_, which holds on to its test
  std::unique_ptr<morse::WaveOutput> wave_;
  std::unique_ptr<mainform::Learning> learning_;  // the copy check, the record and what they teach

  bool inLeadIn_ = false;      // inside the one-second wait before the first sound
  bool closePending_ = false;  // the user closed the window during that wait
  bool closing_ = false;
};

// Runs the trainer's window until it is closed; returns the process exit code.
int RunMainWindow(HINSTANCE instance, int show);
