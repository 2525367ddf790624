// Plays one text file through the trainer's window, as a user would: for the sound-capture test,
// which records the sound server's output meanwhile.
//   dahdit_drive.exe FILE WPM   prints the text window's content; exit 0 when the test finished
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>

#include "WindowDriver.h"

using namespace std::chrono_literals;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: dahdit_drive FILE WPM\n");
    return 2;
  }
  // Fresh settings, then the speed asked for: the trainer reads it at start-up.
  const char* key = "Software\\Quenby\\Dahdit";
  RegDeleteTreeA(HKEY_CURRENT_USER, key);
  HKEY k = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr) == ERROR_SUCCESS) {
    const DWORD wpm = static_cast<DWORD>(std::atoi(argv[2]));
    RegSetValueExA(k, "Speed", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&wpm), sizeof wpm);
    const DWORD fileType = 3;
    RegSetValueExA(k, "Test", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&fileType), sizeof fileType);
    RegCloseKey(k);
  }
  driver::Trainer t(driver::TempFolder("dahdit_play"));
  if (!t.Started()) {
    std::fprintf(stderr, "the trainer's window did not appear\n");
    return 1;
  }
  if (!t.ChooseTextFile(argv[1])) {
    std::fprintf(stderr, "the open dialog did not take the file\n");
    return 1;
  }
  t.Click(driver::kStartId);
  const bool finished = t.WaitStatus("Test finished", 300s);
  _setmode(_fileno(stdout), _O_BINARY);  // the text's own line ends, not doubled ones
  std::printf("%s", t.Text().c_str());
  if (!finished) std::fprintf(stderr, "status: %s\n", t.Status().c_str());
  t.Close();
  return finished ? 0 : 1;
}
