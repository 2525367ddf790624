/*
 * Gives controls their tool tips through one tip window that the whole application shares.
 * SetControlHint makes that window on the first non-empty hint; the other free functions just use
 * it if it is there and answer empty or null before then. The tools_ map mirrors what the system
 * tip was told and decides between adding, updating and removing a tool.
 */
#include "controls/Hints.h"

#include <commctrl.h>

#include <memory>

#include "winbase/Window.h"

namespace taluma::controls {
namespace {

std::unique_ptr<TTLMHintWindow>& AppHints() {
  static std::unique_ptr<TTLMHintWindow> hints;
  return hints;
}

// Add and Remove must both build the tool here: the tip finds a tool by its hwnd and uId together,
// so a different pair would name another tool.
TTTOOLINFOA ToolFor(HWND control) {
  TTTOOLINFOA ti{};
  ti.cbSize = sizeof ti;
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  // With TTF_IDISHWND the tool is the control itself; hwnd names the window that holds it.
  ti.hwnd = GetParent(control) ? GetParent(control) : control;
  ti.uId = reinterpret_cast<UINT_PTR>(control);
  return ti;
}

}  // namespace

TTLMHintWindow::~TTLMHintWindow() {
  // An owned tip is destroyed by the system along with its owner, so the handle may already be
  // dead.
  if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

bool TTLMHintWindow::Create(HWND owner) {
  owner_ = owner;
  hwnd_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0, 0,
                          0, owner, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (!hwnd_) return false;
  SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(win::StatusFont()), FALSE);
  SendMessageA(hwnd_, TTM_SETMAXTIPWIDTH, 0, 400);
  return true;
}

void TTLMHintWindow::Add(HWND control, const std::string& text) {
  if (!hwnd_ || !control) return;
  TTTOOLINFOA ti = ToolFor(control);
  std::string copy = text;  // the tip keeps its own copy; the call only wants a writable pointer
  ti.lpszText = copy.data();
  if (Has(control)) SendMessageA(hwnd_, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&ti));
  else SendMessageA(hwnd_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
  tools_[control] = text;
}

void TTLMHintWindow::Remove(HWND control) {
  if (!Has(control)) return;
  TTTOOLINFOA ti = ToolFor(control);
  if (hwnd_ && IsWindow(hwnd_)) SendMessageA(hwnd_, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
  tools_.erase(control);
}

std::string TTLMHintWindow::TextOf(HWND control) const {
  auto it = tools_.find(control);
  return it == tools_.end() ? std::string() : it->second;
}

void SetControlHint(HWND control, const std::string& hint) {
  auto& hints = AppHints();
  if (hint.empty()) {
    if (hints) hints->Remove(control);
    return;
  }
  if (!hints) {
    auto made = std::make_unique<TTLMHintWindow>();
    // Stored only once its window exists; after a failure the pointer stays null and the next hint
    // tries again.
    if (!made->Create(nullptr)) return;
    hints = std::move(made);
  }
  hints->Add(control, hint);
}

std::string ControlHint(HWND control) { return AppHints() ? AppHints()->TextOf(control) : std::string(); }

void ForgetControlHint(HWND control) {
  if (AppHints()) AppHints()->Remove(control);
}

HWND ApplicationHintWindow() { return AppHints() ? AppHints()->Handle() : nullptr; }

void CloseApplicationHints() { AppHints().reset(); }

}  // namespace taluma::controls
