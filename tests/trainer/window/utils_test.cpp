// The window's Win32 helpers, in-process: the multimedia error texts, the window-place record and
// the message-handling wait.
#include <windows.h>

#include <gtest/gtest.h>

#include "win/Delay.h"
#include "win/Registry.h"
#include "win/WindowPos.h"
#include "sound/WaveOutput.h"

namespace {

// The texts must match to the byte. Code 12 lies between listed codes and 1000 far beyond them, so
// the fallback is tried both for a gap and past the end.
TEST(MultimediaErrorText, KnownCodesAndTheFallback) {
  const struct {
    unsigned code;
    const char* text;
  } cases[] = {
      {0, "no error"},
      {2, "device ID out of range"},
      {7, " memory allocation error"},  // with its leading blank
      {32, "unsupported wave format"},
      {64, "header not prepared"},
      {166, "request not completed"},
      {266, "file is unbuffered"},
      {12, "invalid parameter passed to error translation routine!"},
      {1000, "invalid parameter passed to error translation routine!"},
  };
  for (const auto& c : cases) EXPECT_EQ(morse::MultimediaErrorText(c.code), c.text) << c.code;
}

TEST(WindowPosRecord, LittleEndianFieldsAndSpareBytesRoundTrip) {
  win::WindowPosRecord r;
  r.state = 1;
  r.spare = {0xAA, 0xBB, 0xCC};
  r.top = -5;
  r.left = 300;
  r.width = 550;
  r.height = 0x01020304;
  const auto b = r.Pack();
  // The record packs to one state byte, three spare bytes, then top, left, width and height as
  // four-byte fields from offsets 4, 8, 12 and 16. So -5, which is 0xFFFFFFFB, puts 0xFB at 4 and
  // 0xFF at 7.
  EXPECT_EQ(b[0], 1);
  EXPECT_EQ(b[1], 0xAA);
  EXPECT_EQ(b[3], 0xCC);
  EXPECT_EQ(b[4], 0xFB);  // -5
  EXPECT_EQ(b[7], 0xFF);
  EXPECT_EQ(b[8], 0x2C);  // 300
  EXPECT_EQ(b[9], 0x01);
  EXPECT_EQ(b[16], 0x04);
  EXPECT_EQ(b[19], 0x01);
  const auto back = win::WindowPosRecord::Unpack(b);
  EXPECT_EQ(back.spare, r.spare);
  EXPECT_EQ(back.top, -5);
  EXPECT_EQ(back.height, 0x01020304);
}

TEST(Registry, MissingOrMistypedValuesGiveTheDefault) {
  const std::string key = "Software\\Quenby\\DahditUtilsTest";
  RegDeleteTreeA(HKEY_CURRENT_USER, key.c_str());
  EXPECT_EQ(win::ReadRegInteger(key, "N", 17), 17);
  win::WriteRegInteger(key, "N", -3);
  EXPECT_EQ(win::ReadRegInteger(key, "N", 17), -3);
  win::WriteRegBinary(key, "B", "\x01\x02\x03", 3);
  EXPECT_EQ(win::ReadRegInteger(key, "B", 17), 17);  // binary, not a number
  // Filled with 9 so that a zero in the tail proves the read wrote it.
  unsigned char buf[5] = {9, 9, 9, 9, 9};
  win::ReadRegBinary(key, "B", buf, sizeof buf);  // shorter value: the rest stays zero
  EXPECT_EQ(buf[2], 3);
  EXPECT_EQ(buf[3], 0);
  unsigned char two[2] = {};
  win::ReadRegBinary(key, "B", two, sizeof two);  // longer value: its first bytes
  EXPECT_EQ(two[1], 2);
  // The earlier read left 1 in buf[0], so a zero here shows that a missing value clears the
  // buffer.
  win::ReadRegBinary(key, "missing", buf, sizeof buf);
  EXPECT_EQ(buf[0], 0);
  RegDeleteTreeA(HKEY_CURRENT_USER, key.c_str());
}

TEST(Delay, HandlesMessagesWhileItWaitsAndLeavesQuitForTheMainLoop) {
  // Static because the window procedure below must be a lambda without captures to convert to a
  // WNDPROC.
  static int handled = 0;
  WNDCLASSA wc{};
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_APP) ++handled;
    return DefWindowProcA(h, m, w, l);
  };
  wc.lpszClassName = "DelayTestWindow";
  RegisterClassA(&wc);
  HWND w = CreateWindowA("DelayTestWindow", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_TRUE(w);
  PostMessageA(w, WM_APP, 0, 0);
  const DWORD start = GetTickCount();
  win::Delay(200);
  EXPECT_GE(GetTickCount() - start, 200u);
  EXPECT_EQ(handled, 1);

  PostQuitMessage(3);
  win::Delay(5000);  // returns at once on WM_QUIT
  // Counted from before the first wait, so about 200 ms are already spent. Sitting out the full
  // 5000 ms would break the limit.
  EXPECT_LT(GetTickCount() - start, 3000u);
  MSG msg;
  // Takes the quit message off the thread's queue, where it would otherwise end a later message
  // loop in this process. Its wParam carries the exit code given to PostQuitMessage.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 3u);
  DestroyWindow(w);
}

}  // namespace
