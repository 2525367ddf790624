/*
 * Asks the user for a choice, a text, a file, a colour, a font or a folder, and passes commands to
 * the multimedia interpreter. The common dialogs share one pattern: the request is copied into a
 * dialog object, Execute runs it, and the results are copied back only when it succeeds, so a
 * cancelled request stays as it was. The input box is built by hand: RunInputBox creates the
 * window and runs its own message loop, while InputProc records the answer in an InputState on
 * RunInputBox's stack. That state is attached to the window after creation and must outlive it.
 */
#include "win32/Win32Interaction.h"

#include <mmsystem.h>

#include <cstdio>

#include "win32/Win32CommonDialogs.h"

namespace taluma {
namespace {

constexpr char kInputClass[] = "TalumaInputBox";
// InputProc finds the edit field again by kEditId, so the control must be created with that
// number.
constexpr int kEditId = 100, kPromptId = 101;

// `done` ends the message loop. `ok` stays false on Cancel and on closing, which keeps the
// caller's text unchanged.
struct InputState {
  bool done = false;
  bool ok = false;
  std::string text;
};

LRESULT CALLBACK InputProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // Null for the messages that arrive while the window is being created, hence the tests of
  // `state` below.
  auto* state = reinterpret_cast<InputState*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  switch (msg) {
    case WM_COMMAND:
      // Reached by the buttons and by the keyboard: IsDialogMessage turns Enter into IDOK and
      // Escape into IDCANCEL.
      if (state && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)) {
        state->ok = LOWORD(wp) == IDOK;
        if (state->ok) {
          const HWND edit = GetDlgItem(hwnd, kEditId);
          // One character more for the terminating null: "abc" needs 4. The resize then cuts to
          // the count really copied, 3, as the reported length may be larger than the text.
          std::string text(static_cast<std::size_t>(GetWindowTextLengthA(edit)) + 1, '\0');
          text.resize(static_cast<std::size_t>(GetWindowTextA(edit, text.data(), static_cast<int>(text.size()))));
          state->text = text;
        }
        state->done = true;
        return 0;
      }
      break;
    // Counts as Cancel. Returning 0 keeps the default handler from destroying the window, which
    // RunInputBox does itself once the owner is enabled again.
    case WM_CLOSE:
      if (state) state->done = true;
      return 0;
    default:
      break;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

// The script's dialog when it names one, else the application's active window, if any.
HWND OwnerOf(WindowId owner) { return owner ? reinterpret_cast<HWND>(owner) : GetActiveWindow(); }

}  // namespace

// Returns the identifier of the pressed button, or 0 when the box could not be shown.
int Win32Interaction::ChooseInBox(WindowId owner, const std::string& text, const std::string& title,
                                  unsigned style) {
  return MessageBoxA(OwnerOf(owner), text.c_str(), title.c_str(), style);
}

bool Win32Interaction::InputBox(WindowId owner, const std::string& title, const std::string& prompt,
                                std::string& text, bool password, const std::string& cancelCaption) {
  return RunInputBox(OwnerOf(owner), title, prompt, text, password, cancelCaption);
}

bool RunInputBox(HWND owner, const std::string& title, const std::string& prompt, std::string& text, bool password,
                 const std::string& cancelCaption) {
  if (!owner) owner = GetActiveWindow();
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA wc{};
  wc.lpfnWndProc = InputProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // The system expects a colour index plus one here.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kInputClass;
  RegisterClassA(&wc);  // fails harmlessly the second time

  // Laid out in units of an eighth of a twelfth of an inch: 8 pixels at 96 dpi.
  const HDC screen = GetDC(nullptr);
  // 8 at 96 dpi and 12 at 144 dpi, where px(270) becomes 270 * 12 / 8 = 405.
  const int u = GetDeviceCaps(screen, LOGPIXELSY) / 12;
  ReleaseDC(nullptr, screen);
  auto px = [u](int eighths) { return eighths * u / 8; };
  RECT frame{0, 0, px(270), px(98)};
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  // `frame` holds the wanted client area; this widens it by the caption and borders to give the
  // outer size.
  AdjustWindowRectEx(&frame, style, FALSE, WS_EX_DLGMODALFRAME);
  const int w = frame.right - frame.left, h = frame.bottom - frame.top;
  const int x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
  // A box over a stay-on-top dialog must not fall behind it.
  const DWORD exStyle = WS_EX_DLGMODALFRAME | (owner ? (GetWindowLongA(owner, GWL_EXSTYLE) & WS_EX_TOPMOST) : 0);
  const HWND box = CreateWindowExA(exStyle, kInputClass, title.c_str(), style, x, y, w, h, owner, nullptr,
                                   instance, nullptr);
  if (!box) return false;
  InputState state;
  SetWindowLongPtrA(box, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));

