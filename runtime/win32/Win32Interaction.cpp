#include "win32/Win32Interaction.h"

#include <windows.h>

namespace taluma {
namespace {

constexpr char kInputClass[] = "TalumaInputBox";
constexpr int kEditId = 100, kPromptId = 101;

struct InputState {
  bool done = false;
  bool ok = false;
  std::string text;
};

LRESULT CALLBACK InputProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* state = reinterpret_cast<InputState*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  switch (msg) {
    case WM_COMMAND:
      if (state && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)) {
        state->ok = LOWORD(wp) == IDOK;
        if (state->ok) {
          const HWND edit = GetDlgItem(hwnd, kEditId);
          std::string text(static_cast<std::size_t>(GetWindowTextLengthA(edit)) + 1, '\0');
          text.resize(static_cast<std::size_t>(GetWindowTextA(edit, text.data(), static_cast<int>(text.size()))));
          state->text = text;
        }
        state->done = true;
        return 0;
      }
      break;
    case WM_CLOSE:
      if (state) state->done = true;
      return 0;
    default:
      break;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

// The owner until script dialogs exist: the application's active window, if any.
HWND OwnerWindow() { return GetActiveWindow(); }

}  // namespace

int Win32Interaction::ChooseInBox(const std::string& text, const std::string& title, unsigned style) {
  return MessageBoxA(OwnerWindow(), text.c_str(), title.c_str(), style);
}

bool Win32Interaction::InputBox(const std::string& title, const std::string& prompt, std::string& text,
                                bool password) {
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA wc{};
  wc.lpfnWndProc = InputProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kInputClass;
  RegisterClassA(&wc);  // fails harmlessly the second time

  // Laid out in units of an eighth of a twelfth of an inch: 8 pixels at 96 dpi.
  const HDC screen = GetDC(nullptr);
  const int u = GetDeviceCaps(screen, LOGPIXELSY) / 12;
  ReleaseDC(nullptr, screen);
  auto px = [u](int eighths) { return eighths * u / 8; };
  RECT frame{0, 0, px(270), px(98)};
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  AdjustWindowRectEx(&frame, style, FALSE, WS_EX_DLGMODALFRAME);
  const int w = frame.right - frame.left, h = frame.bottom - frame.top;
  const int x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
  const HWND owner = OwnerWindow();
  const HWND box = CreateWindowExA(WS_EX_DLGMODALFRAME, kInputClass, title.c_str(), style, x, y, w, h, owner, nullptr,
                                   instance, nullptr);
  if (!box) return false;
  InputState state;
  SetWindowLongPtrA(box, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));

  const HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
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
  child("BUTTON", "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK, middle - 3 - px(72), 8 * u, px(72), px(24));
  child("BUTTON", "Cancel", WS_TABSTOP | BS_PUSHBUTTON, IDCANCEL, middle + 3, 8 * u, px(72), px(24));
  SendMessageA(edit, EM_SETSEL, 0, -1);

  // Modal: the owner is disabled while the box is up and active again afterwards.
  if (owner) EnableWindow(owner, FALSE);
  ShowWindow(box, SW_SHOW);
  SetFocus(edit);
  MSG msg;
  while (!state.done && GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (!IsDialogMessageA(box, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  if (msg.message == WM_QUIT && !state.done) PostQuitMessage(static_cast<int>(msg.wParam));
  if (owner) {
    EnableWindow(owner, TRUE);
    SetActiveWindow(owner);
  }
  DestroyWindow(box);
  if (state.ok) text = state.text;
  return state.ok;
}

}  // namespace taluma
