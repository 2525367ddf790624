// How script dialogs look inside the real program, themed as the program's manifest makes them:
// colours, pictures and transparency read from the screen's pixels, and what lands inside containers.
// The shots stay in the build folder (SHOT_DIR) for a person to look at.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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

}  // namespace