  // The font is borrowed from the owner or from the system's stock, so it is not deleted here.
  HFONT font = owner ? reinterpret_cast<HFONT>(SendMessageA(owner, WM_GETFONT, 0, 0)) : nullptr;
  if (!font) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  // Creates one control inside the box. For a child window the menu parameter carries the
  // identifier. Each control is sent the font because it does not take over one from its parent.
  auto child = [&](const char* cls, const char* caption, DWORD s, int id, int l, int t, int cw, int ch, DWORD ex = 0) {
    const HWND c = CreateWindowExA(ex, cls, caption, WS_CHILD | WS_VISIBLE | s, l, t, cw, ch, box,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return c;
  };
  const int middle = px(270) / 2;
  child("STATIC", prompt.c_str(), SS_LEFT, kPromptId, px(12), px(12), px(244), px(16));
  const HWND edit = child("EDIT", text.c_str(), WS_TABSTOP | ES_AUTOHSCROLL | (password ? ES_PASSWORD : 0), kEditId,
                          px(12), 4 * u, px(244), px(21), WS_EX_CLIENTEDGE);
  if (password) SendMessageA(edit, EM_SETPASSWORDCHAR, '*', 0);
  // At 96 dpi the middle is 135: OK covers 60 to 132 and Cancel 138 to 210, a gap of 6 pixels.
  child("BUTTON", "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK, middle - 3 - px(72), 8 * u, px(72), px(24));
  child("BUTTON", cancelCaption.c_str(), WS_TABSTOP | BS_PUSHBUTTON, IDCANCEL, middle + 3, 8 * u, px(72), px(24));
  // Selects the whole text, so that typing replaces it.
  SendMessageA(edit, EM_SETSEL, 0, -1);

  // Modal: the owner is disabled while the box is up and active again afterwards.
  if (owner) EnableWindow(owner, FALSE);
  ShowWindow(box, SW_SHOW);
  SetFocus(edit);
  MSG msg;
  // Ends when InputProc sets `done`, or when GetMessage reports WM_QUIT or an error.
  // IsDialogMessage provides Tab, Enter and Escape, which a plain window would not handle.
  while (!state.done && GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (!IsDialogMessageA(box, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  // This loop has taken the quit message out of the queue; it is posted again so that the outer
  // loop ends too.
  if (msg.message == WM_QUIT && !state.done) PostQuitMessage(static_cast<int>(msg.wParam));
  if (owner) {
    // Enabled before the box is destroyed. A disabled owner cannot be activated, and the system
    // would bring some other window to the front.
    EnableWindow(owner, TRUE);
    SetActiveWindow(owner);
  }
  DestroyWindow(box);
  if (state.ok) text = state.text;
  return state.ok;
}

bool Win32Interaction::FileDialog(const FileDialogRequest& request, std::string& chosen) {
  TTLMFileDialog dialog;
  dialog.Owner = OwnerOf(request.owner);
  dialog.Filter = request.filter;
  dialog.Title = request.title;
  dialog.FileName = request.fileName;
  if (request.multiSelect) dialog.Options = ofAllowMultiSelect;
  if (!dialog.Execute(request.save)) return false;
  chosen = dialog.FileName;
  return true;
}

bool Win32Interaction::ColourDialog(ColourDialogRequest& request) {
  TTLMColorDialog dialog;
  dialog.Owner = OwnerOf(request.owner);
  dialog.Color = static_cast<COLORREF>(request.colour);
  for (int i = 0; i < kCustomColourSlots; ++i) {
    const std::int64_t c = request.custom[static_cast<std::size_t>(i)];
    if (c < 0 || c > 0xFFFFFF) continue;
    char line[32];
    // Slot 0 with the value 255 becomes "ColorA=0000FF". The letter names the slot, so leaving out
    // empty slots does not shift the others.
    std::snprintf(line, sizeof line, "Color%c=%.6lX", 'A' + i, static_cast<unsigned long>(c));
    dialog.CustomColors.emplace_back(line);
  }
  if (request.mode == CustomColourMode::Full) dialog.Options = cdFullOpen;
  else if (request.mode == CustomColourMode::None) dialog.Options = cdPreventFullOpen;
  if (!dialog.Execute()) return false;
  request.colour = dialog.Color;
  for (int i = 0; i < kCustomColourSlots; ++i) {
    // Every slot comes back as "ColorX=hex"; a slot with no colour holds more than 24 bits.
    const std::string& line = dialog.CustomColors[static_cast<std::size_t>(i)];
    // "ColorB=FFFFFFFF" is above 0xFFFFFF and becomes -1, the mark of an empty slot; the loop
    // above skips negative values in the same way.
    const unsigned long v = std::strtoul(line.c_str() + line.find('=') + 1, nullptr, 16);
    request.custom[static_cast<std::size_t>(i)] = v > 0xFFFFFF ? -1 : static_cast<std::int64_t>(v);
  }
  return true;
}

bool Win32Interaction::FontDialog(FontDialogRequest& request) {
  TTLMFontDialog dialog;
  dialog.Owner = OwnerOf(request.owner);
  const FontChoice& f = request.font;
  dialog.Font = {f.name, f.size, f.bold, f.italic, f.underline, f.strikeOut, static_cast<COLORREF>(f.colour)};
  dialog.Options = 0;
  // Bit k of the request selects entry k of the table: options 5 (bits 0 and 2) takes entries 0
  // and 2.
  for (unsigned k = 0; k < 16; ++k)
    if (request.options & (1u << k)) dialog.Options |= kFontOptionsInOrder[k];
  dialog.MinFontSize = request.minSize;
  dialog.MaxFontSize = request.maxSize;
  if (!dialog.Execute()) return false;
  const TFontData& d = dialog.Font;
  request.font = {d.Name, d.Size, d.Bold, d.Italic, d.Underline, d.StrikeOut, static_cast<std::int64_t>(d.Color)};
  return true;
}

bool Win32Interaction::FolderDialog(FolderDialogRequest& request) {
  TTLMFolderDialog dialog;
  dialog.Owner = OwnerOf(request.owner);
  dialog.Caption = request.title;
  dialog.Folder = request.folder;
  dialog.NewFolderVisible = request.newFolderButton;
  dialog.NewFolderCaption = request.newFolderCaption;
  if (!dialog.Execute()) return false;
  request.folder = dialog.Folder;
  return true;
}

// `reply` receives the command's answer on success and the system's error text on failure. Either
// is limited to 127 characters plus the terminating null.
bool Win32Interaction::SendMci(const std::string& command, std::string& reply) {
  char buffer[128] = {};
  const MCIERROR error = mciSendStringA(command.c_str(), buffer, sizeof buffer, nullptr);
  if (error == 0) {
    reply = buffer;
    return true;
  }
  char text[128] = {};
  mciGetErrorStringA(error, text, sizeof text);
  reply = text;
  return false;
}

}  // namespace taluma
