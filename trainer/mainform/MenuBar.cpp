#include "MenuBar.h"

#include <vector>

#include "LearnIds.h"
#include "SettingsIds.h"

namespace mainform {
namespace {

struct MenuItem {
  int command;
  const char* text;  // with the shortcut after a tab
  BYTE key;          // with Ctrl
};

// The mnemonics keep clear of the main window's own: &Start, &Pause and &Resume.
constexpr MenuItem kLearnItems[] = {
    {kCheckCopyCommand, "&Check copy...\tCtrl+K", 'K'},
    {kRecognitionCommand, "&Instant recognition...\tCtrl+I", 'I'},
    {kStatisticsCommand, "S&tatistics...\tCtrl+T", 'T'},
};
// The settings window keeps the dialog keys of a menu item: it has no shortcut of its own.
constexpr MenuItem kOptionItems[] = {
    {kSettingsMenuId, "&Settings...", 0},
    {kAdaptiveKochCommand, "&Adaptive Koch level\tCtrl+L", 'L'},
    {kWeightWeakCommand, "&Weight weak characters\tCtrl+E", 'E'},
};

template <std::size_t N>
HMENU Popup(const MenuItem (&items)[N]) {
  HMENU popup = CreatePopupMenu();
  for (const MenuItem& item : items) AppendMenuA(popup, MF_STRING, static_cast<UINT_PTR>(item.command), item.text);
  return popup;
}

}  // namespace

HMENU BuildMenuBar() {
  HMENU bar = CreateMenu();
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(Popup(kLearnItems)), "&Learn");
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(Popup(kOptionItems)), "&Options");
  return bar;
}

win::UniqueAccelerators BuildMenuShortcuts() {
  std::vector<ACCEL> keys;
  auto add = [&](const auto& items) {
    for (const MenuItem& item : items)
      if (item.key) keys.push_back(ACCEL{FVIRTKEY | FCONTROL, item.key, static_cast<WORD>(item.command)});
  };
  add(kLearnItems);
  add(kOptionItems);
  return win::UniqueAccelerators(CreateAcceleratorTableA(keys.data(), static_cast<int>(keys.size())));
}

void SetMenuCheck(HWND window, int command, bool on) {
  CheckMenuItem(GetMenu(window), static_cast<UINT>(command), static_cast<UINT>(MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED)));
}

}  // namespace mainform
