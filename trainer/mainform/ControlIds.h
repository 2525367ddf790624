#pragma once
// Control ids of the main window. Tools that drive the window from another process find its
// controls by these, so they are kept in one place.

#include <windows.h>

namespace mainform {

enum ControlId : int {
  kStartId = IDOK,  // the default button: Enter starts a test
  kPauseId = 101,
  kDispEndId,
  kMakeWavId,
  kTextWinId,
  kSpeedId,
  kSpacingId,
  kPitchId,
  kVolumeId,
  kKochId,
  kTextFileId,
  kStatusId,
  kTextTypeFirstId = 120,
};

}  // namespace mainform
