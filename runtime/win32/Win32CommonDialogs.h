#pragma once
// The runtime's wrappers around the system's common dialogs: open and save, font, colour, print and
// the folder browser with its New Folder button. Each keeps its settings as members, turns them into
// the system's record and flags, runs the dialog modally over the runtime's windows, centres it on the
// screen and copies the user's choice back into its members.

#include <windows.h>
#include <shlobj.h>

#include <functional>
#include <string>
#include <vector>

#include "winbase/Handle.h"

namespace taluma {

// Moves `w` (not resized, not activated) to the middle of the screen horizontally; its top lands at
// one third of the remaining height, or in the middle when `exactly`.
void CentreOnScreen(HWND w, bool exactly);

// What the four dialogs that run through a common-dialog call share.
class TTLMCommonDialog {
 public:
  bool Ctl3D = true;  // every window of this system already has the 3-D look: nothing to switch on
  int HelpContext = 0;
  HWND Owner = nullptr;  // null: the application's active window

 protected:
  HWND OwnerWindow() const;
  // Runs `show` with every other window of the task disabled, then enables them again and gives the
  // activation back to the window that had it.
  static bool TaskModal(const std::function<BOOL()>& show);
};

// File dialog options, each the system flag it adds.
enum TOpenOption : DWORD {
  ofReadOnly = 0x1, ofOverwritePrompt = 0x2, ofHideReadOnly = 0x4, ofNoChangeDir = 0x8, ofShowHelp = 0x10,
  ofNoValidate = 0x100, ofAllowMultiSelect = 0x200, ofExtensionDifferent = 0x400, ofPathMustExist = 0x800,
  ofFileMustExist = 0x1000, ofCreatePrompt = 0x2000, ofShareAware = 0x4000, ofNoReadOnlyReturn = 0x8000,
  ofNoTestFileCreate = 0x10000, ofNoNetworkButton = 0x20000, ofNoLongNames = 0x40000, ofOldStyleDialog = 0x80000,
  ofNoDereferenceLinks = 0x100000,
};

class TTLMFileDialog : public TTLMCommonDialog {
 public:
  std::string DefaultExt;
  std::string FileName;  // after a multiple selection: one full path per line, separated by CR
  std::string Filter;    // description|pattern pairs
  int FilterIndex = 1;
  DWORD Options = 0;  // TOpenOption bits
  std::string Title;

  // A trailing backslash goes, unless it ends a drive root ("C:\" stays).
  void SetInitialDir(const std::string& dir);
  const std::string& InitialDir() const { return initialDir_; }

  bool Execute(bool save);

 private:
  std::string initialDir_;
};

enum TFontDialogOption : DWORD {
  fdAnsiOnly = 0x400, fdTrueTypeOnly = 0x40000, fdEffects = 0x100, fdFixedPitchOnly = 0x4000,
  fdForceFontExist = 0x10000, fdNoFaceSel = 0x80000, fdNoOEMFonts = 0x800, fdNoSimulations = 0x1000,
  fdNoSizeSel = 0x200000, fdNoStyleSel = 0x100000, fdNoVectorFonts = 0x800, fdShowHelp = 0x4, fdWysiwyg = 0x8000,
  fdLimitSize = 0x2000, fdScalableOnly = 0x20000, fdApplyButton = 0x200,
};
// The options in the order scripts number them (OPTION FONTDLG): bit k selects entry k.
inline constexpr DWORD kFontOptionsInOrder[16] = {
    fdAnsiOnly,      fdTrueTypeOnly, fdEffects,       fdFixedPitchOnly, fdForceFontExist, fdNoFaceSel,
    fdNoOEMFonts,    fdNoSimulations, fdNoSizeSel,    fdNoStyleSel,     fdNoVectorFonts,  fdShowHelp,
    fdWysiwyg,       fdLimitSize,    fdScalableOnly,  fdApplyButton,
};
enum TFontDialogDevice : DWORD { fdScreen = 1, fdPrinter = 2, fdBoth = 3 };

struct TFontData {
  std::string Name = "Arial";
  int Size = 8;  // points
  bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
  COLORREF Color = 0;
};

class TTLMFontDialog : public TTLMCommonDialog {
 public:
  TFontData Font;
  TFontDialogDevice Device = fdScreen;
  int MinFontSize = 0, MaxFontSize = 0;
  DWORD Options = fdEffects;  // TFontDialogOption bits
  std::function<void(TTLMFontDialog&, HWND)> OnApply;

