/*
 * Takes a typed copy, passes it through the check_ callback and shows the string that comes back.
 * Open builds the window when there is none, and closing destroys the window but keeps this
 * object, so a later Open starts with new controls.
 */
#include "CopyCheckForm.h"

#include "LearnIds.h"

namespace mainform {
namespace {
constexpr int kWidth = 600;
constexpr int kHeight = 440;
}  // namespace

CopyCheckForm::CopyCheckForm(std::function<std::string(const std::string&)> check) : check_(std::move(check)) {}

// Destroyed here because the base destructor runs only after the controls and the font are gone.
CopyCheckForm::~CopyCheckForm() { Destroy(); }

void CopyCheckForm::Open(HWND owner) {
  if (!IsOpen()) {
    if (!Create(owner, "DahditCopyCheck", kCopyCheckTitle, kWidth, kHeight)) return;
    ACCEL keys[] = {{FVIRTKEY | FCONTROL, VK_RETURN, kCopyCheckId}};
    SetShortcuts(win::UniqueAccelerators(CreateAcceleratorTableA(keys, 1)));
  }
  Bring();
  SetFocus(typed_.Handle());
}

void CopyCheckForm::NewTest() {
  // Without a window there are no controls to clear.
  if (!IsOpen()) return;
  typed_.SetText("");
  result_.Clear();
}

void CopyCheckForm::OnCreate() {
  const HWND w = hwnd_;
  typedLabel_.Create(w, "&Your copy: type what you hear, while the test plays or after it", {8, 8, 584, 16}, true);
  typed_.Create(w, {8, 26, 584, 120}, kCopyTypedId, true);
  checkButton_.Create(w, "&Check", {8, 154, 96, 25}, kCopyCheckId);
  closeButton_.Create(w, "Close", {496, 154, 96, 25}, IDCANCEL);
  resultLabel_.Create(w, "&Result (Ctrl+Enter checks):", {8, 188, 584, 16}, true);
  result_.Create(w, {8, 206, 584, 226}, kCopyResultId);
  ApplyMessageFont();
  // Monospaced, so that the sent and the typed row line up column by column.
  courier_.Reset(CreateFontA(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, "Courier New"));
  const auto font = static_cast<HFONT>(courier_.Get());
  typed_.SetFont(font);
  result_.SetFont(font);
}

LRESULT CopyCheckForm::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_COMMAND) {
    switch (LOWORD(wp)) {
      case kCopyCheckId:
        Check();
        return 0;
      case IDCANCEL:
        DestroyWindow(hwnd_);
        return 0;
      default:
        break;
    }
  }
  return Form::OnMessage(msg, wp, lp);
}

void CopyCheckForm::Check() {
  // A refusal comes back as ordinary text too, so there is no separate error path.
  result_.SetText(check_(typed_.Text()));
  // Shown from its top; the focus stays in the copy for corrections (Tab reaches the result).
  SendMessageA(result_.Handle(), EM_SETSEL, 0, 0);
  // Setting the selection does not scroll by itself; this brings the caret at position 0 into
  // view.
  SendMessageA(result_.Handle(), EM_SCROLLCARET, 0, 0);
}

}  // namespace mainform
