#pragma once
// What the trainer learns from the learner, joined to the main window: the copy check of the test
// just sent, the record of checked sessions in the user's profile, the adaptive Koch level, the
// weighting of weak characters, instant recognition and the statistics. The main window calls in at
// a few points (its menu commands, Start, its settings); everything else lives here.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/Session.h"
#include "practice/PracticeText.h"
#include "practice/Random.h"
#include "progress/Record.h"
#include "sound/WaveOutput.h"
#include "win/Controls.h"
#include "win/WinHandle.h"

namespace mainform {

class CopyCheckForm;
class RecognitionForm;
class StatisticsForm;

// The parts of the main window the learning windows read (and the Koch level they move on).
struct MainParts {
  HWND window = nullptr;
  engine::Session* session = nullptr;
  const std::unique_ptr<morse::WaveOutput>* wave = nullptr;
  win::SpinEdit* koch = nullptr;
  const win::TrackBar* speed = nullptr;
  const win::RadioGroup* type = nullptr;
  std::function<void(const std::string&)> setStatus;
};

// The record's file: %APPDATA%\Dahdit\record.tsv.
std::string RecordPath();

class Learning {
 public:
  explicit Learning(MainParts parts);
  ~Learning();
  Learning(const Learning&) = delete;
  Learning& operator=(const Learning&) = delete;

  // The options and the recognition settings, beside the main window's eight values.
  void LoadSettings(const char* key);
  void SaveSettings(const char* key) const;

  // A menu command or shortcut of the learning windows; false for any other id.
  bool OnCommand(int id);

  // Start: the weights for the test about to be generated (null: every character alike).
  const practice::CharacterWeights* WeightsFor(int practiceType);
  // Start, once the test's text is there: what the check and the record will need of it.
  void TestStarted(const practice::PracticeSettings& settings);

  // The copy check of the current test; the text the check window shows.
  std::string CheckCopy(const std::string& typed);

 private:
  struct TestInfo {
    bool started = false;
    std::string type;
    int wpm = 0, effectiveWpm = 0, kochLevel = 0;
    std::string recordedLine;  // its row in the record, once checked
    bool levelRaised = false;
  };

  // The text the learner has heard of the current test, or why there is none.
  bool HeardText(std::string& text, std::string& whyNot) const;
  std::string Record(const progress::SessionRow& row, std::string& line);
  std::string RecordRecognition(progress::SessionRow& row);
  void RefreshStatistics();
  std::string SetRecordAside();

  MainParts parts_;
  progress::RecordStore store_;
  bool adaptive_ = false;
  bool weighted_ = false;
  int recognitionLength_ = 1;
  bool recognitionFaster_ = true;
  practice::CharacterWeights weights_{};
  TestInfo test_;
  win::UniqueAccelerators shortcuts_;
  std::unique_ptr<CopyCheckForm> copyCheck_;
  std::unique_ptr<RecognitionForm> recognition_;
  std::unique_ptr<StatisticsForm> statistics_;
};

}  // namespace mainform
