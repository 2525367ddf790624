#pragma once
// Drives a script's dialog from another process, as a user would: finds the TTLMDialog window of a
// process, reads its controls (class, text, place relative to the dialog's client area, parent),
// clicks, types, picks and closes. Used by the dialog end-to-end tests and by dlgdriver.exe.
#include <windows.h>

#include <string>
#include <vector>

namespace dlgdriver {

struct Control {
  HWND hwnd = nullptr;
  HWND parent = nullptr;
  std::string cls;   // the window class, e.g. "Button", "Edit", "msctls_trackbar32"
  std::string text;  // WM_GETTEXT
  int top = 0, left = 0, width = 0, height = 0;  // relative to the dialog's client area
  bool visible = false, enabled = false;
};

// The visible "TTLMDialog" window of `pid` captioned `title` ("" = any); null after `timeoutMs`.
HWND WaitForDialog(DWORD pid, const std::string& title, DWORD timeoutMs = 10000);
// Every descendant control in creation order (the runtime's element ids; other windows by z-order
// before them), depth first.
std::vector<Control> Controls(HWND dialog);
// The first control whose text is `text` (or whose class is `cls` when text is empty).
const Control* FindControl(const std::vector<Control>& all, const std::string& text, const std::string& cls = {});

// What a user would find cut off in the dialog as it stands: each visible control that reaches past
// the dialog's client area, and each visible caption of a text, button, check box or radio button,
// and each single-line edit, that does not fit its control in the system's message font (the
// dialogs' own; in its bold form for the captions in `bold`). Texts as tall as two lines or more are
// measured wrapped. One entry per fault, naming the control and by how much.
struct Cut {
  HWND hwnd = nullptr;
  std::string caption, why;
};
std::vector<Cut> CutOff(HWND dialog, const std::vector<std::string>& bold = {});
std::string Describe(const std::vector<Cut>& cuts);

// A click as the mouse gives it: press and release posted at the control's centre.
void Click(HWND control);
// The same at a point of the control's client area, with the mouse moved there first: controls that
// track the mouse while a button is held (header buttons) see it where the press was.
void ClickAt(HWND control, int x, int y);
// A click of the real mouse at a point of `control`'s client area: the system decides which window
// it lands on, as it would for a user's.
void MouseClick(HWND control, int x, int y);
// Gives `control` the focus through the dialog's own thread and types `text` into it.
void Type(HWND control, const std::string& text);
// A key pressed and released through the system's input (the dialog must be in front).
void Key(WORD vk, bool shift = false, bool alt = false, bool ctrl = false);
// The focused window of the thread that owns `dialog`.
HWND Focused(HWND dialog);
// Files dropped on `window` at a point of its client area: a DROPFILES block of ANSI paths that the
// receiver reads with DragQueryFile, posted as WM_DROPFILES. False when nothing was posted.
bool DropFiles(HWND window, const std::vector<std::string>& paths, POINT at);
// The close box, as a user's click on it sends it.
void CloseBox(HWND dialog);
// A list view of another process read through memory lent in that process (its messages carry
// pointers the system does not carry across): one cell's text (column 0 = caption) and a row's place.
std::string ListViewText(HWND listView, int row, int column);
RECT ListViewItemRect(HWND listView, int row);
RECT HeaderItemRect(HWND header, int column);
// The smallest rectangle in which a month calendar shows a whole month (its client area).
RECT CalendarMinRect(HWND calendar);
// The day a month calendar shows at a point of its client area (0 when the point is on no day).
int CalendarDayAt(HWND calendar, int x, int y);

// Waits for the process to end; its exit code, or -1 after the time-out (then it is ended).
long WaitForExit(HANDLE process, DWORD timeoutMs = 10000);

// A program started from a command line for the driver to work; its handles are closed (and the
// program ended, when it is still running shortly after) when this goes out of scope.
struct Process {
  PROCESS_INFORMATION pi{};
  bool started = false;
  explicit Process(std::string commandLine);
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
};

// A Linux path as the programs under Wine see it, on drive Z:.
std::string WinPath(std::string unixPath);
// The lines of a text file, without their CR LF or LF.
std::vector<std::string> Lines(const std::string& path);
// Runs a command line in `dir` and waits up to 30 s for it: its exit code, -2 when it did not start.
long RunAndWait(std::string cmd, const std::string& dir);

}  // namespace dlgdriver
