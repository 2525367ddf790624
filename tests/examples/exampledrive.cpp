// Works the examples' windows from a second process, as a user would, and says what it saw;
// examples_wine_test.sh checks the files they leave.
//   exampledrive dialogs EXE OUTFILE   adds two names (the second in capitals), removes the first
//                                      and closes the window
//   exampledrive wizard SETUP FOLDER   the installer template's wizard through to Finish, into FOLDER
// Prints one line per check ("ok ..." or "FAIL ..."); the exit status is 1 when any check failed.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <string>

#include "DialogDriver.h"

namespace {

using dlgdriver::Process;

int failures = 0;

void Check(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok" : "FAIL", what.c_str());
  std::fflush(stdout);
  if (!ok) ++failures;
}

std::string TextOf(HWND h) {
  char buf[4096] = {};
  // WM_GETTEXT is sent directly because GetWindowText cannot read a control in another process. A
  // null handle, or no answer within two seconds, leaves the buffer empty; longer texts are cut to
  // 4095 characters.
  if (h) SendMessageTimeoutA(h, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf), SMTO_ABORTIFHUNG, 2000, nullptr);
  return buf;
}

HWND Find(HWND dialog, const std::string& text, const std::string& cls) {
  const auto all = dlgdriver::Controls(dialog);
  const dlgdriver::Control* c = dlgdriver::FindControl(all, text, cls);
  return c ? c->hwnd : nullptr;
}

// Waits until `h` shows `text` (the script answered an event).
bool WaitForText(HWND h, const std::string& text, DWORD timeoutMs = 10000) {
  // Counts only the sleeps: the default 10000 allows 200 tries, and a slow answer in TextOf adds
  // to the real time.
  for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
    if (TextOf(h) == text) return true;
    Sleep(50);
  }
  std::printf("  (it shows \"%s\")\n", TextOf(h).c_str());
  return false;
}

// Posted, not sent, so the driver does not block while the program handles the click; callers must
// wait for a visible effect before relying on it.
void Press(HWND button) { PostMessageA(button, BM_CLICK, 0, 0); }

int Dialogs(const std::string& exe, const std::string& out) {
  Process p("\"" + exe + "\" \"" + out + "\"");
  HWND dlg = p.started ? dlgdriver::WaitForDialog(p.pi.dwProcessId, "Names") : nullptr;
  Check(dlg != nullptr, "the window appears");
  if (!dlg) return 1;
  HWND edit = Find(dlg, "", "Edit");
  HWND status = Find(dlg, "No names yet", "Static");
  Check(status != nullptr, "the status line says the list is empty");
  SetWindowTextA(edit, "alpha");
  Press(Find(dlg, "&Add", "Button"));
  // Each text awaited on the status line differs from the one before it, so a stale line cannot
  // pass for a fresh answer.
  Check(WaitForText(status, "1 name"), "Add puts the first name in the list");
  Check(TextOf(edit).empty(), "and empties the edit field");
  Press(Find(dlg, "&Capitals", "Button"));
  Check(WaitForText(status, "New names are written in capitals"), "the check box reports its click");
  SetWindowTextA(edit, "beta");
  Press(Find(dlg, "&Add", "Button"));
  Check(WaitForText(status, "2 names"), "Add puts the second name in the list");
  HWND list = Find(dlg, "", "ListBox");
  // LB_GETITEMRECT is a standard control message, so the system carries the rectangle back across
  // the process boundary. The click goes to the middle of row 0: a row from 0,0 to 120,16 gives
  // 60,8.
  const RECT first = [&] {
    RECT r{};
    SendMessageA(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
    return r;
  }();
  dlgdriver::ClickAt(list, (first.left + first.right) / 2, (first.top + first.bottom) / 2);
  Check(WaitForText(status, "Selected: alpha"), "a click on the list reports the item");
  Press(Find(dlg, "&Remove", "Button"));
  Check(WaitForText(status, "1 name"), "Remove takes it out");
  Press(Find(dlg, "&Close", "Button"));
  Check(dlgdriver::WaitForExit(p.pi.hProcess) == 0, "Close ends the program with status 0");
  return failures ? 1 : 0;
}

int Wizard(const std::string& setup, const std::string& folder) {
  Process p("\"" + setup + "\"");
  HWND dlg = p.started ? dlgdriver::WaitForDialog(p.pi.dwProcessId, "My Application Setup") : nullptr;
  Check(dlg != nullptr, "the wizard appears");
  if (!dlg) return 1;
  // The heading is found by its place near the top, since its text changes with the page; if
  // several match, the last one wins.
  HWND head = nullptr;
  for (const auto& c : dlgdriver::Controls(dlg))
    if (c.cls == "Static" && c.top < 30) head = c.hwnd;
  HWND next = Find(dlg, "&Next >", "Button");
  Check(WaitForText(head, "Welcome to My Application Setup"), "the welcome page");
  Press(next);
  Check(WaitForText(head, "Licence agreement"), "the licence page");
  HWND licence = Find(dlg, "", "Edit");
  Check(TextOf(licence).rfind("My Application licence", 0) == 0, "the licence is shown");
  Check(!IsWindowEnabled(next), "Next waits for the licence to be accepted");
  Press(Find(dlg, "I &accept the licence", "Button"));
  // No new heading is expected after accepting, so there is no text to wait for; the pause gives
  // the program time to enable Next before it is clicked.
  Sleep(400);
  Press(next);
  Check(WaitForText(head, "Install folder"), "the folder page");
  // The height limit passes over tall edit boxes, and the visible test those of a page not on
  // show.
  HWND folderEdit = nullptr;
  for (const auto& c : dlgdriver::Controls(dlg))
    if (c.cls == "Edit" && c.visible && c.height < 40) folderEdit = c.hwnd;
  SetWindowTextA(folderEdit, folder.c_str());
  Press(Find(dlg, "&Install", "Button"));
  Check(WaitForText(head, "Setup complete", 30000), "the install runs to the finish page");
  Press(Find(dlg, "&Finish", "Button"));
  Check(dlgdriver::WaitForExit(p.pi.hProcess) == 0, "Finish ends Setup with status 0");
  return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  InitCommonControls();
  const std::string mode = argc > 1 ? argv[1] : "";
  // argc is 4 with the program name, the mode and its two arguments; anything else prints the
  // usage and exits with 2, which differs from the 1 of a failed check.
  if (mode == "dialogs" && argc == 4) return Dialogs(argv[2], argv[3]);
  if (mode == "wizard" && argc == 4) return Wizard(argv[2], argv[3]);
  std::fprintf(stderr, "usage: exampledrive dialogs EXE OUTFILE | wizard SETUP FOLDER\n");
  return 2;
}
