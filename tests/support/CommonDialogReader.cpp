/*
 * Reads and works another process's common dialogs from outside, through window messages and
 * control identifiers alone. FindDialog walks the top-level windows, lets KindOf classify them by
 * the controls they hold, and returns a snapshot of title and text. Act takes that snapshot's
 * window handle and carries out a string of steps, looking its controls up anew each time. The
 * snapshot is not refreshed, so a caller that wants to see what a step changed has to call
 * FindDialog again.
 */
#include "CommonDialogReader.h"

#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace commondlg {
namespace {

// Control identifiers of the system's dialog templates.
constexpr int kFileNameCombo = 0x47c, kFileNameEdit = 0x480, kFilterCombo = 0x470;
constexpr int kRedEdit = 706, kGreenEdit = 707, kBlueEdit = 708;
// The face list has the same identifier as the file dialog's filter list, 0x470, so KindOf tells a
// font dialog by its size list instead.
constexpr int kFaceCombo = 0x470, kSizeCombo = 0x472;
constexpr int kNewFolderButton = 0xFF;

// Returns at most 4095 characters, as the size given to WM_GETTEXT includes the terminator while
// the count it returns does not. The call comes back only after the window's own thread has
// answered.
std::string TextOf(HWND hwnd) {
  std::array<char, 4096> buf{};
  // WM_GETTEXT is marshalled across processes, unlike reading the window's memory.
  const LRESULT n = SendMessageA(hwnd, WM_GETTEXT, buf.size(), reinterpret_cast<LPARAM>(buf.data()));
  return std::string(buf.data(), static_cast<std::size_t>(n > 0 ? n : 0));
}

std::string ClassOf(HWND hwnd) {
  std::array<char, 256> buf{};
  const int n = GetClassNameA(hwnd, buf.data(), static_cast<int>(buf.size()));
  return std::string(buf.data(), static_cast<std::size_t>(n > 0 ? n : 0));
}

HWND ChildOfClass(HWND parent, const char* cls) {
  struct Find {
    const char* cls;
    HWND found;
  } find{cls, nullptr};
  // The enumeration also descends into children of children, so a nested control is found.
  // Returning FALSE ends it at the first match.
  EnumChildWindows(
      parent,
      [](HWND h, LPARAM lp) -> BOOL {
        auto* f = reinterpret_cast<Find*>(lp);
        if (ClassOf(h) != f->cls) return TRUE;
        f->found = h;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&find));
  return find.found;
}

// The folder browser's prompt: the first static text that says something.
std::string FirstStaticText(HWND parent) {
  // Looks at direct children only, from the top of the Z order down; hidden and empty texts are
  // passed over.
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (ClassOf(c) == "Static" && IsWindowVisible(c))
      if (std::string t = TextOf(c); !t.empty()) return t;
  return {};
}

// A sent message would return only when the handler is done, and a handler that opens a further
// box is done only once that box is closed.
void Press(HWND dialog, int id) {
  // The dialog's own thread does the click; we only queue it.
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// Carries the process id into the EnumWindows callback and the window out of it, through the
// callback's one LPARAM.
struct Search {
  DWORD pid;
  HWND found = nullptr;
};

}  // namespace

std::string KindOf(HWND hwnd) {
  // #32770 is the class of standard dialog boxes in general, so it can only rule windows out. The
  // controls decide, and the first test that matches wins.
  if (ClassOf(hwnd) != "#32770") return {};
  if (GetDlgItem(hwnd, kFileNameCombo) || GetDlgItem(hwnd, kFileNameEdit)) return "file";
  if (GetDlgItem(hwnd, kRedEdit)) return "colour";
  if (GetDlgItem(hwnd, kSizeCombo)) return "font";
  if (ChildOfClass(hwnd, "SysTreeView32")) return "folder";
  return {};
}

std::optional<Dialog> FindDialog(DWORD pid) {
  Search search{pid};
  EnumWindows(
      [](HWND h, LPARAM lp) -> BOOL {
        auto* s = reinterpret_cast<Search*>(lp);
        DWORD owner = 0;
        GetWindowThreadProcessId(h, &owner);
        // A disabled dialog is waiting for a box of its own: the box comes first.
        if (owner != s->pid || !IsWindowVisible(h) || !IsWindowEnabled(h) || KindOf(h).empty()) return TRUE;
        s->found = h;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  if (!search.found) return std::nullopt;
  Sleep(400);  // filled in and painted, as a user would see it
  Dialog d;
  d.hwnd = search.found;
  d.kind = KindOf(d.hwnd);
  // One that was closing when it was found (the folder browser reopening) is not there any more.
  if (d.kind.empty() || !IsWindowVisible(d.hwnd) || !IsWindowEnabled(d.hwnd)) return std::nullopt;
  d.title = TextOf(d.hwnd);
  if (d.kind == "file") {
    d.text = TextOf(GetDlgItem(d.hwnd, kFilterCombo));
  } else if (d.kind == "colour") {
    // Red 255, green 128 and blue 0 are reported as "255,128,0".
    d.text = TextOf(GetDlgItem(d.hwnd, kRedEdit)) + "," + TextOf(GetDlgItem(d.hwnd, kGreenEdit)) + "," +
             TextOf(GetDlgItem(d.hwnd, kBlueEdit));
  } else if (d.kind == "font") {
    d.text = TextOf(GetDlgItem(d.hwnd, kFaceCombo)) + "," + TextOf(GetDlgItem(d.hwnd, kSizeCombo));
  } else {
    // Only "folder" is left here. With the prompt "Pick one" and a visible button captioned "New",
    // the text becomes "Pick one [New]".
    d.text = FirstStaticText(d.hwnd);
    if (HWND button = GetDlgItem(d.hwnd, kNewFolderButton); button && IsWindowVisible(button))
      d.text += " [" + TextOf(button) + "]";
  }
  return d;
}

// The first step that fails ends the run, and what earlier steps did stays done. For ok, cancel
// and newfolder, true means that the click was queued, not that the dialog has acted on it.
bool Act(const Dialog& dialog, const std::string& steps) {
  std::istringstream in(steps);
  std::string step;
  while (std::getline(in, step, ';')) {
    while (!step.empty() && step.front() == ' ') step.erase(step.begin());
    // Only the first blank splits the step, so "type my file.txt" gives the argument "my
    // file.txt". With no blank, substr(0, npos) takes the whole step as the verb.
    const std::size_t space = step.find(' ');
    const std::string verb = step.substr(0, space), arg = space == std::string::npos ? "" : step.substr(space + 1);
    if (verb == "ok") {
      Press(dialog.hwnd, IDOK);
    } else if (verb == "cancel") {
      Press(dialog.hwnd, IDCANCEL);
    } else if (verb == "type") {
      HWND field = GetDlgItem(dialog.hwnd, kFileNameCombo);
      if (!field) field = GetDlgItem(dialog.hwnd, kFileNameEdit);
      if (!field) return false;
      // Sent rather than posted, because arg has to stay alive until the other process has taken
      // the text.
      SendMessageA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(arg.c_str()));
    } else if (verb == "rgb") {
      std::istringstream parts(arg);
      std::string v;
      for (int id : {kRedEdit, kGreenEdit, kBlueEdit}) {
        // Values are set as they are read: "rgb 10 20" fills red and green, then fails for want of
        // a blue one.
        if (!(parts >> v)) return false;
        SendMessageA(GetDlgItem(dialog.hwnd, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(v.c_str()));
      }
    } else if (verb == "newfolder") {
      HWND button = GetDlgItem(dialog.hwnd, kNewFolderButton);
      if (!button || !IsWindowEnabled(button)) return false;
      PostMessageA(dialog.hwnd, WM_COMMAND, MAKEWPARAM(kNewFolderButton, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    } else if (verb == "owner") {
      if (TextOf(GetWindow(dialog.hwnd, GW_OWNER)) != arg) return false;
    } else if (verb == "wait") {
      Sleep(static_cast<DWORD>(std::stoul(arg)));
    } else if (verb == "shot") {
      if (!SaveScreen(arg)) return false;
    } else if (!verb.empty()) {
      return false;
    }
    // Gives the dialog's thread time to handle a posted click before the next step looks at its
    // controls.
    Sleep(100);
  }
  return true;
}

bool SaveScreen(const std::string& file) {
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old = SelectObject(mem, bmp);
  BitBlt(mem, 0, 0, w, h, screen, 0, 0, SRCCOPY);
  // GetDIBits requires that the bitmap is not selected into a device context, so it is taken out
  // before it is read.
  SelectObject(mem, old);
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = w;
  // A positive height asks for rows from the bottom up, the usual order in a bitmap file, so the
  // pixels can be written as they come.
  info.biHeight = h;
  info.biPlanes = 1;
  info.biBitCount = 24;
  // Rows are padded to a multiple of four bytes: a width of 1366 needs 4098 bytes, and (4098 + 3)
  // & ~3 makes that 4100.
  const int stride = (w * 3 + 3) & ~3;
  std::vector<char> pixels(static_cast<std::size_t>(stride) * static_cast<std::size_t>(h));
  const int rows = GetDIBits(mem, bmp, 0, static_cast<UINT>(h), pixels.data(), reinterpret_cast<BITMAPINFO*>(&info),
                             DIB_RGB_COLORS);
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  // Tested after the handles are released and before the file is opened, so a failed read leaves
  // neither handles nor a file behind.
  if (rows != h) return false;
  BITMAPFILEHEADER head{};
  head.bfType = 0x4D42;
  // The headers take 14 and 40 bytes, so the pixels start at 54; 24-bit pixels need no colour
  // table in between.
  head.bfOffBits = sizeof head + sizeof info;
  head.bfSize = static_cast<DWORD>(head.bfOffBits + pixels.size());
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&head), sizeof head);
  out.write(reinterpret_cast<const char*>(&info), sizeof info);
  out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
  return static_cast<bool>(out);
}

}  // namespace commondlg
