/*
 * Links the main window's tests to the learner's record. LoadSettings restores the options; at
 * Start, WeightsFor comes before the text is generated and TestStarted after it. CheckCopy then
 * takes the text heard so far, scores it, stores a row and may raise the Koch level. test_ carries
 * what repeated checks of one test share, so a second check updates the same row and the level
 * rises at most once per test. Changes to the record end in RefreshStatistics, which reloads an
 * open statistics window.
 */
#include "Learning.h"

#include <shlobj.h>

#include <algorithm>
#include <ctime>

#include "CopyCheckForm.h"
#include "LearnIds.h"
#include "MenuBar.h"
#include "RecognitionForm.h"
#include "StatisticsForm.h"
#include "morse/MorseCode.h"
#include "progress/Learning.h"
#include "score/CopyCheck.h"
#include "win/Delay.h"
#include "win/FileReplace.h"
#include "win/Registry.h"
#include "win/Trace.h"

namespace mainform {
namespace {

constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kDigits = "0123456789";

// Makes the record's folder, and the folders above it, where they are missing; a failure is left to
// the write that follows to report.
void MakeFolderOf(const std::string& path) {
  const std::string folder = path.substr(0, path.find_last_of("\\/"));
  // The search starts at index 3, past a prefix such as "C:\". For "C:\Users\a\Dahdit" it makes
  // "C:\Users", then "C:\Users\a"; then no separator is left, substr yields the whole path and the
  // loop ends. A folder that already exists only makes the call fail, which is ignored.
  for (std::size_t at = folder.find_first_of("\\/", 3); ; at = folder.find_first_of("\\/", at + 1)) {
    CreateDirectoryA(folder.substr(0, at).c_str(), nullptr);
    if (at == std::string::npos) return;
  }
}

// The field may hold an out-of-range number until it loses the focus, so the value is clamped on
// each reading.
int KochLevelOf(const win::SpinEdit& koch) {
  return std::clamp(koch.Value(), practice::kMinKochChars, practice::kMaxKochChars);
}

}  // namespace

std::string RecordPath() {
  // The variable first, so that a profile moved elsewhere (or a test) is followed.
  char buffer[MAX_PATH] = {};
  std::string folder;
  const DWORD n = GetEnvironmentVariableA("APPDATA", buffer, sizeof buffer);
  // A result of 0 means a missing or empty variable, and one as large as the buffer or larger
  // means that the value did not fit; both fall through to the shell's folder.
  if (n > 0 && n < sizeof buffer) folder.assign(buffer, n);
  else if (SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, 0, buffer))) folder = buffer;
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  // With no profile folder at all, the record goes below the current directory.
  if (folder.empty()) folder = ".";
  return folder + "\\Dahdit\\record.tsv";
}

Learning::Learning(MainParts parts) : parts_(std::move(parts)), store_(RecordPath(), win::ReplaceFileWith) {}

// Defined here, where the three form classes are complete; the header only declares them, and
// unique_ptr needs the full type to delete.
Learning::~Learning() = default;

void Learning::LoadSettings(const char* key) {
  adaptive_ = win::ReadRegInteger(key, "AdaptiveKoch", 0) == 1;
  weighted_ = win::ReadRegInteger(key, "WeightWeak", 0) == 1;
  recognitionLength_ = std::clamp(win::ReadRegInteger(key, "RecognitionLength", 1), 1, 3);
  recognitionFaster_ = win::ReadRegInteger(key, "RecognitionFaster", 1) == 1;
  SetMenuCheck(parts_.window, kAdaptiveKochCommand, adaptive_);
  SetMenuCheck(parts_.window, kWeightWeakCommand, weighted_);
  shortcuts_ = BuildMenuShortcuts();
  win::AddDialogWindow(parts_.window, shortcuts_.Get());
}

void Learning::SaveSettings(const char* key) const {
  int length = recognitionLength_;
  bool faster = recognitionFaster_;
  // Once the recognition window has been made, its own values are the newer ones; otherwise the
  // loaded ones are written back.
  if (recognition_) {
    length = recognition_->GroupLength();
    faster = recognition_->Faster();
  }
  win::WriteRegInteger(key, "AdaptiveKoch", adaptive_ ? 1 : 0);
  win::WriteRegInteger(key, "WeightWeak", weighted_ ? 1 : 0);
  win::WriteRegInteger(key, "RecognitionLength", length);
  win::WriteRegInteger(key, "RecognitionFaster", faster ? 1 : 0);
}

