// Works setup.exe's wizard and uninstall.exe's questions from a second process, as a user would, and
// says what it saw; wizard_wine_test.sh checks the files and the registry afterwards.
//   wizarddrive install SETUP PARENT SHOTDIR   every page, Back and Enter, Browse to PARENT, no
//                                              desktop shortcut, Install, Finish with "Start Dahdit
//                                              now"; a screenshot of each page into SHOTDIR
//   wizarddrive cancel SETUP PARENT            Esc answered No on the welcome page, a folder without a
//                                              drive refused, then Cancel during the copy: No once, Yes
//                                              the second time
//   wizarddrive remove UNINSTALL yes|no        confirms the removal, answers the settings question
//   wizarddrive remove-running UNINSTALL       the same while the trainer runs: Retry, then Cancel
// Prints one line per check ("ok ..." or "FAIL ..."); the exit status is 1 when any check failed.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "BoxReader.h"
#include "CommonDialogReader.h"
#include "DialogDriver.h"

namespace {

using dlgdriver::Process;

constexpr const char* kTitle = "Dahdit Setup";
constexpr const char* kUninstallTitle = "Dahdit Uninstall";
int failures = 0;

void Check(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok" : "FAIL", what.c_str());
  std::fflush(stdout);
  if (!ok) ++failures;
}

// The wizard's dialog and its elements, looked up by the text they show.
class Wizard {
 public:
  Wizard(DWORD pid, HWND dialog) : pid_(pid), dialog_(dialog) {}
  HWND Dialog() const { return dialog_; }
  DWORD Pid() const { return pid_; }

