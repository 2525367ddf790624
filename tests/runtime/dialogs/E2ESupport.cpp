/*
 * Prepares the input of a dialog test and captures its outcome. A script's text, optionally
 * completed by WithLoop, is written to a folder, packed into an executable and started there; the
 * script saves its event log in that folder when it finishes, so Exit has to come before Events.
 * Bitmaps, icons and a resource file are assembled byte by byte as input for scripts and the
 * packer. Shots copy the screen once, at construction, and later colour queries and saved bitmaps
 * use that copy.
 */
#include "E2ESupport.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace dlgtest {

using dlgdriver::Control;

// An existing folder is kept with its contents, because the failure of CreateDirectoryA is
// ignored. A test can therefore place files here before its Script is constructed.
std::string ScriptDir(const std::string& name) {
  char tmp[MAX_PATH];
  GetTempPathA(MAX_PATH, tmp);
  const std::string dir = std::string(tmp) + "dialogs_e2e_" + name + "\\";
  CreateDirectoryA(dir.c_str(), nullptr);
  return dir;
}

Script::Script(const std::string& name, const std::string& source, const ScriptOptions& options)
    : dir_(ScriptDir(name)) {
  const std::string& exeName = options.exe;
  // The folder outlives a run, so a log left by an earlier one would otherwise pass for this run's
  // events.
  DeleteFileA((dir_ + "events.txt").c_str());
  // The temporary stream closes at the end of this statement, so the source is on disk before the
  // packer reads it. Binary mode keeps the CR LF that WithLoop made from becoming CR CR LF.
  std::ofstream(dir_ + exeName + ".tlm", std::ios::binary) << source;
  const std::string exe = dir_ + exeName + ".exe";
  packed_ = dlgdriver::RunAndWait("\"" + dlgdriver::WinPath(TALPACK_EXE) + "\" \"" + dir_ + exeName + ".tlm\" -o \"" +
                                      exe + "\" --runtime \"" + dlgdriver::WinPath(OSTREL_EXE) + "\" --no-check " + options.pack,
                                  dir_) == 0;
  STARTUPINFOA si{};
  si.cb = sizeof si;
  std::string cmd = "\"" + exe + "\"" + (options.args.empty() ? "" : " " + options.args);
  // When packing failed nothing is started and pi_ stays zeroed, which is why tests check
  // Started() before they use the process.
  started_ = packed_ && CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, dir_.c_str(), &si, &pi_);
}

Script::~Script() {
  if (started_) {
    // A script that still runs gets 100 ms and is then ended, so a test that stopped early leaves
    // no process behind.
    dlgdriver::WaitForExit(pi_.hProcess, 100);
    CloseHandle(pi_.hThread);
    CloseHandle(pi_.hProcess);
  }
}

long Script::Exit() { return dlgdriver::WaitForExit(pi_.hProcess); }
std::vector<std::string> Script::Events() const { return dlgdriver::Lines(dir_ + "events.txt"); }

namespace {
// The loop every case ends in; VALUES is replaced by the case's own values.
const char* kEventLoop = R"(
LIST CREATE,1
:loop
WAIT EVENT
%E = @event()
LIST ADD,1,%E
IF @equal(%E,DONEBUTTON)
  LIST ADD,1,VALUES
  LIST SAVEFILE,1,events.txt
  EXIT
END
GOTO loop
)";
}  // namespace

