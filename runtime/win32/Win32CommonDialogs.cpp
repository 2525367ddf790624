/*
 * Shows the system's file, font, colour, print and folder dialogs and moves values between their
 * structures and the fields of the dialog classes. Each Execute fills the structure, shows the
 * dialog and, once the user accepts, copies the result back and returns true. The first four run
 * inside TaskModal, which blocks the thread's other windows; the folder browser is called directly
 * and may be opened several times in one Execute. Hooks and callbacks centre the dialogs, and
 * those that run script handlers catch exceptions before they reach system code.
 */
#include "win32/Win32CommonDialogs.h"

#include <commdlg.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "language/Settings.h"
#include "loader/Messages.h"
#include "win32/Win32Interaction.h"

namespace taluma {
namespace {

int ScreenDpi() {
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  // Falls back to the standard 96, so later divisions by the resolution cannot meet a zero.
  return dpi > 0 ? dpi : 96;
}

// Centres a dialog when it is set up; the file dialog's explorer frame only once it says so.
UINT_PTR CALLBACK CentringHook(HWND dlg, UINT msg, WPARAM, LPARAM) {
  if (msg == WM_INITDIALOG) {
    CentreOnScreen(dlg, false);
    return TRUE;
  }
  return 0;
}

// Serves both looks of the file dialog. In the explorer look the hook's window is a child, and
// moving it would shift it inside its frame, so the parent is moved once its layout is finished.
UINT_PTR CALLBACK FileHook(HWND dlg, UINT msg, WPARAM, LPARAM lp) {
  if (msg == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lp)->code == CDN_INITDONE) {
    CentreOnScreen(GetParent(dlg), false);  // the hook's dialog is a child of the explorer frame
  } else if (msg == WM_INITDIALOG && !(GetWindowLongA(dlg, GWL_STYLE) & WS_CHILD)) {
    CentreOnScreen(dlg, false);  // the old-style dialog is the hook's own
  }
  return 0;
}

std::string ErrorText(DWORD code) {
  char buf[512] = {};
  // Inserts are ignored because no arguments are supplied for placeholders such as %1 in a
  // message.
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, buf, sizeof buf,
                 nullptr);
  std::string text = buf;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  // System messages usually end in a line break, which is trimmed above. A code without a text
  // becomes, for example, "Error 1234".
  return text.empty() ? "Error " + std::to_string(code) : text;
}

void ErrorBox(HWND owner, DWORD code) {
  MessageBoxA(owner, ErrorText(code).c_str(), CurrentSettings().appTitle.c_str(), MB_OK | MB_ICONERROR);
}

using UniqueIdList = win::UniqueHandle<win::TaskMemoryTraits<LPITEMIDLIST>>;

std::string PathOf(LPCITEMIDLIST item) {
  char path[MAX_PATH] = {};
  // Items that are not part of the file system have no path and give an empty string, as does a
  // null item.
  return item && SHGetPathFromIDListA(item, path) ? std::string(path) : std::string();
}

}  // namespace