bool Learning::OnCommand(int id) {
  switch (id) {
    case kCheckCopyCommand:
      // Made on first use and kept. The callback captures this, which is sound because the form is
      // owned by this object.
      if (!copyCheck_) copyCheck_ = std::make_unique<CopyCheckForm>([this](const std::string& typed) { return CheckCopy(typed); });
      copyCheck_->Open(parts_.window);
      return true;
    case kRecognitionCommand:
      if (!recognition_) {
        RecognitionForm::Hooks hooks;
        hooks.setup = [this](RecognitionForm::Setup& setup, std::string& whyNot) {
          // parts_.wave points to the main window's unique_ptr, so the output is looked up at the
          // moment of the call and may be null.
          if (const morse::WaveOutput* wave = parts_.wave->get(); wave && wave->Playing()) {
            whyNot = "A test is playing in the main window: pause it first.";
            return false;
          }
          setup.keyer = parts_.session->keyer;
          setup.wpm = parts_.speed->Position();
          setup.kochLevel = KochLevelOf(*parts_.koch);
          const int type = parts_.type->ItemIndex();
          const std::string_view koch = morse::KochOrder;
          // Letter and number practice draw on their own sets, Koch practice on the first
          // kochLevel characters of the order (level 5 gives the first five), and the other types
          // on the whole order.
          setup.pool = std::string(type == practice::kLetterType   ? kLetters
                                   : type == practice::kNumberType ? kDigits
                                   : type == practice::kKochType   ? koch.substr(0, static_cast<std::size_t>(setup.kochLevel))
                                                                   : koch);
          setup.weighted = weighted_;
          if (weighted_) setup.weights = progress::WeakCharacterWeights(store_.Load().record.rows);
          return true;
        };
        hooks.record = [this](progress::SessionRow& row) { return RecordRecognition(row); };
        recognition_ = std::make_unique<RecognitionForm>(std::move(hooks));
        // Loaded values are applied only at creation; later changes live in the form, where
        // SaveSettings finds them.
        recognition_->SetGroupLength(recognitionLength_);
        recognition_->SetFaster(recognitionFaster_);
      }
      recognition_->Open(parts_.window);
      return true;
    case kStatisticsCommand:
      if (!statistics_) statistics_ = std::make_unique<StatisticsForm>([this] { return SetRecordAside(); });
      statistics_->Open(parts_.window);
      // This must follow Open, since a closed window is not refreshed.
      RefreshStatistics();
      return true;
    case kAdaptiveKochCommand:
      adaptive_ = !adaptive_;
      SetMenuCheck(parts_.window, kAdaptiveKochCommand, adaptive_);
      parts_.setStatus(adaptive_ ? "Adaptive Koch on: a checked Koch test of " + std::to_string(progress::kAdaptiveMinChars) +
                                       " characters or more at " + std::to_string(progress::kAdaptivePercent) +
                                       "% adds the next character"
                                 : "Adaptive Koch off");
      return true;
    case kWeightWeakCommand:
      weighted_ = !weighted_;
      SetMenuCheck(parts_.window, kWeightWeakCommand, weighted_);
      parts_.setStatus(weighted_ ? "Weak characters come more often in Koch, letter and number groups"
                                 : "Every character comes alike");
      return true;
    default:
      return false;
  }
}

const practice::CharacterWeights* Learning::WeightsFor(int practiceType) {
  // The range test relies on the letter type being numbered between the Koch and number types.
  if (!weighted_ || practiceType < practice::kKochType || practiceType > practice::kNumberType) return nullptr;
  // The readable rows of a damaged record still say which characters are weak.
  weights_ = progress::WeakCharacterWeights(store_.Load().record.rows);
  // The table is a member, so the pointer outlives this call, but the next call overwrites what it
  // points to.
  return &weights_;
}

void Learning::TestStarted(const practice::PracticeSettings& settings) {
  // Clearing recordedLine and levelRaised gives the new test its own row and its own chance to
  // raise the level.
  test_ = TestInfo{};
  test_.started = true;
  test_.type = progress::PracticeTypeName(settings.type);
  test_.wpm = settings.wpm;
  // Speed and level are kept as they were at Start, because the controls can be moved before the
  // copy is checked.
  test_.effectiveWpm = progress::EffectiveWpm(parts_.session->keyer);
  test_.kochLevel = std::clamp(settings.kochChars, practice::kMinKochChars, practice::kMaxKochChars);
  if (win::TraceEnabled()) win::Trace("test " + win::TraceText(parts_.session->test.TestText));
  if (copyCheck_) copyCheck_->NewTest();
}