std::string WithLoop(const std::string& body, const std::string& values) {
  // The loop text begins with a line break, so `body` need not end in one. The first VALUES found
  // is the one replaced, so `body` must not contain that word. With empty `values` the script logs
  // an empty last line.
  std::string s = body + kEventLoop;
  s.replace(s.find("VALUES"), 6, values);
  std::string crlf;
  for (char c : s) {
    // Expects bare LF in the input; a CR LF already there would come out as CR CR LF.
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return crlf;
}

std::string Describe(const std::vector<Control>& all) {
  std::ostringstream out;
  for (const Control& c : all)
    out << c.cls << " \"" << c.text << "\" " << c.top << "," << c.left << " " << c.width << "x" << c.height
        << (c.visible ? "" : " hidden") << (c.enabled ? "" : " disabled") << "\n";
  return out.str();
}

void ExpectPlace(const Control* c, int top, int left, int width, int height) {
  // A failed ASSERT returns from this helper only; the calling test runs on, so it needs its own
  // null check before using the pointer.
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->top, top) << c->text;
  EXPECT_EQ(c->left, left) << c->text;
  EXPECT_EQ(c->width, width) << c->text;
  EXPECT_EQ(c->height, height) << c->text;
}

const Control* FindAt(const std::vector<Control>& all, const std::string& cls, int top, int left) {
  // The result points into `all` and is valid only as long as that vector is not reassigned or
  // changed.
  for (const Control& c : all)
    if (c.cls == cls && c.top == top && c.left == left) return &c;
  return nullptr;
}

Shot::Shot(HWND h) {
  GetWindowRect(h, &window_);
  width_ = window_.right - window_.left;
  height_ = window_.bottom - window_.top;
  // A window without area leaves pixels_ empty; At then answers CLR_INVALID for any point.
  if (width_ <= 0 || height_ <= 0) return;
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  BITMAPINFO bi{};
  // The negative height puts the top row first, and 32-bit pixels need no row padding, so pixel
  // (x, y) is at y * width + x.
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), width_, -height_, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(mem, dib);
  // The source is the screen, not the window, so whatever covers the window is in the shot too.
  BitBlt(mem, 0, 0, width_, height_, screen, window_.left, window_.top, SRCCOPY);
  SelectObject(mem, old);
  const auto* p = static_cast<const DWORD*>(bits);
  pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
  // DIB pixels are 0x00RRGGBB, colours 0x00BBGGRR.
  for (size_t i = 0; i < pixels_.size(); ++i) pixels_[i] = RGB((p[i] >> 16) & 0xFF, (p[i] >> 8) & 0xFF, p[i] & 0xFF);
  // Frees the memory `bits` points to, so the pixels have to be copied out before this.
  DeleteObject(dib);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
}

COLORREF Shot::At(HWND control, int x, int y) const {
  POINT p{x, y};
  // The control's position is read now but window_ dates from the shot, so the window must not
  // have moved since. With the window at (100, 100) and the control's client area at (110, 130),
  // point (5, 5) is pixel (15, 35).
  ClientToScreen(control, &p);
  const int px = p.x - window_.left, py = p.y - window_.top;
  if (px < 0 || py < 0 || px >= width_ || py >= height_) return CLR_INVALID;
  return pixels_[static_cast<size_t>(py) * static_cast<size_t>(width_) + static_cast<size_t>(px)];
}

bool Shot::Save(const std::string& path) const {
  // Bitmap rows are padded to a multiple of 4 bytes: 50 pixels take 150 bytes, stored as 152.
  const DWORD stride = (static_cast<DWORD>(width_) * 3 + 3) & ~3u, size = stride * static_cast<DWORD>(height_);
  BITMAPINFOHEADER ih{sizeof ih, width_, height_, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  const DWORD head = static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof ih);
  BITMAPFILEHEADER fh{0x4D42, head + size, 0, 0, head};
  std::string rows(size, '\0');
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      // The positive height in the header means bottom row first, so file row 0 is the picture's
      // last row.
      const COLORREF c = pixels_[static_cast<size_t>(height_ - 1 - y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
      char* at = &rows[static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3];
      at[0] = static_cast<char>(GetBValue(c)), at[1] = static_cast<char>(GetGValue(c)), at[2] = static_cast<char>(GetRValue(c));
    }
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&fh), sizeof fh);
  out.write(reinterpret_cast<const char*>(&ih), sizeof ih);
  out << rows;
  return static_cast<bool>(out);
}