// Places the window on the primary screen without resizing or activating it. Unless `exactly` is
// set it sits above the middle: a window 480 high on a screen 1080 high gets y = 600 / 3 = 200,
// not 300.
void CentreOnScreen(HWND w, bool exactly) {
  RECT r;
  if (!w || !GetWindowRect(w, &r)) return;
  const int width = r.right - r.left, height = r.bottom - r.top;
  const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / (exactly ? 2 : 3);
  SetWindowPos(w, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND TTLMCommonDialog::OwnerWindow() const { return Owner ? Owner : GetActiveWindow(); }

// Makes the dialog block all the thread's visible top-level windows and not just its owner, then
// undoes exactly that. The windows are disabled before `show` runs, so the owner must be worked
// out before this call or while it is still the active window.
bool TTLMCommonDialog::TaskModal(const std::function<BOOL()>& show) {
  const HWND active = GetActiveWindow();
  std::vector<HWND> disabled;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND w, LPARAM lp) -> BOOL {
        // Only windows that are enabled now are recorded, so one that was already disabled stays
        // disabled afterwards.
        if (IsWindowVisible(w) && IsWindowEnabled(w)) {
          reinterpret_cast<std::vector<HWND>*>(lp)->push_back(w);
          EnableWindow(w, FALSE);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&disabled));
  const BOOL ok = show();
  // A window may have been destroyed while the dialog was up, hence the check. Enabling comes
  // before activation so that the window that gets the focus back can take input.
  for (HWND w : disabled)
    if (IsWindow(w)) EnableWindow(w, TRUE);
  if (active && IsWindow(active)) SetActiveWindow(active);
  return ok != FALSE;
}

// File dialog ------------------------------------------------------------------------------------

void TTLMFileDialog::SetInitialDir(const std::string& dir) {
  initialDir_ = dir;
  const std::size_t n = initialDir_.size();
  // Drops one closing backslash, except after a drive colon: "C:\Data\" becomes "C:\Data", but
  // "C:\" stays, since "C:" alone would mean the current folder of that drive. A lone "\" stays
  // too.
  if (n > 1 && initialDir_[n - 1] == '\\' && initialDir_[n - 2] != ':') initialDir_.pop_back();
}

bool TTLMFileDialog::Execute(bool save) {
  std::string filter = Filter;
  // The system wants a NUL after each part: "Text|*.txt" becomes "Text", NUL, "*.txt", NUL, and
  // one more NUL to end the list.
  std::replace(filter.begin(), filter.end(), '|', '\0');
  filter.push_back('\0');  // with the string's own NUL: the list's closing pair
  const bool multi = (Options & ofAllowMultiSelect) != 0;
  // A multiple selection returns all its names in this one buffer, so it gets more room than a
  // single path.
  std::vector<char> buffer(multi ? 8192 : MAX_PATH, '\0');
  // Copies the proposed name, cut if need be so that at least one NUL remains at the end.
  std::memcpy(buffer.data(), FileName.data(), std::min(FileName.size(), buffer.size() - 1));

  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = OwnerWindow();
  ofn.lpstrFilter = Filter.empty() ? nullptr : filter.c_str();
  ofn.nFilterIndex = static_cast<DWORD>(std::max(FilterIndex, 0));
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = static_cast<DWORD>(buffer.size());
  ofn.lpstrInitialDir = initialDir_.empty() ? nullptr : initialDir_.c_str();
  ofn.lpstrTitle = Title.empty() ? nullptr : Title.c_str();
  ofn.lpstrDefExt = DefaultExt.empty() ? nullptr : DefaultExt.c_str();
  // The read-only box is never shown; the explorer look unless the old one is asked for.
  ofn.Flags = (OFN_ENABLEHOOK | OFN_HIDEREADONLY | Options) ^ OFN_EXPLORER;
  ofn.lpfnHook = FileHook;
  // On cancel or failure, FileName and FilterIndex keep their old values.
  if (!TaskModal([&] { return save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn); })) return false;

  FilterIndex = static_cast<int>(ofn.nFilterIndex);
  if (!multi) {
    FileName = buffer.data();
    return true;
  }
  // Several names come as the folder and then the names, NUL-separated (blank-separated in the
  // old-style dialog).
  const char separator = (Options & ofOldStyleDialog) ? ' ' : '\0';
  std::vector<std::string> fields;
  std::size_t at = 0;
  // NUL-separated names run past the first NUL, so the whole buffer is the limit; blank-separated
  // ones end at the first NUL.
  const std::size_t end = separator == '\0' ? buffer.size() : std::strlen(buffer.data());
  // An empty field ends the list. "C:\Docs", "a.txt" and "b.txt", each followed by a NUL, and then
  // another NUL give three fields.
  while (at < end && buffer[at] != '\0') {
    std::size_t stop = at;
    while (stop < end && buffer[stop] != separator && buffer[stop] != '\0') ++stop;
    fields.emplace_back(buffer.data() + at, stop - at);
    at = stop + 1;
    if (separator != '\0' && stop < end && buffer[stop] == '\0') break;
  }
  // If just one file was picked, the system returns its full path with no separate folder field.
  if (fields.size() < 2) {
    FileName = fields.empty() ? std::string() : fields[0];
    return true;
  }
  std::string folder = fields[0];
  // A root folder such as "C:\" already ends in a backslash.
  if (folder.back() != '\\') folder += '\\';
  FileName.clear();
  for (std::size_t i = 1; i < fields.size(); ++i) {
    const std::string& f = fields[i];
    // Names that carry their own path are taken as they are. The rest get the folder in front, so
    // "C:\Docs", "a.txt" and "D:\b.txt" give "C:\Docs\a.txt" and "D:\b.txt", with a carriage
    // return between them.
    const bool absolute = f[0] == '\\' || (f.size() >= 3 && f[1] == ':' && f[2] == '\\');
    if (i > 1) FileName += '\r';
    FileName += absolute ? f : folder + f;
  }
  return true;
}

