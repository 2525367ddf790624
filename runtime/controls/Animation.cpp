/*
 * Two self-painted child windows driven by timers: a clock panel showing the local time, and a
 * player for the frames of an animated icon. Setters store state and invalidate, and HandleMessage
 * does the drawing when WM_PAINT or WM_PRINTCLIENT arrives. Icon bytes are parsed into frames,
 * each frame becomes an HICON, and the player decides on each timer tick whether a repaint is due.
 * The timers are tied to the window handle, so they start after creation and stop on WM_DESTROY.
 */
#include "controls/Animation.h"

#include <cstdio>

#include "controls/Bars.h"
#include "winbase/Paint.h"

namespace taluma::controls {

// ---- Clock

TTimeBox::~TTimeBox() { Destroy(); }

bool TTimeBox::Create(HWND parent, const win::Place& p, int id) {
  if (!win::RegisterWindowClass({"TTimeBox"})) return false;
  win::Place place = p;
  // A height of zero or less means the default, the height of a scroll bar arrow.
  if (place.height <= 0) place.height = ArrowHeight();
  if (!CreateOwn("TTimeBox", parent, WS_CHILD | WS_VISIBLE, 0, place, {}, id)) return false;
  // Sets the time at once; otherwise the panel would stay blank until the first tick a second
  // later.
  Update();
  timer_.Start(Handle(), 1, 1000);
  return true;
}

void TTimeBox::SetSeconds(bool on) {
  seconds_ = on;
  Update();
}

void TTimeBox::SetBevel(Bevel b) {
  bevel_ = b;
  Invalidate();
}

void TTimeBox::SetColors(COLORREF background, COLORREF text) {
  background_ = background;
  text_ = text;
  Invalidate();
}

void TTimeBox::Update() {
  // Starts empty, so if GetTimeFormatA fails ClockText gets an empty string and not stray bytes.
  char text[64] = "";
  GetTimeFormatA(LOCALE_USER_DEFAULT, 0, nullptr, nullptr, text, sizeof text);
  SetText(ClockText(text, seconds_));
  Invalidate();
}

LRESULT TTimeBox::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_TIMER:
      Update();
      return 0;
    case WM_ERASEBKGND:
      // Claims the erase as done: the paint below fills the whole client area, and erasing first
      // would flicker.
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      win::PaintMessage(Handle(), msg, wp, [this](HDC dc, const RECT& r) {
        // CLR_INVALID stands for "no colour chosen". The system colour is looked up at each paint,
        // not stored.
        win::FillSolid(dc, r, background_ != CLR_INVALID ? background_ : GetSysColor(COLOR_BTNFACE));
        if (bevel_ != Bevel::None) {
          const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), dark = GetSysColor(COLOR_BTNSHADOW);
          win::Frame3D(dc, r, bevel_ == Bevel::Raised ? light : dark, bevel_ == Bevel::Raised ? dark : light);
        }
        const std::string text = Text();
        RECT t = r;
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, text_ != CLR_INVALID ? text_ : GetSysColor(COLOR_BTNTEXT));
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &t, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
      });
      return 0;
    case WM_LBUTTONUP:
      FireClick();
      return 0;
    case WM_DESTROY:
      timer_.Stop();
      break;
    default:
      break;
  }
  return TTLMControl::HandleMessage(msg, wp, lp);
}

// ---- Animated icon

TAniIcon::~TAniIcon() { Destroy(); }

bool TAniIcon::Create(HWND parent, const win::Place& p, int id) {
  if (!win::RegisterWindowClass({"TAniIcon"})) return false;
  // Not WS_EX_TRANSPARENT: the system would hand its clicks to the window beneath. It paints what lies
  // beneath itself when Transparent.
  return CreateOwn("TAniIcon", parent, WS_CHILD | WS_VISIBLE, 0, p, {}, id);
}

// Leaves the timer alone, so a running animation carries on with the next frames loaded. With no
// frames, Paint draws just the background.
void TAniIcon::Clear() {
  icons_.clear();
  file_ = AniFile{};
  player_.Reset(0, nullptr);
  Invalidate();
}

