#pragma once
// The settings window for what the main window has no controls for: timing, keying, band conditions
// and practice material. Reached from the main window's menu bar; modal while it is open (a test goes
// on playing). The settings live beside the main window's in the registry.
#include <windows.h>

#include <string>

#include "engine/ExtraSettings.h"

namespace mainform {

// Shows the window over owner with the settings; true (settings changed) when the user pressed OK.
bool ShowSettingsForm(HWND owner, engine::ExtraSettings& settings);

// Read once at start and written once at exit, under the main window's key; values out of range are
// clamped as the window's controls clamp them, and a flag is on only for the value 1.
engine::ExtraSettings LoadExtraSettings(const std::string& key);
void SaveExtraSettings(const std::string& key, const engine::ExtraSettings& settings);

}  // namespace mainform