// Font dialog ------------------------------------------------------------------------------------

void TTLMFontDialog::TakeLogFont(const LOGFONTA& lf) {
  Font.Name = lf.lfFaceName;
  const int dpi = ScreenDpi();
  // Converts pixels to points, ignoring the sign: a height of -16 at 96 dpi is 16 * 72 / 96 = 12
  // points.
  Font.Size = MulDiv(lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight, 72, dpi);
  Font.Bold = lf.lfWeight > FW_NORMAL;
  Font.Italic = lf.lfItalic != 0;
  Font.Underline = lf.lfUnderline != 0;
  Font.StrikeOut = lf.lfStrikeOut != 0;
}

// Runs inside the font dialog to centre it and to handle Apply. Execute passes the object in
// lCustData; the hook keeps it as a window property, because later messages do not carry it.
UINT_PTR CALLBACK TTLMFontDialog::Hook(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  // These ids belong to the system's own font dialog and must match its controls.
  constexpr int kApplyButton = 1026, kColourList = 1139;
  if (msg == WM_INITDIALOG) {
    SetPropA(dlg, "TLMFontDialog", reinterpret_cast<HANDLE>(reinterpret_cast<const CHOOSEFONTA*>(lp)->lCustData));
    CentreOnScreen(dlg, false);
    return TRUE;
  }
  if (msg == WM_COMMAND && LOWORD(wp) == kApplyButton && HIWORD(wp) == BN_CLICKED) {
    auto* self = reinterpret_cast<TTLMFontDialog*>(GetPropA(dlg, "TLMFontDialog"));
    if (!self) return 0;
    LOGFONTA lf{};
    // The dialog is still open, so the current choice has to be asked for; the structure given to
    // ChooseFontA is not read here.
    SendMessageA(dlg, WM_CHOOSEFONT_GETLOGFONT, 0, reinterpret_cast<LPARAM>(&lf));
    self->TakeLogFont(lf);
    // LOGFONTA has no colour, so it is taken from the data of the selected entry in the colour
    // list. With no list or no selection the old colour stays.
    const HWND colours = GetDlgItem(dlg, kColourList);
    const LRESULT sel = colours ? SendMessageA(colours, CB_GETCURSEL, 0, 0) : CB_ERR;
    if (sel != CB_ERR)
      self->Font.Color = static_cast<COLORREF>(SendMessageA(colours, CB_GETITEMDATA, static_cast<WPARAM>(sel), 0));
    try {
      // Font already holds the new choice when the handler runs, and it keeps it even if the user
      // cancels the dialog afterwards.
      if (self->OnApply) self->OnApply(*self, dlg);
    } catch (...) {
      // nothing may unwind through the system's dialog procedure
    }
    return TRUE;
  }
  // A window's properties have to be removed before the window is gone.
  if (msg == WM_DESTROY) RemovePropA(dlg, "TLMFontDialog");
  return 0;
}

