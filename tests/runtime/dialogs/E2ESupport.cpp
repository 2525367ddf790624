#include "E2ESupport.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace dlgtest {

using dlgdriver::Control;

std::string ScriptDir(const std::string& name) {
  char tmp[MAX_PATH];
  GetTempPathA(MAX_PATH, tmp);
  const std::string dir = std::string(tmp) + "dialogs_e2e_" + name + "\\";
  CreateDirectoryA(dir.c_str(), nullptr);
  return dir;
}

Script::Script(const std::string& name, const std::string& source, const std::string& exeName,
               const std::string& args)
    : dir_(ScriptDir(name)) {
  DeleteFileA((dir_ + "events.txt").c_str());
  std::ofstream(dir_ + exeName + ".tlm", std::ios::binary) << source;
  const std::string exe = dir_ + exeName + ".exe";
  packed_ = dlgdriver::RunAndWait("\"" + dlgdriver::WinPath(TALPACK_EXE) + "\" \"" + dir_ + exeName + ".tlm\" -o \"" +
                                      exe + "\" --runtime \"" + dlgdriver::WinPath(OSTREL_EXE) + "\"",
                                  dir_) == 0;
  STARTUPINFOA si{};
  si.cb = sizeof si;
  std::string cmd = "\"" + exe + "\"" + (args.empty() ? "" : " " + args);
  started_ = packed_ && CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, dir_.c_str(), &si, &pi_);
}

Script::~Script() {
  if (started_) {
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
  std::string s = body + kEventLoop;
  s.replace(s.find("VALUES"), 6, values);
  std::string crlf;
  for (char c : s) {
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
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->top, top) << c->text;
  EXPECT_EQ(c->left, left) << c->text;
  EXPECT_EQ(c->width, width) << c->text;
  EXPECT_EQ(c->height, height) << c->text;
}

const Control* FindAt(const std::vector<Control>& all, const std::string& cls, int top, int left) {
  for (const Control& c : all)
    if (c.cls == cls && c.top == top && c.left == left) return &c;
  return nullptr;
}

Shot::Shot(HWND h) {
  GetWindowRect(h, &window_);
  width_ = window_.right - window_.left;
  height_ = window_.bottom - window_.top;
  if (width_ <= 0 || height_ <= 0) return;
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), width_, -height_, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(mem, dib);
  BitBlt(mem, 0, 0, width_, height_, screen, window_.left, window_.top, SRCCOPY);
  SelectObject(mem, old);
  const auto* p = static_cast<const DWORD*>(bits);
  pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
  // DIB pixels are 0x00RRGGBB, colours 0x00BBGGRR.
  for (size_t i = 0; i < pixels_.size(); ++i) pixels_[i] = RGB((p[i] >> 16) & 0xFF, (p[i] >> 8) & 0xFF, p[i] & 0xFF);
  DeleteObject(dib);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
}

COLORREF Shot::At(HWND control, int x, int y) const {
  POINT p{x, y};
  ClientToScreen(control, &p);
  const int px = p.x - window_.left, py = p.y - window_.top;
  if (px < 0 || py < 0 || px >= width_ || py >= height_) return CLR_INVALID;
  return pixels_[static_cast<size_t>(py) * static_cast<size_t>(width_) + static_cast<size_t>(px)];
}

bool Shot::Save(const std::string& path) const {
  const DWORD stride = (static_cast<DWORD>(width_) * 3 + 3) & ~3u, size = stride * static_cast<DWORD>(height_);
  BITMAPINFOHEADER ih{sizeof ih, width_, height_, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  const DWORD head = static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof ih);
  BITMAPFILEHEADER fh{0x4D42, head + size, 0, 0, head};
  std::string rows(size, '\0');
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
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

void WriteLogo(const std::string& path) {
  const int n = 48;
  const DWORD stride = n * 3, size = stride * n;
  BITMAPINFOHEADER ih{sizeof ih, n, n, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  const DWORD head = static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof ih);
  BITMAPFILEHEADER fh{0x4D42, head + size, 0, 0, head};
  std::string pixels;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const bool dot = (x - 24) * (x - 24) + (y - 24) * (y - 24) < 100;
      pixels += dot ? std::string("\x00\xd0\xff", 3) : std::string("\xa0\x40\x10", 3);
    }
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&fh), sizeof fh);
  out.write(reinterpret_cast<const char*>(&ih), sizeof ih);
  out << pixels;
}

// A command line run to its end; what it printed.
std::string Capture(const std::string& cmd) {
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  HANDLE read = nullptr, write = nullptr;
  CreatePipe(&read, &write, &sa, 0);
  SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = si.hStdError = write;
  PROCESS_INFORMATION pi{};
  std::string line = cmd, out;
  if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi)) {
    CloseHandle(write);
    write = nullptr;
    char buf[512];
    DWORD n = 0;
    while (ReadFile(read, buf, sizeof buf, &n, nullptr) && n) out.append(buf, n);
    dlgdriver::WaitForExit(pi.hProcess);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
  if (write) CloseHandle(write);
  CloseHandle(read);
  return out;
}


}  // namespace dlgtest