  bool Execute();

 private:
  static UINT_PTR CALLBACK Hook(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
  void TakeLogFont(const LOGFONTA& lf);
};

enum TColorDialogOption : DWORD {
  cdFullOpen = 0x2, cdPreventFullOpen = 0x4, cdShowHelp = 0x8, cdSolidColor = 0x80, cdAnyColor = 0x100,
};

class TTLMColorDialog : public TTLMCommonDialog {
 public:
  COLORREF Color = 0;
  // Lines "ColorA=..." to "ColorP=...", each six hexadecimal digits of the colour value; a missing
  // line is a slot with no colour.
  std::vector<std::string> CustomColors;
  DWORD Options = 0;  // TColorDialogOption bits

  bool Execute();
};

enum class TPrintRange { prAllPages, prSelection, prPageNums };
enum TPrintDialogOption : unsigned {
  poPrintToFile = 1, poPageNums = 2, poSelection = 4, poWarning = 8, poHelp = 16, poDisablePrintToFile = 32,
};

class TTLMPrintDialog : public TTLMCommonDialog {
 public:
  bool Collate = false;
  int FromPage = 0, ToPage = 0, MinPage = 0, MaxPage = 0;
  bool PrintToFile = false;
  TPrintRange PrintRange = TPrintRange::prAllPages;
  unsigned Options = 0;  // TPrintDialogOption bits

  int Copies() const { return copies_; }
  // Also the printer's own copy count, once a printer has been chosen.
  void SetCopies(int copies);

  bool Execute();

 private:
  int copies_ = 0;
  // The printer chosen last: its names and its device mode, handed to the next run.
  win::UniqueGlobal devMode_, devNames_;
};

enum TFolderFlag : UINT {
  OnlyFileSystem = 0x1, OnlyDomains = 0x2, OnlyAncestors = 0x8, OnlyComputers = 0x1000, OnlyPrinters = 0x2000,
};
enum class TRootFolder {
  foDesktop, foDesktopExpanded, foPrograms, foControlPanel, foPrinters, foPersonal, foFavorites, foStartup,
  foRecent, foSendto, foRecycleBin, foStartMenu, foDesktopFolder, foMyComputer, foNetwork, foNetworkNeighborhood,
  foFonts, foTemplates,
};

class TTLMFolderDialog {
 public:
  TTLMFolderDialog();  // captions in the runtime's message language

  std::string Caption;
  std::string Folder;  // where the browser starts, and what was chosen
  UINT Flags = OnlyFileSystem;
  TRootFolder RootFolder = TRootFolder::foDesktopExpanded;
  std::string NewFolderCaption;
  bool NewFolderVisible = true, NewFolderEnabled = true;
  HWND Owner = nullptr;
  std::function<void(TTLMFolderDialog&, HWND)> OnInitialized;
  std::function<void(TTLMFolderDialog&, HWND, LPCITEMIDLIST, const std::string&)> OnSelectionChanged;

  const std::string& DisplayName() const { return displayName_; }
  bool Execute();

 private:
  static int CALLBACK Callback(HWND browser, UINT msg, LPARAM lp, LPARAM data);
  static LRESULT CALLBACK BrowserProc(HWND browser, UINT msg, WPARAM wp, LPARAM lp);
  void CreateNewFolderButton();
  void UpdateNewFolderButton();
  void NewFolderClick();

  std::string displayName_;
  HWND browser_ = nullptr;
  HWND newFolderButton_ = nullptr;
  WNDPROC browserProc_ = nullptr;
  bool folderCreated_ = false;
  bool fileSystemSelected_ = false;
  std::string selectedPath_;
  std::string selectNext_;  // the folder just created, selected when the browser opens again
};

}  // namespace taluma
