#include "controls/TaskIcon.h"

#include <cstring>

#include "controls/geometry/Geometry.h"

namespace taluma::controls {
namespace {
constexpr char kClass[] = "TTLMTaskIcon";
}

TTLMTaskIcon::~TTLMTaskIcon() {
  SetActive(false);
  Destroy();
}

bool TTLMTaskIcon::Create(HWND parent) {
  if (!win::RegisterWindowClass({kClass, 0})) return false;
  // A hidden child: it only receives the shell's notifications. Its control id is the icon's id, so
  // that whoever sees the window knows which notifications are its.
  return CreateOwn(kClass, parent, WS_CHILD, 0, {0, 0, 0, 0}, {}, static_cast<int>(IconId()));
}

UINT TTLMTaskIcon::IconId() const { return static_cast<UINT>(reinterpret_cast<UINT_PTR>(this) & 0x7FFF); }

NOTIFYICONDATAA TTLMTaskIcon::Record() const {
  NOTIFYICONDATAA d{};
  // The size of the original record, which every shell accepts.
  d.cbSize = NOTIFYICONDATAA_V1_SIZE;
  d.hWnd = Handle();
  d.uID = IconId();
  d.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  d.uCallbackMessage = kCallbackMessage;
  d.hIcon = icon_;
  const std::string tip = TrayTip(tip_);
  std::memcpy(d.szTip, tip.c_str(), tip.size() + 1);
  return d;
}

void TTLMTaskIcon::SetActive(bool on) {
  if (!Handle() || on == active_) return;
  last_ = Record();
  if (Shell_NotifyIconA(on ? NIM_ADD : NIM_DELETE, &last_)) active_ = on;
}

void TTLMTaskIcon::SetIcon(HICON icon) {
  icon_ = icon;
  if (active_) {
    last_ = Record();
    Shell_NotifyIconA(NIM_MODIFY, &last_);
  }
}

void TTLMTaskIcon::SetToolTip(const std::string& tip) {
  tip_ = tip;
  if (active_) {
    last_ = Record();
    Shell_NotifyIconA(NIM_MODIFY, &last_);
  }
}

LRESULT TTLMTaskIcon::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == kCallbackMessage) {
    if (wp != IconId() || !OnTrayClick) return 0;
    const UINT what = static_cast<UINT>(lp);
    if (what != WM_LBUTTONUP && what != WM_RBUTTONUP) return 0;
    POINT pt{};
    GetCursorPos(&pt);
    OnTrayClick(what == WM_LBUTTONUP ? 0 : 1, pt.x, pt.y);
    return 0;
  }
  return TTLMControl::HandleMessage(msg, wp, lp);
}

}  // namespace taluma::controls
