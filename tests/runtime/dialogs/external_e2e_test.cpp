// An extension's element type inside the real program: a packed script loads talgauge.dll with
// EXTERNAL and adds its GAUGE element to a dialog; this process finds the library's own window where
// the element was placed, sees it move, hide and turn disabled, and reads the messages the library
// logged and the statuses the script wrote down.
#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DialogDriver.h"

namespace {

using dlgdriver::Control;

using dlgdriver::Lines;
using dlgdriver::RunAndWait;
using dlgdriver::WinPath;

std::string WithCrLf(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// The script steps on two buttons: Step runs the subcommands and saves what it saw; Done removes the
// element and ends. A status that is an error lands in the trap, which notes it and goes on. LIST
// sets the OK flag before it reads its arguments: the flag is read into %K first. A fault inside
// the library is error 27, and the program goes on.
const char* kScript = R"(OPTION ERRORTRAP,TRAP
LIST CREATE,1
EXTERNAL talgauge.dll,gauge.log
DIALOG CREATE,Gauges,100,100,300,200
DIALOG ADD,GROUP,G1,40,20,200,100,Box
DIALOG ADD,GAUGE,Meter,60,40,90,22,Hello
DIALOG ADD,BUTTON,Step,160,100
DIALOG ADD,BUTTON,Done,160,200
DIALOG SHOW
WAIT EVENT
LIST ADD,1,@event()
DIALOG SET,Meter,soft
%K = @ok()
LIST ADD,1,soft[%K]
DIALOG SET,Meter,World
%T = @dlgtext(Meter)
%K = @ok()
LIST ADD,1,set[%K][%T]
%N = AFTERFAIL
DIALOG SET,Meter,fail
:AFTERFAIL
%N = AFTERCRASH
DIALOG SET,Meter,crash
:AFTERCRASH
DIALOG SET,Meter,odd
%T = @dlgtext(Meter)
%K = @ok()
LIST ADD,1,odd[%T][%K]
DIALOG CLEAR,Meter
%T = @dlgtext(Meter)
%K = @ok()
LIST ADD,1,clear[%T][%K]
DIALOG SET,Meter,Moved
DIALOG SETPOS,Meter,70,50,120,30
LIST ADD,1,pos[@dlgpos(Meter,TLWH)]
DIALOG HIDE,Meter
DIALOG SHOW,Meter
DIALOG DISABLE,Meter
LIST SAVEFILE,1,result.txt
WAIT EVENT
LIST ADD,1,@event()
DIALOG REMOVE,Meter
LIST ADD,1,removed
LIST SAVEFILE,1,result.txt
EXIT
:TRAP
LIST ADD,1,trap[@error(E)]
GOTO %N
)";

TEST(ExternalElementE2E, TheLibraryMakesItsWindowWhereTheElementIsAndHearsEveryMessage) {
  char tmp[MAX_PATH];
  GetTempPathA(MAX_PATH, tmp);
  const std::string dir = std::string(tmp) + "external_e2e\\";
  CreateDirectoryA(dir.c_str(), nullptr);
  for (const char* f : {"gauge.log", "result.txt"}) DeleteFileA((dir + f).c_str());
  ASSERT_TRUE(CopyFileA(WinPath(TALGAUGE_DLL).c_str(), (dir + "talgauge.dll").c_str(), FALSE));
  std::ofstream(dir + "setup.tlm", std::ios::binary) << WithCrLf(kScript);
  const std::string exe = dir + "setup.exe";
  ASSERT_EQ(RunAndWait("\"" + WinPath(TALPACK_EXE) + "\" \"" + dir + "setup.tlm\" -o \"" + exe + "\" --runtime \"" +
                           WinPath(OSTREL_EXE) + "\" --no-check",
                       dir),
            0);
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  std::string cmd = "\"" + exe + "\"";
  ASSERT_TRUE(CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si, &pi));
  CloseHandle(pi.hThread);

  HWND dlg = dlgdriver::WaitForDialog(pi.dwProcessId, "Gauges");
  ASSERT_NE(dlg, nullptr);
  std::vector<Control> all = dlgdriver::Controls(dlg);
  const Control* box = dlgdriver::FindControl(all, "Box");
  const Control* gauge = dlgdriver::FindControl(all, "Hello", "Static");
  ASSERT_NE(box, nullptr);
  ASSERT_NE(gauge, nullptr);
  const HWND boxWindow = box->hwnd, gaugeWindow = gauge->hwnd;
  EXPECT_EQ(gauge->parent, boxWindow) << "made in the group it was placed in";
  EXPECT_EQ((std::vector<int>{gauge->top, gauge->left, gauge->width, gauge->height}), (std::vector<int>{60, 40, 90, 22}));

  PostMessageA(dlgdriver::FindControl(all, "Step", "Button")->hwnd, BM_CLICK, 0, 0);
  for (int i = 0; i < 100 && Lines(dir + "result.txt").empty(); ++i) Sleep(50);
  Sleep(100);
  EXPECT_EQ(Lines(dir + "result.txt"),
            (std::vector<std::string>{"STEPBUTTON", "soft[]", "set[1][World]", "trap[5]", "trap[27]", "odd[odd][]", "clear[][1]",
                                      "pos[70|50|120|30]"}));
  all = dlgdriver::Controls(dlg);
  gauge = dlgdriver::FindControl(all, "Moved", "Static");
  ASSERT_NE(gauge, nullptr);
  EXPECT_EQ(gauge->hwnd, gaugeWindow);
  EXPECT_EQ((std::vector<int>{gauge->top, gauge->left, gauge->width, gauge->height}), (std::vector<int>{70, 50, 120, 30}));
  EXPECT_TRUE(gauge->visible);
  EXPECT_FALSE(gauge->enabled);

  PostMessageA(dlgdriver::FindControl(all, "Done", "Button")->hwnd, BM_CLICK, 0, 0);
  EXPECT_EQ(dlgdriver::WaitForExit(pi.hProcess), 0);
  CloseHandle(pi.hProcess);
  EXPECT_EQ(Lines(dir + "result.txt").back(), "removed");
  const auto handle = [](HWND h) { return std::to_string(reinterpret_cast<std::uintptr_t>(h)); };
  EXPECT_EQ(Lines(dir + "gauge.log"), (std::vector<std::string>{
                                          "DIALOG/SETPARENT/" + handle(boxWindow) + "/" + handle(dlg) + "/",
                                          "DIALOG/ADD/GAUGE/Meter/20/20/90/22/Hello/",
                                          "DIALOG/SET/Meter/soft",
                                          "DIALOG/SET/Meter/World",
                                          "DLGTEXT/Meter",
                                          "DIALOG/SET/Meter/fail",
                                          "DIALOG/SET/Meter/crash",  // logged, then the library faults
                                          "DIALOG/SET/Meter/odd",
                                          "DLGTEXT/Meter",
                                          "DIALOG/CLEAR/Meter",
                                          "DLGTEXT/Meter",
                                          "DIALOG/SET/Meter/Moved",
                                          "DIALOG/SETPOS/Meter/30/30/120/30",
                                          "DIALOG/HIDE/Meter",
                                          "DIALOG/SHOW/Meter",
                                          "DIALOG/DISABLE/Meter",
                                          "DIALOG/REMOVE/Meter/",
                                      }));
}

}  // namespace
