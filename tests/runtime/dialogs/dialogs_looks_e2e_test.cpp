// How script dialogs look inside the real program, themed as the program's manifest makes them:
// colours, pictures and transparency read from the screen's pixels, and what lands inside containers.
// The shots stay in the build folder (SHOT_DIR) for a person to look at.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../controls/AniSample.h"
#include "DialogDriver.h"
#include "E2ESupport.h"

namespace {

using dlgdriver::Control;
using namespace dlgtest;

std::string Hex(COLORREF c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
  return buf;
}

// Every kind that takes a named style's colours shows them, inside a group box as on the dialog,
// and the dialog shows its own COLOR around them.
TEST(DialogLooksE2E, StyleColoursReachEveryKindAtAnyDepth) {
  Script s("colours", WithLoop(R"(DIALOG CREATE,Colours,60,100,560,440,COLOR 240|230|200
DIALOG ADD,STYLE,Warm,,,,200|40|30,255|255|255
DIALOG ADD,STYLE,Cool,,,,30|60|190,255|255|0
DIALOG ADD,GROUP,G1,10,10,260,200,Group,,Warm
DIALOG ADD,EDIT,E1,30,20,200,,edit,,Cool
DIALOG ADD,CHECK,C1,60,20,200,,check,,,Cool
DIALOG ADD,LIST,L1,90,20,110,100,,Cool
DIALOG ADD,SPIN,S1,90,140,100,,1|9,3,,Cool
DIALOG ADD,TIME,T1,130,140,100,,,Cool
DIALOG ADD,COMBO,Co1,10,290,160,,typed,,Cool
DIALOG ADD,RADIO,R1,40,290,160,,Radio,A|B,A,,Cool
DIALOG ADD,TABLE,Tb1,120,290,160,80,Name|Size,,Cool
DIALOG ADD,PROGRESS,P1,220,10,200,20,50,,SMOOTH,Cool
DIALOG ADD,CALENDAR,Ca1,220,290,,,,,Cool
DIALOG ADD,BUTTON,Done,380,10
DIALOG SHOW
)"));
  ASSERT_TRUE(s.Started());
  HWND dlg = dlgdriver::WaitForDialog(s.Pid(), "Colours");
  ASSERT_NE(dlg, nullptr);
  Sleep(700);
  const Shot shot(dlg);
  EXPECT_TRUE(shot.Save(dlgdriver::WinPath(std::string(SHOT_DIR) + "/style_colours.bmp")));
  const std::vector<Control> all = dlgdriver::Controls(dlg);
  SCOPED_TRACE(Describe(all));
  constexpr COLORREF kWarm = RGB(200, 40, 30), kCool = RGB(30, 60, 190), kYellow = RGB(255, 255, 0);
  // Each element by its window class and place; a point of its client area counted from the right
  // and bottom edges where the background shows, and the colour expected there. The inner edits
  // of the spin and of the combo are found inside them.
  struct Probe {
    const char* cls;
    int top, left;
    int fromRight, fromBottom;
    COLORREF colour;
  };
  const Probe probes[] = {
      {"TTLMGroup", 10, 10, 8, 8, kWarm},          {"Edit", 30, 20, 6, 8, kCool},
      {"Button", 60, 20, 6, 6, kCool},             {"ListBox", 90, 20, 6, 6, kCool},
      {"Edit", 90, 140, 6, 6, kCool},              {"TTimeBox", 130, 140, 4, 4, kCool},
      {"Edit", 10, 290, 6, 6, kCool},              {"TTLMGroup", 40, 290, 10, 8, kCool},
      {"SysListView32", 120, 290, 6, 6, kCool},    {"msctls_progress32", 220, 10, 6, 6, kCool},
      {"msctls_progress32", 220, 10, 194, 6, kYellow},  // the bar at 50 %
      {"SysMonthCal32", 220, 290, 6, 6, kCool},
  };
  for (const Probe& p : probes) {
    const Control* c = nullptr;
    for (const Control& x : all)
      if (x.cls == p.cls && x.top >= p.top && x.top <= p.top + 3 && x.left >= p.left && x.left <= p.left + 3) c = &x;
    ASSERT_NE(c, nullptr) << p.cls << " at " << p.top << "," << p.left;
    RECT r;
    GetClientRect(c->hwnd, &r);
    EXPECT_EQ(Hex(shot.At(c->hwnd, r.right - p.fromRight, r.bottom - p.fromBottom)), Hex(p.colour))
        << p.cls << " at " << p.top << "," << p.left;
  }
  EXPECT_EQ(Hex(shot.At(dlg, 400, 400)), "F0E6C8") << "the dialog's COLOR";
  const Control* done = dlgdriver::FindControl(all, "Done", "Button");
  ASSERT_NE(done, nullptr);
  PostMessageA(done->hwnd, BM_CLICK, 0, 0);
  EXPECT_EQ(s.Exit(), 0);
}

// A banner: a transparent heading over a gradient and over a picture shows them around its letters;
// an animation marked TRANSPARENT shows the gradient around its frame and still takes the clicks
// there, while one with a style's background shows that colour.
TEST(DialogLooksE2E, TransparentTextAndAnimationShowWhatLiesBeneath) {
  const std::string dir = ScriptDir("banner");
  WriteLogo(dir + "logo.bmp");
  const auto ani = taluma::controls::test::AniSample(2);
  std::ofstream(dir + "busy.ani", std::ios::binary)
      .write(reinterpret_cast<const char*>(ani.data()), static_cast<std::streamsize>(ani.size()));
  Script s("banner", WithLoop(R"(DIALOG CREATE,Banner,100,100,400,200
DIALOG ADD,STYLE,Head,,12,B,,255|255|255
DIALOG ADD,STYLE,Plate,,,,0|128|0
DIALOG ADD,GRADIENT,Band,0,0,400,70,200|0|0,0|0|200,,LEFTTORIGHT
DIALOG ADD,BITMAP,Logo,100,10,48,48,logo.bmp
DIALOG ADD,TEXT,Title,20,60,,,Dahdit Setup,,Head
DIALOG ADD,TEXT,OverLogo,120,20,,,Logo,,Head
DIALOG ADD,ANIICON,Spin,10,300,48,48,busy.ani,,TRANSPARENT,CLICK
DIALOG ADD,ANIICON,Solid,100,300,48,48,busy.ani,,Plate
DIALOG ADD,BUTTON,Done,160,10
DIALOG SHOW
)"));
  ASSERT_TRUE(s.Started());
  HWND dlg = dlgdriver::WaitForDialog(s.Pid(), "Banner");
  ASSERT_NE(dlg, nullptr);
  Sleep(700);
  const Shot shot(dlg);
  EXPECT_TRUE(shot.Save(dlgdriver::WinPath(std::string(SHOT_DIR) + "/transparent_banner.bmp")));
  const std::vector<Control> all = dlgdriver::Controls(dlg);
  SCOPED_TRACE(Describe(all));
  const Control* band = dlgdriver::FindControl(all, "", "TGradientPanel");
  const Control* title = dlgdriver::FindControl(all, "Dahdit Setup", "Static");
  const Control* over = dlgdriver::FindControl(all, "Logo", "Static");
  ASSERT_TRUE(band && title && over);
  // The gradient runs left to right: a column has one colour, which the heading's top row shows
  // (above its letters) wherever the heading lies.
  for (int x = 0; x < title->width; x += 7)
    EXPECT_EQ(Hex(shot.At(title->hwnd, x, 0)), Hex(shot.At(band->hwnd, title->left + x, 66))) << "column " << x;
  int white = 0;
  for (int y = 0; y < title->height; ++y)
    for (int x = 0; x < title->width; ++x) white += shot.At(title->hwnd, x, y) == RGB(255, 255, 255);
  EXPECT_GT(white, 20) << "the heading's letters in its style's colour";
  EXPECT_EQ(Hex(shot.At(over->hwnd, 1, 0)), "1040A0") << "the picture's blue under a heading over it";
  std::vector<const Control*> anis;
  for (const Control& c : all)
    if (c.cls == "TAniIcon") anis.push_back(&c);
  ASSERT_EQ(anis.size(), 2u);
  const Control* spin = anis[0]->top == 10 ? anis[0] : anis[1];
  const Control* solid = spin == anis[0] ? anis[1] : anis[0];
  EXPECT_EQ(Hex(shot.At(spin->hwnd, 2, 2)), Hex(shot.At(band->hwnd, spin->left + 2, 66))) << "around the frame";
  EXPECT_EQ(Hex(shot.At(solid->hwnd, 2, 2)), "008000") << "a style's background";
  // The user's real mouse on the transparent animation's corner, over the gradient.
  dlgdriver::MouseClick(spin->hwnd, 3, 3);
  const Control* done = dlgdriver::FindControl(all, "Done", "Button");
  ASSERT_NE(done, nullptr);
  PostMessageA(done->hwnd, BM_CLICK, 0, 0);
  EXPECT_EQ(s.Exit(), 0);
  EXPECT_EQ(s.Events(), (std::vector<std::string>{"SPINCLICK", "DONEBUTTON", ""}));
}

}  // namespace