bool Learning::HeardText(std::string& text, std::string& whyNot) const {
  const morse::WaveOutput* wave = parts_.wave->get();
  if (!test_.started || !wave) {
    whyNot = "No test has been sent yet: press Start, and check the copy when the test has ended or after Pause.";
    return false;
  }
  if (wave->Playing()) {
    whyNot = "The test is still running: keep copying, and check when it has ended or after Pause.";
    return false;
  }
  const practice::PracticeTest& test = parts_.session->test;
  // A read position past the length marks a finished test: with 20 characters, 21 gives the whole
  // text, while 20 still goes the paused way.
  if (test.ReadPos > static_cast<std::int32_t>(test.TestText.size())) {
    text = test.TestText;
  } else {
    // Paused: the character the pause cut short is sent again on resume; it is not part of this copy.
    text = wave->SentText();
    if (!text.empty()) text.pop_back();
  }
  if (score::SentTokens(text).empty()) {
    whyNot = "Nothing of the test has been sent yet.";
    return false;
  }
  return true;
}

std::string Learning::CheckCopy(const std::string& typed) {
  std::string sent, whyNot;
  // Both refusals return before anything is recorded, so the record and the Koch level stay as
  // they were.
  if (!HeardText(sent, whyNot)) return whyNot;
  const score::CheckResult result = score::CheckCopy(sent, typed);
  if (!result.ok) return "The copy cannot be checked: " + result.error + ".";
  // The score first for the eye; the full check, which ends with it, below.
  std::string text = "Score: " + score::ScoreLine(result.check) + "\r\n\r\n" + score::FormatCheck(result.check, 60, "\r\n");
  win::Trace("check " + score::ScoreLine(result.check));

  progress::SessionRow row;
  row.date = progress::LocalDateTime(static_cast<std::int64_t>(std::time(nullptr)));
  row.type = test_.type;
  row.wpm = test_.wpm;
  row.effectiveWpm = test_.effectiveWpm;
  row.kochLevel = test_.kochLevel;
  row.AddCheck(result.check);
  std::string line;
  text += "\r\n" + Record(row, line);
  // After a failed write the earlier line is kept, so the next check still names the row it has to
  // update.
  if (!line.empty()) test_.recordedLine = line;

  // levelRaised keeps a corrected copy of the same test from adding a second character.
  if (adaptive_ && !test_.levelRaised) {
    // The row holds the level the test was sent at; the second argument is the level set now,
    // which may differ.
    const progress::KochStep step = progress::NextKochLevel(row, KochLevelOf(*parts_.koch));
    if (step.raise) {
      parts_.koch->SetValue(step.newLevel);
      test_.levelRaised = true;
      parts_.setStatus("Koch level " + std::to_string(step.newLevel) + ": " +
                       std::string(1, morse::KochOrder[static_cast<std::size_t>(step.newLevel - 1)]) + " added");
    }
    if (!step.reason.empty()) text += "\r\n" + step.reason;
  }
  RefreshStatistics();
  return text;
}

std::string Learning::Record(const progress::SessionRow& row, std::string& line) {
  MakeFolderOf(store_.Path());
  std::string error;
  // recordedLine is empty at a test's first check, which adds a row; after that it names the row
  // to update.
  line = store_.Add(row, test_.recordedLine, error);
  if (line.empty()) return "Not recorded: " + error + ".";
  win::Trace("record " + win::TraceText(line));
  return (test_.recordedLine.empty() ? "Recorded in " : "This test's row is updated in ") + store_.Path() + ".";
}

std::string Learning::RecordRecognition(progress::SessionRow& row) {
  row.date = progress::LocalDateTime(static_cast<std::int64_t>(std::time(nullptr)));
  row.type = progress::kRecognitionType;
  MakeFolderOf(store_.Path());
  std::string error;
  // The empty line to replace means that each recognition run adds a row of its own.
  const std::string line = store_.Add(row, "", error);
  RefreshStatistics();
  if (line.empty()) return "Not recorded: " + error + ".";
  win::Trace("record " + win::TraceText(line));
  return "Recorded: " + std::to_string(row.right) + " of " + std::to_string(row.sent) + " characters right.";
}

void Learning::RefreshStatistics() {
  // The record is read from its file only when there is an open window to show it.
  if (statistics_ && statistics_->IsOpen()) statistics_->Show(store_.Load());
}

std::string Learning::SetRecordAside() {
  std::string error;
  const std::string aside = store_.SetAside(error);
  // Refreshed before the result is looked at, so the window shows the record as it now stands in
  // either case.
  RefreshStatistics();
  if (aside.empty()) return "The record could not be set aside: " + error + ".";
  return "The damaged record is now \"" + aside + "\". Its readable rows are kept in a new record, and sessions are recorded again.";
}

}  // namespace mainform
