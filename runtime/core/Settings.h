#pragma once
// Interpreter settings that start-up, OPTION and the command families share. Windows-free.

#include <string>

namespace taluma {

struct Settings {
  std::string appTitle = "Taluma";  // window captions and message-box titles; TITLE changes it
  int language = 0;                 // primary language of the messages; 12 selects French
};

// The process-wide settings.
inline Settings& CurrentSettings() {
  static Settings settings;
  return settings;
}

}  // namespace taluma