bool TTLMFontDialog::Execute() {
  const int dpi = ScreenDpi();
  LOGFONTA lf{};
  // A negative height asks for the character height without internal leading: 12 points at 96 dpi
  // give -16. TakeLogFont does the reverse.
  lf.lfHeight = -MulDiv(Font.Size, dpi, 72);
  lf.lfWeight = Font.Bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = Font.Italic;
  lf.lfUnderline = Font.Underline;
  lf.lfStrikeOut = Font.StrikeOut;
  lf.lfCharSet = DEFAULT_CHARSET;
  // Cuts a long name to 31 characters and always adds the terminator.
  lstrcpynA(lf.lfFaceName, Font.Name.c_str(), LF_FACESIZE);

  CHOOSEFONTA cf{};
  cf.lStructSize = sizeof cf;
  cf.hwndOwner = OwnerWindow();
  cf.lpLogFont = &lf;
  cf.rgbColors = Font.Color;
  cf.Flags = Device | CF_INITTOLOGFONTSTRUCT | CF_ENABLEHOOK | Options;
  // The Apply button appears only when there is a handler for it.
  if (OnApply) cf.Flags |= CF_APPLY;
  // A maximum below the minimum switches the size limit off.
  if (MaxFontSize < MinFontSize) cf.Flags &= ~static_cast<DWORD>(CF_LIMITSIZE);
  cf.nSizeMin = MinFontSize;
  cf.nSizeMax = MaxFontSize;
  cf.lpfnHook = Hook;
  cf.lCustData = reinterpret_cast<LPARAM>(this);
  if (!TaskModal([&] { return ChooseFontA(&cf); })) return false;
  TakeLogFont(lf);
  Font.Color = cf.rgbColors;
  return true;
}

// Colour dialog ----------------------------------------------------------------------------------

bool TTLMColorDialog::Execute() {
  // The 16 custom colours travel as text lines "ColorA=" to "ColorP=" with a hexadecimal value. A
  // slot with no usable line gets -1.
  COLORREF custom[16];
  for (int i = 0; i < 16; ++i) {
    const std::string name = std::string("Color") + static_cast<char>('A' + i) + "=";
    custom[i] = static_cast<COLORREF>(-1);
    for (const std::string& line : CustomColors)
      if (line.size() > name.size() && _strnicmp(line.c_str(), name.c_str(), name.size()) == 0) {
        char* end = nullptr;
        const unsigned long v = std::strtoul(line.c_str() + name.size(), &end, 16);
        if (end && *end == '\0') custom[i] = static_cast<COLORREF>(v);
        // The first line with the right name decides, even if its value cannot be read.
        break;
      }
  }
  CHOOSECOLORA cc{};
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = OwnerWindow();
  cc.rgbResult = Color;
  cc.lpCustColors = custom;
  cc.Flags = CC_RGBINIT | CC_ENABLEHOOK | Options;
  cc.lpfnHook = CentringHook;
  if (!TaskModal([&] { return ChooseColorA(&cc); })) return false;
  Color = cc.rgbResult;
  // The dialog has changed `custom` in place, so the list is rebuilt in full, and only after OK.
  // The low byte is red: pure red in the first slot gives "ColorA=0000FF". An unused slot is
  // written as FFFFFFFF, which reads back as -1.
  CustomColors.clear();
  for (int i = 0; i < 16; ++i) {
    char line[32];
    std::snprintf(line, sizeof line, "Color%c=%.6lX", 'A' + i, static_cast<unsigned long>(custom[i]));
    CustomColors.emplace_back(line);
  }
  return true;
}

// Print dialog -----------------------------------------------------------------------------------

void TTLMPrintDialog::SetCopies(int copies) {
  // The count is kept here and, if there is a device mode block, also in that block, so that the
  // two agree. The field bit tells the driver that dmCopies is filled in.
  copies_ = copies;
  if (!devMode_) return;
  if (auto* mode = static_cast<DEVMODEA*>(GlobalLock(devMode_.Get()))) {
    mode->dmCopies = static_cast<short>(copies);
    mode->dmFields |= DM_COPIES;
    GlobalUnlock(devMode_.Get());
  }
}