  // The control showing `text` (any class when `cls` is empty), or null.
  HWND Find(const std::string& text, const std::string& cls = "Button") const {
    const auto all = dlgdriver::Controls(dialog_);
    const dlgdriver::Control* c = dlgdriver::FindControl(all, text, cls);
    return c ? c->hwnd : nullptr;
  }
  // The n-th control of a class (0 = first), visible or not.
  HWND Nth(const std::string& cls, int n) const {
    for (const auto& c : dlgdriver::Controls(dialog_))
      if (c.cls == cls && n-- == 0) return c.hwnd;
    return nullptr;
  }
  std::string Heading() const { return TextOf(Nth("Static", 0)); }
  // Waits until the heading reads `heading`: the script has put the page up.
  bool WaitForPage(const std::string& heading, DWORD timeoutMs = 10000) const {
    for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
      if (Heading() == heading) {
        Sleep(300);  // painted
        return true;
      }
      Sleep(50);
    }
    std::printf("  (heading is \"%s\")\n", Heading().c_str());
    return false;
  }
  void Press(const std::string& caption) const {
    HWND b = Find(caption);
    if (b) PostMessageA(b, BM_CLICK, 0, 0);
    else std::printf("  (no button \"%s\")\n", caption.c_str());
  }
  bool Visible(const std::string& text, const std::string& cls = "Button") const {
    HWND h = Find(text, cls);
    return h && IsWindowVisible(h);
  }
  bool Enabled(const std::string& caption) const {
    HWND h = Find(caption);
    return h && IsWindowEnabled(h);
  }
  bool Checked(const std::string& caption) const {
    HWND h = Find(caption);
    return h && SendMessageA(h, BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
  static std::string TextOf(HWND h) {
    char buf[4096] = {};
    if (h) SendMessageTimeoutA(h, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf), SMTO_ABORTIFHUNG, 2000, nullptr);
    return buf;
  }
  // The folder edit: the edit that is visible on the folder page.
  HWND FolderEdit() const {
    for (const auto& c : dlgdriver::Controls(dialog_))
      if (c.cls == "Edit" && c.visible && c.height < 40) return c.hwnd;
    return nullptr;
  }
  // The page's screenshot, and a look at it: nothing cut off (the heading is bold).
  void Shot(const std::string& dir, const std::string& name) const {
    if (dir.empty()) return;
    Check(commondlg::SaveScreen(dir + "\\" + name + ".bmp"), "screenshot " + name);
    const auto cuts = dlgdriver::CutOff(dialog_, {Heading()});
    if (!cuts.empty()) std::printf("%s", dlgdriver::Describe(cuts).c_str());
    Check(cuts.empty(), name + ": nothing cut off");
  }

 private:
  DWORD pid_;
  HWND dialog_;
};

std::optional<boxreader::Box> Box(DWORD pid) { return boxreader::WaitForBox({pid, kTitle, 10000}); }

// Answers the yes/no box the wizard shows on Cancel; true when it was there and said what it should.
bool AnswerCancel(DWORD pid, const std::string& answer) {
  auto box = Box(pid);
  const bool asked = box && box->text.find("cancel") != std::string::npos;
  if (!asked) std::printf("  (%s)\n", box ? boxreader::Describe(*box).c_str() : "no box");
  return asked && boxreader::Press(*box, answer);
}

// Welcome to the folder page; the folder typed into the edit is `folder`.
bool ToFolderPage(const Wizard& w, const std::string& folder) {
  w.Press("&Next >");
  if (!w.WaitForPage("Licence agreement")) return false;
  PostMessageA(w.Find("I &accept the terms of the licence agreement"), BM_CLICK, 0, 0);
  Sleep(300);
  w.Press("&Next >");
  if (!w.WaitForPage("Install folder")) return false;
  SetWindowTextA(w.FolderEdit(), folder.c_str());
  return true;
}

int Install(const std::string& setup, const std::string& parent, const std::string& shots) {
  Process p("\"" + setup + "\"");
  HWND dlg = p.started ? dlgdriver::WaitForDialog(p.pi.dwProcessId, kTitle) : nullptr;
  Check(dlg != nullptr, "the wizard's dialog appears");
  if (!dlg) return 1;
  Wizard w(p.pi.dwProcessId, dlg);

  Check(w.WaitForPage("Welcome to Dahdit Setup"), "the welcome page");
  Check(!w.Enabled("< &Back") && w.Enabled("&Next >") && w.Enabled("Cancel"), "welcome: Back disabled, Next and Cancel enabled");
  w.Shot(shots, "1-welcome");
  // Enter is Next: the default button.
  SetForegroundWindow(dlg);
  Sleep(200);
  dlgdriver::Key(VK_RETURN);
  Check(w.WaitForPage("Licence agreement"), "Enter goes to the licence page");
  HWND licence = w.Nth("Edit", 0);
  const LONG style = GetWindowLongA(licence, GWL_STYLE);
  Check(IsWindowVisible(licence) && (style & ES_READONLY) && (style & ES_MULTILINE) && (style & WS_HSCROLL) &&
            Wizard::TextOf(licence).find("Dahdit licence\r\n\r\nCopyright Quenby.") == 0,
        "the licence is shown read-only, unwrapped: " + Wizard::TextOf(licence).substr(0, 40));
  Check(!w.Enabled("&Next >"), "Next waits for the licence to be accepted");
  w.Shot(shots, "2-licence");
  PostMessageA(w.Find("I &accept the terms of the licence agreement"), BM_CLICK, 0, 0);
  Sleep(400);
  Check(w.Enabled("&Next >"), "accepting enables Next");
  w.Press("&Next >");
  Check(w.WaitForPage("Install folder"), "the folder page");
  HWND edit = w.FolderEdit();
  const std::string proposed = Wizard::TextOf(edit);
  Check(proposed.find("\\AppData\\Local\\Programs\\Dahdit") != std::string::npos, "the folder proposed: " + proposed);
  std::string needText, freeText;
  for (const auto& c : dlgdriver::Controls(dlg)) {
    if (c.text.rfind("Space required: ", 0) == 0) needText = c.text;
    if (c.text.rfind("Space available: ", 0) == 0) freeText = c.text;
  }
  // Sizes as Windows writes them: three digits at most and a unit.
  auto human = [](const std::string& t) {
    const std::size_t unit = t.find_last_of(' ');
    const std::string number = unit == std::string::npos ? "" : t.substr(t.find(": ") + 2, unit - t.find(": ") - 2);
    return number.size() >= 1 && number.size() <= 4 &&
           (t.ends_with(" KB") || t.ends_with(" MB") || t.ends_with(" GB") || t.ends_with(" TB"));
  };
  Check(human(needText) && human(freeText), needText + " / " + freeText);
  w.Shot(shots, "3-folder");
  // The page's first control has the focus: typed letters go into the folder box, not to the buttons
  // whose mnemonics they are; Alt+F comes back to it.
  SetForegroundWindow(dlg);
  Sleep(200);
  Check(dlgdriver::Focused(dlg) == edit, "the folder page puts the focus in the folder box");
  dlgdriver::Key('N');
  Sleep(300);
  Check(w.Heading() == "Install folder" && Wizard::TextOf(edit).size() == proposed.size() + 1,
        "typing N there types it: " + Wizard::TextOf(edit));
  dlgdriver::Key(VK_TAB);
  Sleep(200);
  dlgdriver::Key('F', false, true);
  Sleep(300);
  Check(dlgdriver::Focused(dlg) == edit, "Alt+F reaches the folder box");

  // Browse: the folder browser starts at the folder typed and its choice gets "\Dahdit".
  SetWindowTextA(edit, parent.c_str());
  w.Press("B&rowse...");
  std::optional<commondlg::Dialog> browser;
  for (int i = 0; i < 100 && !browser; ++i) {
    Sleep(100);
    browser = commondlg::FindDialog(p.pi.dwProcessId);
  }
  Check(browser && browser->kind == "folder", "Browse opens the folder browser");
  if (browser) Check(commondlg::Act(*browser, "owner Dahdit Setup;shot " + (shots.empty() ? std::string("nul") : shots + "\\3b-browse.bmp") + ";ok"), "its OK pressed");
  std::string chosen;
  for (int i = 0; i < 50 && (chosen = Wizard::TextOf(edit)) != parent + "\\Dahdit"; ++i) Sleep(100);
  Check(chosen == parent + "\\Dahdit", "the folder chosen: " + chosen);

  // Back keeps every choice.
  w.Press("< &Back");
  Check(w.WaitForPage("Licence agreement") && w.Checked("I &accept the terms of the licence agreement") && w.Enabled("&Next >"),
        "Back: the licence still accepted");
  w.Press("&Next >");
  Check(w.WaitForPage("Install folder") && Wizard::TextOf(edit) == parent + "\\Dahdit", "Next: the folder kept");
  // Enter in the folder edit is Next too.
  SetForegroundWindow(dlg);
  dlgdriver::Click(edit);
  Sleep(200);
  dlgdriver::Key(VK_RETURN);
  Check(w.WaitForPage("Shortcuts"), "Enter in the folder edit goes to the options page");
  Check(w.Checked("Create a &Start-menu shortcut") && w.Checked("Create a &desktop shortcut"), "both shortcuts offered");
  Check(w.Visible("&Install"), "Next reads Install");
  PostMessageA(w.Find("Create a &desktop shortcut"), BM_CLICK, 0, 0);
  Sleep(300);
  w.Shot(shots, "4-options");
  w.Press("&Install");
  // Reading every control's text takes a while when the script only pumps between its pauses: the
  // gauge and the file named are read, and the shot taken, before anything else.
  Check(w.WaitForPage("Installing"), "the progress page");
  HWND bar = w.Nth(PROGRESS_CLASSA, 0);
  for (int i = 0; i < 100 && SendMessageA(bar, PBM_GETPOS, 0, 0) == 0; ++i) Sleep(50);
  w.Shot(shots, "5-progress");
  const LRESULT pos = SendMessageA(bar, PBM_GETPOS, 0, 0);
  std::string copying;
  bool backOn = true, nextOn = true, cancelOn = false;
  for (const auto& c : dlgdriver::Controls(dlg)) {
    if (c.visible && c.text.rfind("Writing ", 0) == 0) copying = c.text;
    if (c.text == "< &Back") backOn = c.enabled;
    if (c.text == "&Next >") nextOn = c.enabled;
    if (c.text == "Cancel") cancelOn = c.enabled;
  }
  Check(pos > 0 && pos < 100 && !copying.empty(), "the gauge moves and names the file: " + copying + " at " + std::to_string(pos) + "%");
  Check(!backOn && !nextOn && cancelOn, "Back and Next disabled while copying, Cancel not");
  Check(w.WaitForPage("Setup complete", 30000), "the finish page");
  Check(w.Checked("&Start Dahdit now") && !w.Visible("< &Back") && !w.Enabled("Cancel"), "finish: Start Dahdit now ticked, no Back, no Cancel");
  w.Shot(shots, "6-finish");
  w.Press("&Finish");
  const long code = dlgdriver::WaitForExit(p.pi.hProcess, 20000);
  Check(code == 0, "setup ends with status 0 (" + std::to_string(code) + ")");
  // "Start Dahdit now": the trainer's window comes up; it is closed again.
  // Closed only once it is up (visible, its title set): a trainer closed while it was still being made
  // once ended in a division by zero of its own.
  HWND trainer = nullptr;
  for (int i = 0; i < 200 && !trainer; ++i) {
    HWND h = FindWindowA("TMorseMain", nullptr);
    if (h && IsWindowVisible(h) && Wizard::TextOf(h).rfind("Dahdit - ", 0) == 0) trainer = h;
    else Sleep(100);
  }
  Sleep(500);
  Check(trainer != nullptr, "the trainer was started");
  if (trainer) PostMessageA(trainer, WM_CLOSE, 0, 0);
  for (int i = 0; i < 100 && trainer && IsWindow(trainer); ++i) Sleep(100);
  Sleep(500);  // its process ends after the window
  return failures ? 1 : 0;
}

int Cancel(const std::string& setup, const std::string& parent) {
  Process p("\"" + setup + "\"");
  HWND dlg = p.started ? dlgdriver::WaitForDialog(p.pi.dwProcessId, kTitle) : nullptr;
  Check(dlg != nullptr, "the wizard's dialog appears");
  if (!dlg) return 1;
  Wizard w(p.pi.dwProcessId, dlg);
  Check(w.WaitForPage("Welcome to Dahdit Setup"), "the welcome page");
  // Esc is Cancel; No keeps the wizard where it was.
  SetForegroundWindow(dlg);
  Sleep(200);
  dlgdriver::Key(VK_ESCAPE);
  Check(AnswerCancel(w.Pid(), "&No"), "Esc asks whether to cancel; No");
  Sleep(300);
  Check(IsWindowVisible(dlg) && w.Heading() == "Welcome to Dahdit Setup", "still on the welcome page");
  // A folder that names no drive is refused with a message; the page stays.
  Check(ToFolderPage(w, "Dahdit"), "to the folder page");
  w.Press("&Next >");
  auto box = Box(w.Pid());
  Check(box && box->text.find("choose a folder on a drive") != std::string::npos,
        "a folder without a drive is refused: " + (box ? box->text : std::string("no box")));
  if (box) boxreader::Press(*box);
  Sleep(300);
  Check(w.Heading() == "Install folder", "the folder page stays");
  SetWindowTextA(w.FolderEdit(), (parent + "\\Dahdit").c_str());
  w.Press("&Next >");
  Check(w.WaitForPage("Shortcuts"), "the options page");
  w.Press("&Install");
  Check(w.WaitForPage("Installing"), "the progress page");
  // Cancel once the trainer is in place: No lets the copy go on, Yes undoes it.
  const std::string trainer = parent + "\\Dahdit\\Dahdit.exe";
  for (int i = 0; i < 100 && GetFileAttributesA(trainer.c_str()) == INVALID_FILE_ATTRIBUTES; ++i) Sleep(50);
  Check(GetFileAttributesA(trainer.c_str()) != INVALID_FILE_ATTRIBUTES, "the copy has begun");
  w.Press("Cancel");
  Check(AnswerCancel(w.Pid(), "&No"), "Cancel during the copy asks; No");
  Sleep(200);
  w.Press("Cancel");
  Check(AnswerCancel(w.Pid(), "&Yes"), "asked again; Yes");
  const long code = dlgdriver::WaitForExit(p.pi.hProcess, 30000);
  Check(code == 1, "setup ends with status 1 (" + std::to_string(code) + ")");
  Check(GetFileAttributesA((parent + "\\Dahdit").c_str()) == INVALID_FILE_ATTRIBUTES, "the install folder is gone");
  return failures ? 1 : 0;
}

// The removal while the trainer runs: after the two questions, Retry is offered while it runs (and
// asked again), then Cancel ends the removal with nothing done.
int RemoveWhileRunning(const std::string& uninstall) {
  Process p(uninstall);
  const DWORD pid = p.pi.dwProcessId;
  auto box = boxreader::WaitForBox({pid, kUninstallTitle, 30000});
  if (box) boxreader::Press(*box, "&Yes");
  for (int i = 0; i < 20 && box && IsWindow(box->hwnd); ++i) Sleep(50);
  box = boxreader::WaitForBox({pid, kUninstallTitle, 10000});
  if (box) boxreader::Press(*box, "&No");
  for (int i = 0; i < 20 && box && IsWindow(box->hwnd); ++i) Sleep(50);
  box = boxreader::WaitForBox({pid, kUninstallTitle, 10000});
  Check(box && box->text == "Dahdit is running. Close Dahdit, then click Retry." && box->buttons.size() == 2,
        "the running trainer is named, with Retry and Cancel: " + (box ? boxreader::Describe(*box) : std::string("no box")));
  if (box) boxreader::Press(*box, "&Retry");
  for (int i = 0; i < 20 && box && IsWindow(box->hwnd); ++i) Sleep(50);
  box = boxreader::WaitForBox({pid, kUninstallTitle, 10000});
  Check(box && box->text.find("Dahdit is running") == 0, "Retry while it still runs asks again");
  if (box) boxreader::Press(*box, "Cancel");
  const long code = dlgdriver::WaitForExit(p.pi.hProcess, 20000);
  Check(code == 1, "Cancel ends the removal with status 1 (" + std::to_string(code) + ")");
  return failures ? 1 : 0;
}

int Remove(const std::string& uninstall, const std::string& settings) {
  Process p("\"" + uninstall + "\"");
  const DWORD pid = p.pi.dwProcessId;
  // The first box waits for a whole program start under Wine: under load that has taken longer than
  // the 10 s allowed for the boxes that follow.
  auto box = boxreader::WaitForBox({pid, kUninstallTitle, 30000});
  Check(box && box->text == "Do you want to remove Dahdit and all of its components?" && box->buttons.size() == 2,
        "the removal is confirmed first: " + (box ? box->text : std::string("no box")));
  if (box) boxreader::Press(*box, "&Yes");
  for (int i = 0; i < 20 && box && IsWindow(box->hwnd); ++i) Sleep(50);
  box = boxreader::WaitForBox({pid, kUninstallTitle, 10000});
  Check(box && box->text.find("settings") != std::string::npos, "then the settings: " + (box ? box->text : std::string("no box")));
  if (box) boxreader::Press(*box, settings == "yes" ? "&Yes" : "&No");
  for (int i = 0; i < 20 && box && IsWindow(box->hwnd); ++i) Sleep(50);
  box = boxreader::WaitForBox({pid, kUninstallTitle, 60000});
  Check(box && box->text == "Dahdit was removed from your computer.", "and says it is done: " + (box ? box->text : std::string("no box")));
  if (box) boxreader::Press(*box);
  const long code = dlgdriver::WaitForExit(p.pi.hProcess, 20000);
  Check(code == 0, "uninstall ends with status 0 (" + std::to_string(code) + ")");
  return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() >= 3 && args[0] == "install") return Install(args[1], args[2], args.size() > 3 ? args[3] : "");
  if (args.size() == 3 && args[0] == "cancel") return Cancel(args[1], args[2]);
  if (args.size() == 3 && args[0] == "remove") return Remove(args[1], args[2]);
  if (args.size() == 2 && args[0] == "remove-running") return RemoveWhileRunning(args[1]);
  std::fprintf(stderr, "usage: wizarddrive install SETUP PARENT [SHOTDIR] | cancel SETUP PARENT | remove UNINSTALL yes|no | remove-running UNINSTALL\n");
  return 2;
}