bool SaveWindowShot(HWND h, const std::string& name) {
  return Shot(h).Save(dlgdriver::WinPath(std::string(SHOT_DIR) + "/" + name + ".bmp"));
}

namespace {

using Bytes = std::string;

// Low byte first, whatever the value: 0x1234 becomes 34 12.
void Put16(Bytes& b, unsigned v) { b += static_cast<char>(v & 0xFF), b += static_cast<char>((v >> 8) & 0xFF); }
void Put32(Bytes& b, std::size_t v) { Put16(b, v & 0xFFFF), Put16(b, (v >> 16) & 0xFFFF); }

// The logo as a .BMP file's bytes.
Bytes LogoBytes() {
  const int n = 48;
  // 48 * 3 = 144 is already a multiple of 4, so the pixel loop adds no padding; another `n` might
  // need it.
  const DWORD stride = n * 3, size = stride * n;
  BITMAPINFOHEADER ih{sizeof ih, n, n, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  const DWORD head = static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof ih);
  BITMAPFILEHEADER fh{0x4D42, head + size, 0, 0, head};
  std::string pixels;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const bool dot = (x - 24) * (x - 24) + (y - 24) * (y - 24) < 100;
      // Bytes are in blue, green, red order. The explicit length matters because the yellow starts
      // with a zero byte, which would otherwise end the string.
      pixels += dot ? std::string("\x00\xd0\xff", 3) : std::string("\xa0\x40\x10", 3);
    }
  Bytes out(reinterpret_cast<const char*>(&fh), sizeof fh);
  out.append(reinterpret_cast<const char*>(&ih), sizeof ih);
  return out + pixels;
}

// One icon image as icon files and resources hold it: a 24-bit colour bitmap of twice the height
// (colour, then mask), a disc of `colour` whose corners the mask leaves transparent.
Bytes IconImage(int size, COLORREF colour) {
  Bytes b;
  Put32(b, 40), Put32(b, static_cast<unsigned long>(size)), Put32(b, static_cast<unsigned long>(2 * size));
  Put16(b, 1), Put16(b, 24);
  // Completes the 40-byte header: 12 + 4 bytes above and 24 here.
  for (int i = 0; i < 6; ++i) Put32(b, 0);
  auto inside = [size](int x, int y) {
    const int c = size / 2, dx = x - c, dy = y - c;
    // Slightly smaller than the full circle: for size 32 the limit is 256 - 32 = 224, so (16, 2)
    // with 196 is inside and (16, 1) with 225 is not.
    return dx * dx + dy * dy < c * c - size;
  };
  const int stride = (size * 3 + 3) & ~3, maskStride = ((size + 31) / 32) * 4;
  for (int y = size - 1; y >= 0; --y) {
    Bytes row;
    for (int x = 0; x < size; ++x) {
      // Pixels outside the disc must be black: where the mask bit is set, the colour is combined
      // with the background by XOR, and any other colour would show.
      const COLORREF c = inside(x, y) ? colour : RGB(0, 0, 0);
      row += static_cast<char>(GetBValue(c)), row += static_cast<char>(GetGValue(c)), row += static_cast<char>(GetRValue(c));
    }
    row.resize(static_cast<size_t>(stride), '\0');
    b += row;
  }
  for (int y = size - 1; y >= 0; --y) {
    Bytes row(static_cast<size_t>(maskStride), '\0');
    // A set bit means transparent, and the leftmost pixel is the highest bit: x = 10 sets 0x20 in
    // byte 1.
    for (int x = 0; x < size; ++x)
      if (!inside(x, y)) row[static_cast<size_t>(x / 8)] = static_cast<char>(row[static_cast<size_t>(x / 8)] | (0x80 >> (x % 8)));
    b += row;
  }
  return b;
}