bool TTLMPrintDialog::Execute() {
  PRINTDLGA pd{};
  pd.lStructSize = sizeof pd;
  pd.hwndOwner = OwnerWindow();
  // The system owns the blocks while it runs and may replace them.
  pd.hDevMode = devMode_.Release();
  pd.hDevNames = devNames_.Release();
  DWORD flags = PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK;
  if (PrintRange == TPrintRange::prSelection) flags |= PD_SELECTION;
  else if (PrintRange == TPrintRange::prPageNums) flags |= PD_PAGENUMS;
  if (Collate) flags |= PD_COLLATE;
  // Most of these system flags hide or disable something, so they are set when the option is
  // absent.
  if (!(Options & poPrintToFile)) flags |= PD_HIDEPRINTTOFILE;
  if (!(Options & poPageNums)) flags |= PD_NOPAGENUMS;
  if (!(Options & poSelection)) flags |= PD_NOSELECTION;
  if (Options & poDisablePrintToFile) flags |= PD_DISABLEPRINTTOFILE;
  if (PrintToFile) flags |= PD_PRINTTOFILE;
  if (Options & poHelp) flags |= PD_SHOWHELP;
  if (!(Options & poWarning)) flags |= PD_NOWARNING;
  pd.Flags = flags;
  pd.nFromPage = static_cast<WORD>(FromPage);
  pd.nToPage = static_cast<WORD>(ToPage);
  pd.nMinPage = static_cast<WORD>(MinPage);
  pd.nMaxPage = static_cast<WORD>(MaxPage);
  // The dialog is never given a count below 1.
  pd.nCopies = static_cast<WORD>(std::max(copies_, 1));
  pd.lpfnPrintHook = CentringHook;
  pd.lpfnSetupHook = CentringHook;
  const bool ok = TaskModal([&] { return PrintDlgA(&pd); });
  // The blocks are taken back before the result is checked. They may have been replaced even on
  // cancel, and this object has to own whatever is there now.
  devMode_.Reset(pd.hDevMode);
  devNames_.Reset(pd.hDevNames);
  if (!ok) return false;
  Collate = (pd.Flags & PD_COLLATE) != 0;
  PrintToFile = (pd.Flags & PD_PRINTTOFILE) != 0;
  PrintRange = (pd.Flags & PD_SELECTION)  ? TPrintRange::prSelection
               : (pd.Flags & PD_PAGENUMS) ? TPrintRange::prPageNums
                                          : TPrintRange::prAllPages;
  FromPage = pd.nFromPage;
  ToPage = pd.nToPage;
  int copies = pd.nCopies;
  // A count of 1 may mean that the real number is in the device mode, so that is read as well:
  // nCopies 1 with dmCopies 3 gives 3.
  if (copies == 1 && devMode_) {
    if (const auto* mode = static_cast<const DEVMODEA*>(GlobalLock(devMode_.Get()))) {
      copies = mode->dmCopies;
      GlobalUnlock(devMode_.Get());
    }
  }
  copies_ = copies;
  return true;
}

// Folder browser ---------------------------------------------------------------------------------

TTLMFolderDialog::TTLMFolderDialog()
    : Caption(RuntimeMessage(MessageId::kSelectFolder, CurrentSettings().language)),
      NewFolderCaption(RuntimeMessage(MessageId::kNewFolder, CurrentSettings().language)) {}

namespace {
// BrowserProc recognises the button's click by this id, so it must differ from the ids of the
// browser's own controls.
constexpr int kNewFolderId = 0xFF;
constexpr char kSelfProp[] = "TLMFolderDialog";

// The system's special-folder number of each root, in TRootFolder order; -1: no root.
constexpr int kRootFolders[] = {0, -1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 17, 18, 19, 20, 21};
}  // namespace

