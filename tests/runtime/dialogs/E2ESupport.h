#pragma once
// What the dialog end-to-end tests share: a packed script run in a folder of its own, the event loop
// that writes the events down, window shots a person can look at and a test can read pixels from.
#include <windows.h>

#include <string>
#include <vector>

#include "DialogDriver.h"

namespace dlgtest {

// How a script is packed and started: the program's name without ".exe", what follows it on its
// command line, and more of talpack's options (--res FILE.res).
struct ScriptOptions {
  std::string exe = "setup";
  std::string args;
  std::string pack;
};

// One packed script running in a folder of its own (the temporary folder's dialogs_e2e_NAME); the
// script's working folder is that folder.
class Script {
 public:
  Script(const std::string& name, const std::string& source, const ScriptOptions& options = {});
  ~Script();
  Script(const Script&) = delete;
  Script& operator=(const Script&) = delete;
  bool Started() const { return started_; }
  DWORD Pid() const { return pi_.dwProcessId; }
  long Exit();
  std::vector<std::string> Events() const;
  const std::string& Dir() const { return dir_; }

 private:
  std::string dir_;
  bool packed_ = false, started_ = false;
  PROCESS_INFORMATION pi_{};
};

// The folder Script(name, ...) runs in, made if missing, with a trailing backslash.
std::string ScriptDir(const std::string& name);

// `body` followed by the loop every case ends in: each event is written down; DONEBUTTON ends the
// script after the line `values` (evaluated at that moment) was added. Lines end in CR LF.
std::string WithLoop(const std::string& body, const std::string& values = "");

// What this process sees, for failure messages.
std::string Describe(const std::vector<dlgdriver::Control>& all);
void ExpectPlace(const dlgdriver::Control* c, int top, int left, int width, int height);
// The control of class `cls` whose top-left corner is (top, left) in the dialog's client area.
const dlgdriver::Control* FindAt(const std::vector<dlgdriver::Control>& all, const std::string& cls, int top, int left);

// The window as the screen shows it, kept to read pixels from and to save for a person to look at.
class Shot {
 public:
  explicit Shot(HWND window);
  // The colour at a point of `control`'s client area (any window inside the shot one).
  COLORREF At(HWND control, int x, int y) const;
  // A 24-bit bitmap file; false when it could not be written.
  bool Save(const std::string& path) const;
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  RECT window_{};
  int width_ = 0, height_ = 0;
  std::vector<COLORREF> pixels_;
};
// A shot of `h` saved as SHOT_DIR/name.bmp for a person to look at.
bool SaveWindowShot(HWND h, const std::string& name);

// A small picture: a 48 x 48 blue square with a yellow dot (24-bit .BMP file).
void WriteLogo(const std::string& path);
// An icon file with a 32 x 32 and a 16 x 16 image: a disc of `colour` whose corners are transparent.
void WriteIcon(const std::string& path, COLORREF colour);
// A compiled resource file for talpack --res: the logo as the bitmap resources LOGO and DEFAULT and
// an icon of `colour` as the icon group APP.
void WriteImageResources(const std::string& path, COLORREF colour);
// A command line run to its end; what it printed.
std::string Capture(const std::string& cmd);

}  // namespace dlgtest
