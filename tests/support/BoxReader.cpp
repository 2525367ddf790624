/*
 * Finds a message box by polling the top-level windows, then reads it from outside through window
 * messages and screen pixels. WaitForBox drives the search with FindTopLevel, then lets ReadChild
 * gather the button captions, the text and the icon control, whose picture ClassifyIcon judges by
 * colour. The resulting Box keeps the window handle, which Press uses later, so the box must still
 * be open by then. The enumeration callbacks share no globals: their state travels through the
 * LPARAM as a pointer to a local struct.
 */
#include "BoxReader.h"

#include <algorithm>
#include <array>

#include "CommonDialogReader.h"

namespace boxreader {
namespace {

// The buffer limits the result to 4095 characters plus the terminator. SendMessageA waits for the
// window's own thread to answer.
std::string TextOf(HWND hwnd) {
  std::array<char, 4096> buf{};
  // WM_GETTEXT is marshalled across processes, unlike reading the window's memory.
  const LRESULT n = SendMessageA(hwnd, WM_GETTEXT, buf.size(), reinterpret_cast<LPARAM>(buf.data()));
  return std::string(buf.data(), static_cast<std::size_t>(n > 0 ? n : 0));
}

// A failed call gives an empty string, which equals none of the class names compared here.
std::string ClassOf(HWND hwnd) {
  std::array<char, 256> buf{};
  const int n = GetClassNameA(hwnd, buf.data(), static_cast<int>(buf.size()));
  return std::string(buf.data(), static_cast<std::size_t>(n > 0 ? n : 0));
}

struct Search {
  const Query* query;
  HWND found = nullptr;
};

// Returning TRUE moves on to the next window; FALSE ends the enumeration once a match is stored.
BOOL CALLBACK FindTopLevel(HWND hwnd, LPARAM lp) {
  auto* s = reinterpret_cast<Search*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (s->query->processId && pid != s->query->processId) return TRUE;
  // "#32770" is the window class the system gives to dialogs, message boxes included.
  if (!IsWindowVisible(hwnd) || ClassOf(hwnd) != "#32770") return TRUE;
  if (!commondlg::KindOf(hwnd).empty()) return TRUE;  // a common dialog is no message box
  if (!s->query->title.empty() && TextOf(hwnd) != s->query->title) return TRUE;
  s->found = hwnd;
  return FALSE;
}

// The icon as the screen shows it: the message-box icons differ by their main colour.
std::string ClassifyIcon(HWND iconControl) {
  RECT r;
  if (!GetWindowRect(iconControl, &r)) return "none";
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return "none";
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old = SelectObject(mem, bmp);
  // Copies from the screen, not from the control, so whatever covers the icon at this moment is
  // counted instead.
  BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  int red = 0, yellow = 0, blue = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const COLORREF c = GetPixel(mem, x, y);
      const int R = GetRValue(c), G = GetGValue(c), B = GetBValue(c);
      // Each pixel counts for at most one colour: (200,30,30) is red, (255,200,0) yellow and
      // (0,120,215) blue, while white and grey fall through all three.
      if (R > 170 && G < 110 && B < 110) ++red;
      else if (R > 180 && G > 110 && B < 90) ++yellow;
      else if (B > 140 && R < 130 && B > G) ++blue;
    }
  // A bitmap must not be deleted while it is selected into a device context, so the old one goes
  // back first.
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  const int most = std::max({red, yellow, blue});
  // Fewer than ten pixels of the leading colour are too few to decide. On a tie red wins over
  // yellow, and yellow over blue.
  if (most < 10) return "unknown";
  if (most == red) return "error";
  if (most == yellow) return "warning";
  return "information";
}

struct Children {
  Box* box;
  HWND iconControl = nullptr;
};

BOOL CALLBACK ReadChild(HWND hwnd, LPARAM lp) {
  auto* c = reinterpret_cast<Children*>(lp);
  const std::string cls = ClassOf(hwnd);
  const LONG style = GetWindowLongA(hwnd, GWL_STYLE);
  if (cls == "Button") {
    c->box->buttons.push_back(TextOf(hwnd));
  } else if (cls == "Static") {
    if ((style & SS_TYPEMASK) == SS_ICON) {
      // A hidden icon control is passed over, which leaves the icon as "none".
      if (IsWindowVisible(hwnd)) c->iconControl = hwnd;
    } else if (c->box->text.empty()) {
      // The first non-icon static with any text supplies the message; later ones are ignored.
      c->box->text = TextOf(hwnd);
    }
  }
  return TRUE;
}

}  // namespace

std::optional<Box> WaitForBox(const Query& query) {
  const DWORD start = GetTickCount();
  Search search{&query};
  while (!search.found) {
    EnumWindows(FindTopLevel, reinterpret_cast<LPARAM>(&search));
    if (search.found) break;
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives 32
    // ms. The test follows a search, so even a zero timeout looks at least once.
    if (GetTickCount() - start > query.timeoutMs) return std::nullopt;
    Sleep(50);
  }
  Box box;
  box.hwnd = search.found;
  // Let it paint before looking at the icon.
  Sleep(300);
  box.title = TextOf(box.hwnd);
  Children children{&box};
  EnumChildWindows(box.hwnd, ReadChild, reinterpret_cast<LPARAM>(&children));
  box.icon = children.iconControl ? ClassifyIcon(children.iconControl) : "none";
  return box;
}

bool Press(const Box& box, const std::string& buttonText) {
  HWND target = nullptr;
  for (HWND child = GetWindow(box.hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (ClassOf(child) != "Button") continue;
    // The caption must match exactly as the control returns it, including any "&" that marks its
    // access key.
    if (buttonText.empty() || TextOf(child) == buttonText) {
      target = child;
      break;
    }
  }
  if (!target) return false;
  // The box's own thread does the click; we only wait for it to be queued.
  return PostMessageA(box.hwnd, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(target), BN_CLICKED),
                      reinterpret_cast<LPARAM>(target)) != 0;
}

std::string Describe(const Box& box) {
  std::string text;
  // Line breaks become visible escapes so that the text stays on one output line: a CR LF pair
  // shows as \r\n.
  for (char c : box.text) text += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
  std::string out = "title=" + box.title + "\ntext=" + text + "\nicon=" + box.icon + "\nbuttons=";
  for (std::size_t i = 0; i < box.buttons.size(); ++i) out += (i ? "|" : "") + box.buttons[i];
  return out + "\n";
}

}  // namespace boxreader