bool TTLMFolderDialog::Execute() {
  win::ComPtr<IShellFolder> desktop;
  const HWND owner = Owner ? Owner : GetActiveWindow();
  if (const HRESULT hr = SHGetDesktopFolder(desktop.out()); FAILED(hr)) {
    ErrorBox(owner, static_cast<DWORD>(hr));
    return false;
  }
  UniqueIdList root;
  const int special = kRootFolders[static_cast<int>(RootFolder)];
  // With -1 the root stays empty, and a null pidlRoot makes the browser start at the desktop.
  if (special >= 0) SHGetSpecialFolderLocation(owner, special, root.Receive());

  char display[MAX_PATH] = {};
  BROWSEINFOA bi{};
  bi.hwndOwner = owner;
  bi.pidlRoot = root.Get();
  bi.pszDisplayName = display;
  bi.lpszTitle = Caption.c_str();
  bi.ulFlags = Flags;
  bi.lpfn = Callback;
  bi.lParam = reinterpret_cast<LPARAM>(this);

  // A New Folder click closes the browser; it opens again with the new folder selected.
  UniqueIdList chosen;
  // The first pass must start at Folder and not at a folder left over from an earlier call.
  selectNext_.clear();
  do {
    // Reset on each pass; only NewFolderClick sets it. The loop tests this flag and not the
    // result, because a browser closed for a new folder returns null just as a cancelled one does.
    folderCreated_ = false;
    chosen.Reset(SHBrowseForFolderA(&bi));
  } while (folderCreated_);
  // The windows are gone by now, and a null button makes UpdateNewFolderButton do nothing.
  browser_ = newFolderButton_ = nullptr;
  if (!chosen) return false;
  Folder = PathOf(chosen.Get());
  displayName_ = display;
  return true;
}

// Receives the browser's events, with the object in `data` from bi.lParam. It sets up each newly
// opened browser, then keeps the selected path and the button state in step with the user's
// selection.
int CALLBACK TTLMFolderDialog::Callback(HWND browser, UINT msg, LPARAM lp, LPARAM data) {
  auto* self = reinterpret_cast<TTLMFolderDialog*>(data);
  try {
    if (msg == BFFM_INITIALIZED) {
      self->browser_ = browser;
      CentreOnScreen(browser, true);
      self->CreateNewFolderButton();
      // A folder just made by NewFolderClick goes before the Folder field.
      const std::string& start = self->selectNext_.empty() ? self->Folder : self->selectNext_;
      if (!start.empty()) {
        SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(start.c_str()));
        // Not every shell reports a selection it was told to make.
        const DWORD attributes = GetFileAttributesA(start.c_str());
        // The state is therefore set by hand, but only for a folder that exists.
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
          self->selectedPath_ = start;
          self->fileSystemSelected_ = true;
          self->UpdateNewFolderButton();
        }
      }
      // Used for one opening only. `start` may refer to this string, so it is cleared after its
      // last use.
      self->selectNext_.clear();
      if (self->OnInitialized) self->OnInitialized(*self, browser);
    } else if (msg == BFFM_SELCHANGED) {
      const auto item = reinterpret_cast<LPCITEMIDLIST>(lp);
      self->selectedPath_ = PathOf(item);
      // Items outside the file system have an empty path and so no backslash. OK (if
      // OnlyFileSystem is set) and the New Folder button depend on this.
      self->fileSystemSelected_ = self->selectedPath_.find('\\') != std::string::npos;
      if (self->Flags & OnlyFileSystem) SendMessageA(browser, BFFM_ENABLEOK, 0, self->fileSystemSelected_);
      self->UpdateNewFolderButton();
      if (self->OnSelectionChanged) self->OnSelectionChanged(*self, browser, item, self->selectedPath_);
    }
  } catch (...) {
    // nothing may unwind through the shell's browser
  }
  return 0;
}

