#pragma once
// Finds the system's common dialogs (open and save, colour, font, folder browser) that another
// process shows, reads what they show and works them as a user would: types a file name, sets a
// colour, presses New Folder, OK or Cancel, takes a screenshot. Used by the end-to-end tests.

#include <windows.h>

#include <optional>
#include <string>

namespace commondlg {

struct Dialog {
  HWND hwnd = nullptr;
  std::string kind;   // "file", "colour", "font" or "folder"
  std::string title;
  std::string text;   // file: the filter shown; colour: "r,g,b"; font: "face,size"; folder: its prompt
};

// "file", "colour", "font" or "folder" for a window that is one of them, else empty.
std::string KindOf(HWND hwnd);

// A visible, enabled common dialog of process `pid`, painted, or nothing when none is up.
std::optional<Dialog> FindDialog(DWORD pid);

// Works the dialog through steps separated by ';':
//   type TEXT     the file-name field of a file dialog gets TEXT
//   rgb R G B     the colour dialog's red, green and blue fields
//   newfolder     the folder browser's New Folder button (the runtime then asks for a name)
//   owner TITLE   fails unless the dialog's owner window has this title
//   wait MS       a pause, for what a step opens to be drawn
//   shot FILE     the whole screen saved as a 24-bit bitmap FILE
//   ok, cancel    the dialog's OK or Cancel button
// False when a step could not be done.
bool Act(const Dialog& dialog, const std::string& steps);

// The screen as a 24-bit bitmap file.
bool SaveScreen(const std::string& file);

}  // namespace commondlg