// Keeps the frames before the first one Windows rejects: if the third of five fails, FrameCount()
// is 2 and the result is still true. The player gets the address of the rates inside file_, so
// file_ must stay in place while they are in use.
bool TAniIcon::LoadFromBytes(const std::vector<std::uint8_t>& bytes) {
  Clear();
  file_ = AniFile::Parse(bytes);
  for (auto& frame : file_.frames) {
    // Icon resources of format version 3.0, always shown 32 x 32.
    HICON icon = CreateIconFromResourceEx(frame.data(), static_cast<DWORD>(frame.size()), TRUE, 0x00030000, 32, 32,
                                          LR_DEFAULTCOLOR);
    if (!icon) break;
    icons_.emplace_back(icon);
  }
  player_.Reset(FrameCount(), &file_.rates);
  Invalidate();
  return !icons_.empty();
}

// Reads in blocks of up to 8192 bytes, so 20000 bytes may arrive as 8192, 8192 and 3616. A file
// that can't be opened or read also drops the previous animation.
bool TAniIcon::LoadFromFile(const std::string& path) {
  // A C stream: the C++ stream classes would pull the locale machinery into the runtime.
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return Clear(), false;
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[8192];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  // fread returns 0 both at the end and on an error; ferror tells them apart and must be asked
  // before fclose.
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return Clear(), false;
  return LoadFromBytes(bytes);
}

// Without a window, a request to start takes the else branch and is not remembered. The 20 ms
// period is only the polling rate; player_.Tick() decides when the picture changes.
void TAniIcon::SetAnimated(bool on) {
  if (on && Handle()) timer_.Start(Handle(), 1, 20);
  else timer_.Stop();
}

void TAniIcon::SetFrame(int frame) {
  player_.Select(frame);
  Invalidate();
}

void TAniIcon::SetColors(COLORREF background, COLORREF) {
  background_ = background;
  Invalidate();
}

void TAniIcon::Paint(HDC dc, const RECT& client) {
  if (transparent_) {
    PaintParentBackground(Handle(), dc, client);
  } else if (background_ != CLR_INVALID) {
    win::FillSolid(dc, client, background_);
  } else {
    // The colour of what it sits on (a dialog's COLOR), else the face colour.
    HBRUSH inherited = win::InheritedBackground(Handle());
    FillRect(dc, &client, inherited ? inherited : GetSysColorBrush(COLOR_BTNFACE));
  }
  const int f = player_.Frame();
  // Also covers the empty list, where no index is below 0.
  if (f < FrameCount()) {
    const int n = frameSize_;
    // A client 100 wide with a 32-pixel frame gives x = 34. A frame larger than the client gets a
    // negative offset and is cut on both sides.
    const int x = center_ ? (client.right - n) / 2 : 0, y = center_ ? (client.bottom - n) / 2 : 0;
    DrawIconEx(dc, x, y, icons_[static_cast<size_t>(f)].Get(), n, n, 0, nullptr, DI_NORMAL);
  }
  if (buttonStyle_ && pressed_) win::Frame3D(dc, client, RGB(128, 128, 128), RGB(255, 255, 255));
  else if (buttonStyle_ && hover_) win::Frame3D(dc, client, RGB(255, 255, 255), RGB(128, 128, 128));
}

LRESULT TAniIcon::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_TIMER:
      if (player_.Tick()) Invalidate();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      win::PaintMessage(Handle(), msg, wp, [this](HDC dc, const RECT& r) { Paint(dc, r); });
      return 0;
    case WM_MOUSEMOVE:
      if (!hover_) {
        hover_ = true;
        // A leave request is used up once WM_MOUSELEAVE arrives, so it is made anew on each entry,
        // when hover_ turns on.
        TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, Handle(), 0};
        TrackMouseEvent(&t);
        if (animateOnEnter_ && Enabled() && FrameCount()) SetAnimated(true);
        Invalidate();
        if (OnMouseEnter) OnMouseEnter();
      }
      break;
    case WM_MOUSELEAVE:
      // Leaving cancels a press: the mouse is not captured, so the release may go to another
      // window.
      hover_ = pressed_ = false;
      if (animateOnEnter_ && Enabled() && FrameCount()) SetAnimated(false);
      Invalidate();
      if (OnMouseLeave) OnMouseLeave();
      return 0;
    case WM_LBUTTONDOWN:
      pressed_ = true;
      Invalidate();
      return 0;
    case WM_LBUTTONUP:
      if (pressed_) {
        pressed_ = false;
        Invalidate();
        FireClick();
      }
      return 0;
    case WM_DESTROY:
      timer_.Stop();
      break;
    default:
      break;
  }
  return TTLMControl::HandleMessage(msg, wp, lp);
}

}  // namespace taluma::controls