// Adds the button to the browser's window and then puts BrowserProc in front of the window's own
// procedure, since the click is sent to the parent.
void TTLMFolderDialog::CreateNewFolderButton() {
  const int dpi = ScreenDpi();
  RECT client;
  GetClientRect(browser_, &client);
  const HFONT font = reinterpret_cast<HFONT>(SendMessageA(browser_, WM_GETFONT, 0, 0));
  // At least 75 pixels at 96 dpi, scaled to the screen (112 at 144 dpi), and wider if the caption
  // needs it.
  int width = 75 * dpi / 96;
  {
    win::WindowDC dc(browser_);
    const HGDIOBJ old = SelectObject(dc.Get(), font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    SIZE text{};
    GetTextExtentPoint32A(dc.Get(), NewFolderCaption.c_str(), static_cast<int>(NewFolderCaption.size()), &text);
    // The old font goes back before the device context is released at the end of this block.
    SelectObject(dc.Get(), old);
    width = std::max(width, static_cast<int>(text.cx) + 12);
  }
  newFolderButton_ = CreateWindowExA(0, "BUTTON", NewFolderCaption.c_str(), WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON,
                                     // Its distance from the bottom grows with its height, so it stays
                                     // beside OK and Cancel on a finer screen.
                                     12 * dpi / 96, client.bottom - 36 * dpi / 96, width, 23 * dpi / 96, browser_,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(kNewFolderId)),
                                     GetModuleHandleA(nullptr), nullptr);
  // Without a button there is no click to catch, so the window procedure is left alone.
  if (!newFolderButton_) return;
  if (font) SendMessageA(newFolderButton_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  ShowWindow(newFolderButton_, NewFolderVisible ? SW_SHOW : SW_HIDE);
  UpdateNewFolderButton();
  // The property must be there before the procedure is replaced, because BrowserProc finds the
  // object through it.
  SetPropA(browser_, kSelfProp, this);
  browserProc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(browser_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TTLMFolderDialog::BrowserProc)));
}

void TTLMFolderDialog::UpdateNewFolderButton() {
  // The button may not exist yet when a selection is reported. A new folder needs a real folder as
  // its parent, so the enabled setting alone is not enough.
  if (newFolderButton_) EnableWindow(newFolderButton_, NewFolderEnabled && fileSystemSelected_);
}

LRESULT CALLBACK TTLMFolderDialog::BrowserProc(HWND browser, UINT msg, WPARAM wp, LPARAM lp) {
  auto* self = reinterpret_cast<TTLMFolderDialog*>(GetPropA(browser, kSelfProp));
  if (!self) return DefWindowProcA(browser, msg, wp, lp);
  // Copied first, because the final call still needs it after the property has been removed.
  const WNDPROC previous = self->browserProc_;
  if (msg == WM_COMMAND && LOWORD(wp) == kNewFolderId && HIWORD(wp) == BN_CLICKED) {
    try {
      self->NewFolderClick();
    } catch (...) {
      // nothing may unwind through the browser's window procedure
    }
    return 0;
  }
  // The last message the window gets: the property and the replaced procedure are undone here, and
  // the message still goes on to the original one.
  if (msg == WM_NCDESTROY) {
    RemovePropA(browser, kSelfProp);
    SetWindowLongPtrA(browser, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
  }
  return CallWindowProcA(previous, browser, msg, wp, lp);
}

void TTLMFolderDialog::NewFolderClick() {
  std::string name;
  if (!RunInputBox(browser_, NewFolderCaption, NewFolderCaption + ":", name, false,
                   RuntimeMessage(MessageId::kCancel, CurrentSettings().language)) ||
      name.empty())
    return;  // the user changed their mind: the browser stays as it is
  // Set even if the creation below fails, so that the browser opens again after the error;
  // selectNext_ is then empty and Folder is selected.
  folderCreated_ = true;
  std::string path = selectedPath_;
  // Adds exactly the backslash that is missing: "C:\Docs" with either "New" or "\New" gives
  // "C:\Docs\New".
  if (name[0] != '\\' && (path.empty() || path.back() != '\\')) path += '\\';
  path += name;
  // Also creates missing folders in between, so "A\B" works. Success is judged by whether the
  // folder exists afterwards, so naming an existing folder simply selects it.
  SHCreateDirectoryExA(nullptr, path.c_str(), nullptr);
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    ErrorBox(browser_, ERROR_CANNOT_MAKE);
  } else {
    selectNext_ = path;
  }
  // Closed as Esc would close it; Execute opens it again.
  PostMessageA(browser_, WM_KEYDOWN, VK_ESCAPE, 0);
}

}  // namespace taluma
