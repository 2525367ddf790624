#pragma once
// Command and control ids of the learning windows: the menu bar's commands and the controls of the
// copy check, instant recognition and statistics windows. Tools that drive the trainer from another
// process find them by these.

#include <windows.h>

namespace mainform {

// The main window's menu commands (WM_COMMAND ids; the shortcuts send the same). The settings
// window's item, Options > Settings..., is kSettingsMenuId (200) of SettingsIds.h.
enum LearnCommand : int {
  kCheckCopyCommand = 210,  // Learn > Check copy...          Ctrl+K
  kRecognitionCommand,      // Learn > Instant recognition... Ctrl+I
  kStatisticsCommand,       // Learn > Statistics...          Ctrl+T
  kAdaptiveKochCommand,     // Options > Adaptive Koch level  Ctrl+L
  kWeightWeakCommand,       // Options > Weight weak characters Ctrl+E
};

// Window titles, for finding the windows.
inline constexpr const char* kCopyCheckTitle = "Copy check";
inline constexpr const char* kRecognitionTitle = "Instant recognition";
inline constexpr const char* kStatisticsTitle = "Statistics";

enum CopyCheckId : int {
  kCopyTypedId = 301,  // the copy, typed
  kCopyCheckId,        // "&Check" (Ctrl+Enter in the copy too)
  kCopyResultId,       // the result, read-only
};

enum RecognitionId : int {
  kRecognitionPadId = 321,  // takes the answers' key presses and shows what happened
  kRecognitionStartId,      // "&Start" / "S&top"
  kRecognitionLengthId,     // characters per item, 1..3
  kRecognitionFasterId,     // "&Faster as answers get quicker"
  kRecognitionStatusId,     // speed, score and mean response
};

enum StatisticsId : int {
  kStatsAccuracyId = 341,  // the accuracy chart
  kStatsCharactersId,      // the character chart
  kStatsTextId,            // the same figures as text
  kStatsSetAsideId,        // "Set the damaged record &aside"
};

}  // namespace mainform
