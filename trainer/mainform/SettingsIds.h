#pragma once
// Ids of the menu bar's settings item and of the settings window's controls: tools that drive the
// trainer from another process find them by these.

#include <windows.h>

namespace mainform {

inline constexpr const char* kSettingsTitle = "Dahdit settings";

enum SettingsId : int {
  kSettingsMenuId = 200,  // Options > Settings... on the main window's menu bar
  kStandardTimingId = 301,
  kFarnsworthId,
  kEffectiveWpmId,
  kWordSpaceId,
  kCosineId,
  kRiseTimeId,
  kNoiseId,
  kSnrId,
  kQsbId,
  kQsbDepthId,
  kQsbRateId,  // fades per minute
  kQrmId,
  kChirpId,
  kProsignsId,
  kAccentsId,
  kMaterialFirstId = 330,  // the three "Letter groups send" items
  kSettingsOkId = IDOK,
  kSettingsCancelId = IDCANCEL,
};

}  // namespace mainform
