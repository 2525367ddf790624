#pragma once
// Instant recognition: one character (or a short group) is sent, the learner answers with the keys,
// the answer is scored and timed, and the next one follows. The speed can rise as the answers get
// quicker. Everything works from the keyboard: Space or Enter starts, the answer is typed, Esc stops
// (and closes when stopped). The window plays through its own wave output.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "morse/ToneSynth.h"
#include "practice/Random.h"
#include "progress/Learning.h"
#include "progress/Record.h"
#include "sound/WaveOutput.h"
#include "win/Controls.h"
#include "win/Form.h"

namespace mainform {

class RecognitionForm : public win::Form, public morse::WaveOutputHost {
 public:
  // What a run starts from, taken from the main window at Start.
  struct Setup {
    morse::Keyer keyer;                 // pitch, volume, spacing and keying as the main window has them
                                        // (band conditions are left out: this is about the characters)
    int wpm = 25;
    std::string pool;                   // the characters to draw from
    practice::CharacterWeights weights{};
    bool weighted = false;
    int kochLevel = 2;
  };
  struct Hooks {
    std::function<bool(Setup&, std::string& whyNot)> setup;  // false: do not start, say why
    std::function<std::string(progress::SessionRow&)> record;  // a finished run; returns what to show
  };

  explicit RecognitionForm(Hooks hooks);
  ~RecognitionForm() override;

  void Open(HWND owner);
  int GroupLength() const { return groupLength_; }
  void SetGroupLength(int n);
  bool Faster() const { return faster_; }
  void SetFaster(bool on) { faster_ = on; }

  // WaveOutputHost
  std::span<const int16_t> RenderCharacter(unsigned char c) override;
  void SetStatus(const std::string&) override {}
  bool DisplayAtEnd() override { return true; }
  void ShowText(const std::string&) override {}
  void Resuming() override {}
  void OpenFailed(unsigned code, bool resuming) override;
  void DeviceClosed(bool finished) override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  enum class State { kIdle, kPlaying, kWaiting, kShowing };
  static LRESULT CALLBACK PadProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  void OnKey(char c);
  void Start();
  // Ends a run and records it; waitForDevice: until the sound device has closed.
  void Stop(bool waitForDevice);
  void NextItem();
  void Answer();
  void SetPad(const std::string& text);
  void UpdateStatus();
  void ReadControls();

  Hooks hooks_;
  int groupLength_ = 1;
  bool faster_ = true;

  State state_ = State::kIdle;
  Setup setup_;
  morse::Keyer keyer_;
  std::vector<std::int16_t> rendered_;  // the character last rendered
  std::unique_ptr<progress::RecognitionPacer> pacer_;
  progress::SessionRow row_;
  std::string item_, typed_;
  std::uint64_t soundEnd_ = 0;  // tick count when the item's sound ended
  int answers_ = 0, rightAnswers_ = 0;
  std::int64_t responseTotal_ = 0;

  std::string testText_;
  std::int32_t readPos_ = 0;
  std::unique_ptr<morse::WaveOutput> wave_;

  HWND pad_ = nullptr;
  win::Label help_, lengthLabel_;
  win::SpinEdit length_;
  win::CheckBox fasterBox_;
  win::Label status_;
  win::Button startButton_, closeButton_;
  win::UniqueGdiObject padFont_;
};

}  // namespace mainform