// A resource entry of a .res file: numbered type, and a numbered name or (non-empty `text`) a name.
void PutResource(Bytes& res, unsigned type, unsigned id, const std::string& text, const Bytes& data) {
  Bytes head;
  Put16(head, 0xFFFF), Put16(head, type);
  if (text.empty()) {
    Put16(head, 0xFFFF), Put16(head, id);
  } else {
    for (char c : text) Put16(head, static_cast<unsigned char>(c));
    Put16(head, 0);
  }
  while (head.size() % 4) head += '\0';
  Put32(head, 0), Put16(head, 0x30), Put16(head, 0), Put32(head, 0), Put32(head, 0);
  // The header size counts the two size fields themselves, hence + 8: a numbered entry has 8 + 16
  // + 8 = 32 bytes. The data size leaves out the padding added after the data.
  Put32(res, data.size()), Put32(res, head.size() + 8);
  res += head + data;
  while (res.size() % 4) res += '\0';
}

}  // namespace

void WriteLogo(const std::string& path) { std::ofstream(path, std::ios::binary) << LogoBytes(); }

void WriteIcon(const std::string& path, COLORREF colour) {
  const Bytes big = IconImage(32, colour), small = IconImage(16, colour);
  Bytes b;
  Put16(b, 0), Put16(b, 1), Put16(b, 2);
  // Offset of the first image, behind the 6-byte header and two 16-byte entries: 38. The 32-pixel
  // image has 40 + 3072 + 128 = 3240 bytes, so the second starts at 3278. The loop's order must
  // match the order in which the images are written below.
  std::size_t at = 6 + 2 * 16;
  for (const auto& [size, image] : {std::pair<int, const Bytes*>{32, &big}, {16, &small}}) {
    b += static_cast<char>(size), b += static_cast<char>(size), b += '\0', b += '\0';
    Put16(b, 1), Put16(b, 24), Put32(b, image->size()), Put32(b, at);
    at += image->size();
  }
  std::ofstream(path, std::ios::binary) << b + big + small;
}

void WriteImageResources(const std::string& path, COLORREF colour) {
  Bytes res;
  PutResource(res, 0, 0, {}, {});  // the empty entry every compiled resource file starts with
  const Bytes dib = LogoBytes().substr(sizeof(BITMAPFILEHEADER));  // a bitmap resource has no file header
  PutResource(res, 2, 0, "LOGO", dib);
  PutResource(res, 2, 0, "DEFAULT", dib);
  const Bytes icon = IconImage(32, colour);
  PutResource(res, 3, 901, {}, icon);
  Bytes group;
  Put16(group, 0), Put16(group, 1), Put16(group, 1);
  group += static_cast<char>(32), group += static_cast<char>(32), group += '\0', group += '\0';
  // Where an icon file's entry holds an offset, a group resource holds the image's resource
  // number, so 901 must match the icon entry above.
  Put16(group, 1), Put16(group, 24), Put32(group, icon.size()), Put16(group, 901);
  PutResource(res, 14, 0, "APP", group);
  std::ofstream(path, std::ios::binary) << res;
}

// A command line run to its end; what it printed.
std::string Capture(const std::string& cmd) {
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  HANDLE read = nullptr, write = nullptr;
  CreatePipe(&read, &write, &sa, 0);
  // The child inherits only the write end of the pipe.
  SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = si.hStdError = write;
  PROCESS_INFORMATION pi{};
  std::string line = cmd, out;
  if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi)) {
    // This process must give up its write end, or ReadFile would never see the pipe close and the
    // loop would hang after the child has ended.
    CloseHandle(write);
    write = nullptr;
    char buf[512];
    DWORD n = 0;
    while (ReadFile(read, buf, sizeof buf, &n, nullptr) && n) out.append(buf, n);
    // Waiting comes after the pipe is drained; a child blocked on a full pipe could not exit.
    dlgdriver::WaitForExit(pi.hProcess);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
  // Still open only when the process did not start; the result is then empty.
  if (write) CloseHandle(write);
  CloseHandle(read);
  return out;
}


}  // namespace dlgtest
