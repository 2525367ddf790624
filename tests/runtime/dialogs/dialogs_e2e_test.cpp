// Script dialogs inside the real program: each script is packed by talpack.exe into a copy of
// ostrel.exe and run under Wine; this process finds the dialog, reads its controls, clicks, types
// and closes as a user would, and reads back the events the script wrote down.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../controls/AniSample.h"
#include "DialogDriver.h"
#include "E2ESupport.h"

namespace {

using dlgdriver::Control;
using namespace dlgtest;

using dlgdriver::Lines;
using dlgdriver::RunAndWait;
using dlgdriver::WinPath;

TEST(DialogsE2E, ElementsTakeTheirDefaultsAndPlacesAndUserActionsBecomeEvents) {
  Script s("elements", WithLoop(R"(DIALOG CREATE,Setup,100,100,360,260
DIALOG ADD,BUTTON,OK
DIALOG ADD,BUTTON,Next,10,80,,,&Next
DIALOG ADD,GROUP,G1,50,10,200,100,Options
DIALOG ADD,CHECK,C1,70,20,150,,Check me,,,CLICK
DIALOG ADD,EDIT,E1,170,10,,,hello,,EXIT
DIALOG ADD,RADIO,R1,50,220,100,,Kind,Alpha|Beta|Gamma,Beta,,CLICK
DIALOG ADD,PROGRESS,P1,200,10,,,40
DIALOG ADD,TEXT,T1,15,150,,,Label
DIALOG ADD,TEXT,T2,232,10,,,&Where:
DIALOG ADD,EDIT,Where,230,60,100
DIALOG ADD,BUTTON,Done,230,280
DIALOG SHOW
)",
                              "@dlgtext(E1)/@dlgtext(C1)/@dlgtext(R1)"));
  ASSERT_TRUE(s.Started());
  HWND dlg = dlgdriver::WaitForDialog(s.Pid(), "Setup");
  ASSERT_NE(dlg, nullptr);
  RECT client;
  GetClientRect(dlg, &client);
  EXPECT_EQ(client.right, 360);
  EXPECT_EQ(client.bottom, 260);

  const std::vector<Control> all = dlgdriver::Controls(dlg);
  SCOPED_TRACE(Describe(all));
  const Control* ok = dlgdriver::FindControl(all, "OK", "Button");
  ExpectPlace(ok, 10, 10, 64, 24);
  const Control* group = dlgdriver::FindControl(all, "Options");
  ExpectPlace(group, 50, 10, 200, 100);
  const Control* check = dlgdriver::FindControl(all, "Check me", "Button");
  ExpectPlace(check, 70, 20, 150, 96 / 6 + 2);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(check->parent, group->hwnd) << "an element inside a group box is its child";
  const Control* radio = dlgdriver::FindControl(all, "Kind");
  ExpectPlace(radio, 50, 220, 100, 72);
  const Control* edit = dlgdriver::FindControl(all, "hello", "Edit");
  ExpectPlace(edit, 170, 10, 180, 21);  // a one-line edit keeps its natural height
  const Control* bar = dlgdriver::FindControl(all, "", PROGRESS_CLASSA);
  ExpectPlace(bar, 200, 10, 150, 24);
  EXPECT_EQ(SendMessageA(bar->hwnd, PBM_GETPOS, 0, 0), 40);
  const Control* label = dlgdriver::FindControl(all, "Label");
  ASSERT_NE(label, nullptr);
  EXPECT_GT(label->width, 0) << "a text without a width sizes itself";

  // Clicks that arrive before the script reads the queue: a repeat of the last event is dropped.
  ASSERT_NE(ok, nullptr);
  const Control* next = dlgdriver::FindControl(all, "&Next", "Button");
  ASSERT_NE(next, nullptr);
  PostMessageA(ok->hwnd, BM_CLICK, 0, 0);
  PostMessageA(ok->hwnd, BM_CLICK, 0, 0);
  PostMessageA(next->hwnd, BM_CLICK, 0, 0);
  PostMessageA(ok->hwnd, BM_CLICK, 0, 0);
  Sleep(400);
  PostMessageA(check->hwnd, BM_CLICK, 0, 0);
  Sleep(300);
  // Typing into the edit, then Tab through the dialog's own message loop: the edit loses the focus.
  dlgdriver::Click(edit->hwnd);
  SendMessageA(edit->hwnd, EM_SETSEL, 5, 5);
  dlgdriver::Type(edit->hwnd, "X");
  PostMessageA(edit->hwnd, WM_KEYDOWN, VK_TAB, 0);
  PostMessageA(edit->hwnd, WM_KEYUP, VK_TAB, 0);
  Sleep(300);
  const Control* gamma = dlgdriver::FindControl(all, "Gamma", "Button");
  ASSERT_NE(gamma, nullptr);
  PostMessageA(gamma->hwnd, BM_CLICK, 0, 0);
  Sleep(300);
  // A label's mnemonic focuses the element made after it.
  SetForegroundWindow(dlg);
  Sleep(200);
  dlgdriver::Key('W', false, true);
  const Control* where = FindAt(all, "Edit", 230, 60);
  ASSERT_NE(where, nullptr);
  EXPECT_EQ(dlgdriver::Focused(dlg), where->hwnd) << "Alt+W";
  // The main dialog's close box: "CLOSE", and the dialog stays while the script runs.
  dlgdriver::CloseBox(dlg);
  EXPECT_TRUE(IsWindowVisible(dlg));
  const Control* done = dlgdriver::FindControl(all, "Done", "Button");
  ASSERT_NE(done, nullptr);
  PostMessageA(done->hwnd, BM_CLICK, 0, 0);
  EXPECT_EQ(s.Exit(), 0);
  EXPECT_EQ(s.Events(), (std::vector<std::string>{"OKBUTTON", "NEXTBUTTON", "OKBUTTON", "C1CLICK", "E1EXIT",
                                                  "R1CLICK", "CLOSE", "DONEBUTTON", "helloX/1/Gamma"}));
}

TEST(DialogsE2E, ModalSessionsCloseRulesAndElementOperations) {
  Script s("modal", WithLoop(R"(DIALOG CREATE,Main,100,100,300,220
DIALOG ADD,BUTTON,Done
DIALOG CREATE,Second,150,150,200,80
DIALOG ADD,BUTTON,OK
DIALOG ADD,BUTTON,CANCEL,10,80
DIALOG SHOWMODAL
%M = @event()
DIALOG SHOWMODAL
%N = @event()
DIALOG CLOSE
DIALOG SELECT,0
DIALOG ADD,GROUP,G1,50,10,200,100,Box
DIALOG ADD,BUTTON,Inner,70,40
%P = @dlgpos(Inner,TLWH)
DIALOG SETPOS,Inner,80,50
%Q = @dlgpos(Inner,tl)
DIALOG ADD,TRACKBAR,TB,10,220,180,24,,,,VERTICAL
DIALOG SET,TB,30
DIALOG ADD,EDIT,E1,160,10
DIALOG ADD,STATUS,SB,Ready|Line 1[60C]
DIALOG ADD,BUTTON,Gone,10,90
DIALOG REMOVE,Gone
DIALOG ADD,BUTTON,Hidden,10,160
DIALOG HIDE,Hidden
DIALOG DISABLE,E1
DIALOG ENABLE,E1
DIALOG SHOW
)",
                             "%M/%N/%P/%Q/@dlgtext(TB)/@focus()"));
  ASSERT_TRUE(s.Started());
  // The modal dialog: the main dialog waits; Esc with a CANCEL button ends the session.
  HWND second = dlgdriver::WaitForDialog(s.Pid(), "Second");
  ASSERT_NE(second, nullptr);
  HWND main = FindWindowA("TTLMDialog", "Main");
  ASSERT_NE(main, nullptr);
  EXPECT_FALSE(IsWindowEnabled(main));
  HWND focus = dlgdriver::Focused(second);
  ASSERT_NE(focus, nullptr);
  PostMessageA(focus, WM_KEYDOWN, VK_ESCAPE, 0);
  PostMessageA(focus, WM_KEYUP, VK_ESCAPE, 0);
  for (int i = 0; i < 50 && IsWindowVisible(second); ++i) Sleep(100);
  // Shown modally again: the close box ends the session by hiding it.
  for (int i = 0; i < 50 && !IsWindowVisible(second); ++i) Sleep(100);
  ASSERT_TRUE(IsWindowVisible(second));
  dlgdriver::CloseBox(second);

  HWND dlg = dlgdriver::WaitForDialog(s.Pid(), "Main");
  ASSERT_NE(dlg, nullptr);
  EXPECT_FALSE(IsWindow(second)) << "DIALOG CLOSE frees a later dialog";
  EXPECT_TRUE(IsWindowEnabled(dlg));
  const std::vector<Control> all = dlgdriver::Controls(dlg);
  SCOPED_TRACE(Describe(all));
  const Control* track = dlgdriver::FindControl(all, "", TRACKBAR_CLASSA);
  ExpectPlace(track, 10, 220, 24, 180);  // VERTICAL swaps the sizes
  EXPECT_EQ(SendMessageA(track->hwnd, TBM_GETPOS, 0, 0), 70) << "a vertical track bar set to 30 shows 70";
  const Control* inner = dlgdriver::FindControl(all, "Inner");
  ExpectPlace(inner, 80, 50, 64, 24);
  const Control* bar = dlgdriver::FindControl(all, "", STATUSCLASSNAMEA);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(SendMessageA(bar->hwnd, SB_GETPARTS, 0, 0), 3) << "two panels and the empty one after them";
  EXPECT_EQ(bar->text, "Ready");
  EXPECT_EQ(dlgdriver::FindControl(all, "Gone"), nullptr);
  const Control* hidden = dlgdriver::FindControl(all, "Hidden");
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(hidden->visible);
  const Control* edit = dlgdriver::FindControl(all, "", "Edit");
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(edit->enabled);

  // SHOW gave the focus to the first element that takes it; Tab moves it on through the loop.
  const Control* done = dlgdriver::FindControl(all, "Done");
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(dlgdriver::Focused(dlg), done->hwnd);
  PostMessageA(done->hwnd, WM_KEYDOWN, VK_TAB, 0);
  PostMessageA(done->hwnd, WM_KEYUP, VK_TAB, 0);
  Sleep(300);
  EXPECT_EQ(dlgdriver::Focused(dlg), inner->hwnd) << "Tab";
  PostMessageA(done->hwnd, BM_CLICK, 0, 0);
  EXPECT_EQ(s.Exit(), 0);
  // DIALOG SHOW discarded the CLOSE that DIALOG CLOSE posted.
  EXPECT_EQ(s.Events(), (std::vector<std::string>{"DONEBUTTON",
                                                  "CANCELBUTTON/CLOSE/70|40|64|24/80|50/30/Done"}));
}

// The keyboard and the layout: the default button gets its look back once the focus has passed over
// another push button, F1 presses a button named HELP, track bars draw their ticks where asked, and
// the status bar keeps its panels' alignment and stays docked when the dialog is resized.
TEST(DialogsE2E, DefaultLookHelpKeyTicksAndTheDockedStatusBar) {
  Script s("keys", WithLoop(R"(DIALOG CREATE,Keys,100,100,360,220,RESIZABLE
DIALOG ADD,EDIT,First,10,10,150
DIALOG ADD,BUTTON,Browse,10,170
DIALOG ADD,EDIT,Second,40,10,150
DIALOG ADD,BUTTON,HELP,80,10
DIALOG ADD,BUTTON,Done,80,100,,,Done,,DEFAULT
DIALOG ADD,TRACKBAR,Above,120,10,150,30,,,,LEFT
DIALOG ADD,TRACKBAR,Around,120,180,150,30,,,,BOTH
DIALOG ADD,STATUS,SB,Ready|Line 1[60C]
DIALOG SET,SB,Set@chr(9)Line 2
DIALOG SHOW
)"));
  ASSERT_TRUE(s.Started());
  HWND dlg = dlgdriver::WaitForDialog(s.Pid(), "Keys");
  ASSERT_NE(dlg, nullptr);
  const std::vector<Control> all = dlgdriver::Controls(dlg);
  SCOPED_TRACE(Describe(all));
  const Control* browse = dlgdriver::FindControl(all, "Browse", "Button");
  const Control* done = dlgdriver::FindControl(all, "Done", "Button");
  const Control* second = FindAt(all, "Edit", 40, 10);
  ASSERT_TRUE(browse && done && second);
  auto looksDefault = [](HWND b) { return (GetWindowLongA(b, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON; };
  EXPECT_TRUE(looksDefault(done->hwnd));
  SetForegroundWindow(dlg);
  Sleep(200);
  dlgdriver::Key(VK_TAB);
  EXPECT_EQ(dlgdriver::Focused(dlg), browse->hwnd);
  EXPECT_TRUE(looksDefault(browse->hwnd) && !looksDefault(done->hwnd)) << "the focused push button is the default"
      << looksDefault(browse->hwnd) << looksDefault(done->hwnd);
  dlgdriver::Key(VK_TAB);
  EXPECT_EQ(dlgdriver::Focused(dlg), second->hwnd);
  EXPECT_TRUE(looksDefault(done->hwnd) && !looksDefault(browse->hwnd)) << "past it, the default button again"
      << looksDefault(browse->hwnd) << looksDefault(done->hwnd);
  dlgdriver::Key(VK_F1);

  const Control* above = FindAt(all, TRACKBAR_CLASSA, 120, 10);
  const Control* around = FindAt(all, TRACKBAR_CLASSA, 120, 180);
  ASSERT_TRUE(above && around);
  EXPECT_EQ(GetWindowLongA(above->hwnd, GWL_STYLE) & (TBS_TOP | TBS_BOTH), TBS_TOP);
  EXPECT_EQ(GetWindowLongA(around->hwnd, GWL_STYLE) & (TBS_TOP | TBS_BOTH), TBS_BOTH);
  const Control* bar = dlgdriver::FindControl(all, "", STATUSCLASSNAMEA);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(LOWORD(SendMessageA(bar->hwnd, SB_GETTEXTLENGTHA, 1, 0)), 7) << "still centred (a tab first) after SET";
  RECT r;
  GetWindowRect(dlg, &r);
  SetWindowPos(dlg, nullptr, 0, 0, r.right - r.left + 60, r.bottom - r.top + 50, SWP_NOMOVE | SWP_NOZORDER);
  Sleep(300);
  RECT client, sb;
  GetClientRect(dlg, &client);
  GetWindowRect(bar->hwnd, &sb);
  MapWindowPoints(HWND_DESKTOP, dlg, reinterpret_cast<POINT*>(&sb), 2);
  EXPECT_EQ((std::vector<long>{sb.left, sb.right, sb.bottom}), (std::vector<long>{0, client.right, client.bottom}))
      << "docked at the bottom after the resize";
  PostMessageA(done->hwnd, BM_CLICK, 0, 0);
  EXPECT_EQ(s.Exit(), 0);
  EXPECT_EQ(s.Events(), (std::vector<std::string>{"HELPBUTTON", "RESIZE", "DONEBUTTON", ""}));
}

// Two packed programs talk over DDE: the first dialog of talkserver.exe is the server of the topic
// Chat (its service: the program's name); talkclient.exe links to it, reads an item, pokes one and
// runs a macro, which reach the server's script as events.
TEST(DialogsE2E, TwoProgramsTalkOverDde) {
  Script server("ddeserver", R"(DIALOG CREATE,Talk server,100,100,300,120,DDESERVER Chat
DIALOG ADD,DDEITEM,Msg
DIALOG ADD,DDEITEM,Status
DIALOG SET,Status,ready
DIALOG ADD,BUTTON,Done
DIALOG SHOW
LIST CREATE,1
:next
WAIT EVENT
%E = @event()
LIST ADD,1,%E
IF @equal(%E,MSGPOKEDATA)
  LIST ADD,1,@dlgtext(Msg)
  DIALOG SET,Status,got @dlgtext(Msg)
END
IF @equal(%E,DDEMACRO)
  LIST ADD,1,@ddemac()/@ddemac()
END
IF @not(@equal(%E,DONEBUTTON))
  GOTO next
END
LIST SAVEFILE,1,events.txt
)",
                ScriptOptions{"talkserver", {}, {}});
  ASSERT_TRUE(server.Started());
  HWND dlg = dlgdriver::WaitForDialog(server.Pid(), "Talk server");
  ASSERT_NE(dlg, nullptr);
  Script client("ddeclient", R"(DIALOG CREATE,Talk client,300,100,200,80
LIST CREATE,1
DDE LINK,talkserver,chat
%A = @ok()
LIST ADD,1,link %A @ddeitem(Status)
DDE POKE,Msg,hello there
%A = @ok()
LIST ADD,1,poke %A
DDE EXECUTE,[Open(readme)]
%A = @ok()
LIST ADD,1,execute %A
WAIT 1
LIST ADD,1,@ddeitem(Status)
DDE POKE,Nothing,x
%A = @ok()
LIST ADD,1,unknown [%A]
DDE LINK,talkserver,Other
%A = @ok()
LIST ADD,1,other topic [%A]
LIST SAVEFILE,1,events.txt
)",
                ScriptOptions{"talkclient", {}, {}});
  ASSERT_TRUE(client.Started());
  EXPECT_EQ(client.Exit(), 0);
  EXPECT_EQ(client.Events(), (std::vector<std::string>{"link 1 ready", "poke 1", "execute 1", "got hello there",
                                                       "unknown []", "other topic []"}));
  const std::vector<Control> all = dlgdriver::Controls(dlg);
  const Control* done = dlgdriver::FindControl(all, "Done", "Button");
  ASSERT_NE(done, nullptr);
  PostMessageA(done->hwnd, BM_CLICK, 0, 0);
  EXPECT_EQ(server.Exit(), 0);
  EXPECT_EQ(server.Events(), (std::vector<std::string>{"MSGPOKEDATA", "hello there", "DDEMACRO", "[Open(readme)]/",
                                                       "DONEBUTTON"}));
}

TEST(DialogsE2E, ApplicationHooksPostTheirEventsAndTheSessionEndRunsTheShutdownLabel) {
  Script s("hooks", "DIALOG CREATE,Hooks,100,100,200,100\r\n"
                    "DIALOG ADD,BUTTON,Done\r\n"
                    "OPTION MSGEVENT,32769,PING\r\n"
                    "HOTKEY ADD,Go,CTRL+F9\r\n"
                    "DIALOG SHOW\r\n"
                    "LIST CREATE,1\r\n"
                    ":loop\r\n"
                    "WAIT EVENT\r\n"
                    "%E = @event(d)\r\n"
                    "LIST ADD,1,%E\r\n"
                    "IF @equal(%E,HOTKEY|0)\r\n"
                    "  LIST ADD,1,@hotkey()/@hotkey()\r\n"
                    "END\r\n"
                    "GOTO loop\r\n"
                    ":CLOSE\r\n"
                    "LIST ADD,1,shutdown\r\n"
                    "LIST SAVEFILE,1,events.txt\r\n"
                    "EXIT\r\n");
  ASSERT_TRUE(s.Started());
  HWND dlg = dlgdriver::WaitForDialog(s.Pid(), "Hooks");
  ASSERT_NE(dlg, nullptr);
  PostMessageA(dlg, 32769, 7, 9);
  Sleep(300);
  SetForegroundWindow(dlg);
  Sleep(200);
  dlgdriver::Key(VK_F9, false, false, true);
  Sleep(300);
  // The session ends: the script's shutdown label runs inside the query, which it then allows.
  DWORD_PTR answer = 0;
  SendMessageTimeoutA(dlg, WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL, 5000, &answer);
  EXPECT_EQ(answer, 1u);
  SendMessageTimeoutA(dlg, WM_ENDSESSION, TRUE, 0, SMTO_NORMAL, 5000, &answer);
  EXPECT_EQ(s.Exit(), 0);
  EXPECT_EQ(s.Events(), (std::vector<std::string>{"PING|0", "HOTKEY|0", "GO/", "shutdown"}));
}

// The application-wide hooks a user's desktop sets off: files dropped on a dialog that accepts them
// (read long, then short after OPTION FILENAME; a name with no short form stays), a clock change, which keeps the running timers'
// spans, and a repaint of a PAINT dialog.
TEST(DialogsE2E, DroppedFilesAClockChangeAndARepaintReachTheScript) {
  Script s("drops", R"(DIALOG CREATE,Plain,100,100,200,100
DIALOG ADD,BUTTON,Done
DIALOG CREATE,Canvas,120,360,200,100,DRAGDROP,PAINT
DIALOG SHOW
DIALOG SELECT,0
DIALOG SHOW
TIMER START,1,CHRONO,0 01:00:00
TIMER START,2,CTDOWN,0 00:30:00
LIST CREATE,1
LIST CREATE,2
:loop
WAIT EVENT
%E = @event(d)
LIST ADD,1,%E
IF @equal(%E,DRAGDROP|0)
  LIST DROPFILES,2
  LIST ADD,1,@count(2)
  LIST ADD,1,@item(2)
  LIST SEEK,2,1
  LIST ADD,1,@item(2)
  LIST CLEAR,2
  LIST DROPFILES,2
  LIST ADD,1,again @count(2)
  OPTION FILENAME,SHORT
END
IF @equal(%E,DONEBUTTON|0)
  LIST ADD,1,@timer(1,S)/@timer(1,I)/@timer(2,S)/@timer(2,I)
  LIST SAVEFILE,1,events.txt
  EXIT
END
GOTO loop
)");
  ASSERT_TRUE(s.Started());
  HWND plain = dlgdriver::WaitForDialog(s.Pid(), "Plain");
  HWND canvas = dlgdriver::WaitForDialog(s.Pid(), "Canvas");
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(GetWindowLongA(canvas, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) << "DRAGDROP accepts files";
  EXPECT_FALSE(GetWindowLongA(plain, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) << "a dialog without DRAGDROP does not";
  Sleep(300);  // the repaints of showing are over

  // The second name is longer than MAX_PATH and names no file, so it has no short form.
  const std::vector<std::string> files{s.Dir() + "first dropped file.txt",
                                       s.Dir() + std::string(150, 'd') + "\\" + std::string(150, 'e') + ".txt"};
  std::ofstream(files[0]) << "x";
  char shortFirst[MAX_PATH] = {};
  GetShortPathNameA(files[0].c_str(), shortFirst, MAX_PATH);
  ASSERT_NE(files[0], shortFirst);
  ASSERT_TRUE(dlgdriver::DropFiles(canvas, files, {20, 20}));
  Sleep(400);
  ASSERT_TRUE(dlgdriver::DropFiles(canvas, files, {30, 30}));
  Sleep(400);
  // What the system sends every top-level window when the clock is set.
  for (HWND w : {plain, canvas}) SendMessageTimeoutA(w, WM_TIMECHANGE, 0, 0, SMTO_NORMAL, 5000, nullptr);
  Sleep(200);
  InvalidateRect(canvas, nullptr, TRUE);
  Sleep(400);
  const std::vector<Control> all = dlgdriver::Controls(plain);
  const Control* done = dlgdriver::FindControl(all, "Done");
  ASSERT_NE(done, nullptr);
  PostMessageA(done->hwnd, BM_CLICK, 0, 0);
  EXPECT_EQ(s.Exit(), 0);
  // Whether the repaints of showing reach the script depends on when the system sends them.
  std::vector<std::string> events = s.Events();
  while (!events.empty() && events.front() == "PAINT|1") events.erase(events.begin());
  EXPECT_EQ(events,
            (std::vector<std::string>{"DRAGDROP|0", "2", files[0], files[1], "again 0", "DRAGDROP|0", "2",
                                      shortFirst, files[1], "again 0", "PAINT|1", "DONEBUTTON|0",
                                      "1/00:01:00:00:0/1/00:00:30:00:0"}));
}

// The bit list and bit combo sit in a group box on a tab: their events reach the script from there.
TEST(DialogsE2E, ListElementsAreListsForTheListCommandsAndFunctions) {
  Script s("lists", WithLoop(R"(DIALOG CREATE,Lists,100,100,300,280
DIALOG ADD,BUTTON,Done
DIALOG ADD,TAB,Pages,40,5,290,230,One|Two
DIALOG ADD,GROUP,Box,70,10,270,190,Inside
DIALOG ADD,BITLIST,Names,90,20,150,100,,SORTED,CLICK,DBLCLICK
DIALOG ADD,BITCOMBO,Pick,200,20,150,,Red|Green|Blue,,CLICK,EXIT
LIST ADD,Names,Delta
LIST ADD,Names,alpha
LIST ADD,Names,Charlie
DIALOG SET,Pick,Red@chr(13)@chr(10)Green@chr(13)@chr(10)Blue
LIST SEEK,Pick,1
DIALOG SHOW
)",
                             "@count(Names)/@item(Names)/@dlgtext(Names)/@item(Pick)"));
  ASSERT_TRUE(s.Started());
  HWND dlg = dlgdriver::WaitForDialog(s.Pid(), "Lists");
  ASSERT_NE(dlg, nullptr);
  const std::vector<Control> all = dlgdriver::Controls(dlg);
  SCOPED_TRACE(Describe(all));
  const Control* list = dlgdriver::FindControl(all, "", "ListBox");
  ASSERT_NE(list, nullptr);
  ExpectPlace(list, 90, 20, 150, 100);
  const Control* box = dlgdriver::FindControl(all, "Inside");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(list->parent, box->hwnd);
  ASSERT_EQ(SendMessageA(list->hwnd, LB_GETCOUNT, 0, 0), 3);
  const Control* combo = dlgdriver::FindControl(all, "", "ComboBox");
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->parent, box->hwnd);
  EXPECT_EQ(SendMessageA(combo->hwnd, CB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessageA(combo->hwnd, CB_GETCURSEL, 0, 0), 1) << "LIST SEEK on the element selects";
  // The combo: opened with a click, the next colour chosen with the keyboard, closed with Enter.
  dlgdriver::Click(combo->hwnd);
  PostMessageA(combo->hwnd, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageA(combo->hwnd, WM_KEYDOWN, VK_RETURN, 0);
  Sleep(300);
  // A user's click on the second row (sorted: Charlie), which takes the focus from the combo, then a
  // double click on it.
  RECT item;
  SendMessageA(list->hwnd, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
  const LPARAM at = MAKELPARAM(item.left + 5, (item.top + item.bottom) / 2);
  PostMessageA(list->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageA(list->hwnd, WM_LBUTTONUP, 0, at);
  Sleep(300);
  PostMessageA(list->hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  PostMessageA(list->hwnd, WM_LBUTTONUP, 0, at);
  Sleep(300);
  const Control* done = dlgdriver::FindControl(all, "Done");
  ASSERT_NE(done, nullptr);
  PostMessageA(done->hwnd, BM_CLICK, 0, 0);
  EXPECT_EQ(s.Exit(), 0);
  EXPECT_EQ(s.Events(), (std::vector<std::string>{"PICKCLICK", "PICKEXIT", "NAMESCLICK", "NAMESDBLCLICK", "DONEBUTTON",
                                                  "3/Charlie/Charlie/Blue"}));
}

// The rows of a table as another process reads them: the captions, in display order.
std::vector<std::string> TableCaptions(HWND table) {
  std::vector<std::string> rows;
  const int n = static_cast<int>(SendMessageA(table, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) rows.push_back(dlgdriver::ListViewText(table, i, 0));
  return rows;
}

TEST(DialogsE2E, ListLikeElementsTakeTheirDefaultsAndTheUsersChoicesBecomeEvents) {
  Script s("listlike", WithLoop(R"(DIALOG CREATE,Choices,60,100,460,470
DIALOG ADD,BUTTON,Done
DIALOG ADD,LIST,Names,40,10,,,,CLICK,DBLCLICK
DIALOG ADD,COMBO,Pick,40,200,,,Red@chr(13)@chr(10)Green@chr(13)@chr(10)Blue,,LIST,CLICK
DIALOG ADD,COMBO,Free,10,200,,,typed
DIALOG ADD,TAB,Pages,80,200,,,One|Two|Three
DIALOG ADD,BUTTON,Inner,110,210
DIALOG ADD,TABLE,Tbl,200,10,,,Name|Size[60R],,COLUMNSORT,CLICK
DIALOG ADD,SPIN,Count,230,200,,,1|10,9,,CLICK
DIALOG ADD,SPIN,Capped,230,310,60,,1|5,9
DIALOG ADD,SPIN,Floor,260,310,60,,10,5,,NOEDIT
DIALOG ADD,TIME,Clock,260,200,,,,LOWER,CLICK
DIALOG ADD,CALENDAR,Cal,290,200,,,,,CLICK
DIALOG ADD,TEXT,Note,360,10,,,N,,CLICK
DIALOG ADD,TEXT,Ref,360,100,,,Note
DIALOG SET,Note,Note
LIST ADD,Names,Delta
LIST ADD,Names,alpha
LIST ADD,Names,Charlie
LIST ADD,Tbl,pear@chr(9)10
LIST ADD,Tbl,apple@chr(9)9
LIST ADD,Tbl,fig@chr(9)100
DIALOG SET,Cal,2|29|2004
DIALOG SET,Pages,three
DIALOG SHOW
)",
                                "@dlgtext(Names)/@dlgtext(Pick)/@dlgtext(Free)/@dlgtext(Tbl)/@item(Tbl,,1)/"
                                "@dlgtext(Count)/@dlgtext(Capped)/@dlgtext(Floor)/@dlgtext(Cal)/@count(Tbl)/"
                                "@click(BXY)"));
  ASSERT_TRUE(s.Started());
  HWND dlg = dlgdriver::WaitForDialog(s.Pid(), "Choices");
  ASSERT_NE(dlg, nullptr);
  Sleep(300);
  EXPECT_TRUE(SaveWindowShot(dlg, "listlike_dialog"));
  const std::vector<Control> all = dlgdriver::Controls(dlg);
  SCOPED_TRACE(Describe(all));

  // What each element looks like to another process: its class, place and size (R = 18 at 96 dpi).
  struct Expected {
    const char* cls;
    int top, left, width, height;
  };
  const Expected table[] = {
      {"ListBox", 40, 10, 180, 8 * 18},         {"SysTabControl32", 80, 200, 220, 140},
      {WC_LISTVIEWA, 200, 10, 180, 8 * 18},     {"TTLMSpinEdit", 230, 200, 100, 24},
      {"TTimeBox", 260, 200, 100, 24},
  };
  for (const Expected& e : table) {
    const Control* c = dlgdriver::FindControl(all, "", e.cls);
    ASSERT_NE(c, nullptr) << e.cls;
    EXPECT_EQ((std::vector<int>{c->top, c->left, c->width, c->height}),
              (std::vector<int>{e.top, e.left, e.width, e.height}))
        << e.cls;
  }
  // Placed without a size, the calendar shows a whole month: its client area holds the smallest one.
  const Control* calendar = dlgdriver::FindControl(all, "", MONTHCAL_CLASSA);
  ASSERT_NE(calendar, nullptr);
  EXPECT_EQ((std::vector<int>{calendar->top, calendar->left}), (std::vector<int>{290, 200}));
  RECT calClient, calMin = dlgdriver::CalendarMinRect(calendar->hwnd);
  GetClientRect(calendar->hwnd, &calClient);
  EXPECT_GT(calMin.right, 185) << "the old default width cut the Saturday column";
  EXPECT_GE(calClient.right, calMin.right);
  EXPECT_GE(calClient.bottom, calMin.bottom);
  std::vector<const Control*> combos, spins;
  for (const Control& c : all) {
    if (c.cls == "ComboBox") combos.push_back(&c);
    if (c.cls == "TTLMSpinEdit") spins.push_back(&c);
  }
  ASSERT_EQ(combos.size(), 2u);
  const Control* pick = combos[0]->top == 40 ? combos[0] : combos[1];
  const Control* editable = pick == combos[0] ? combos[1] : combos[0];
  EXPECT_EQ((std::vector<int>{pick->left, pick->width}), (std::vector<int>{200, 180}));
  EXPECT_EQ(SendMessageA(pick->hwnd, CB_GETCOUNT, 0, 0), 3) << "a LIST combo takes its value as its items";
  EXPECT_EQ(GetWindowLongA(pick->hwnd, GWL_STYLE) & 3, CBS_DROPDOWNLIST);
  EXPECT_EQ(editable->text, "typed") << "an editable combo shows its value";
  // The spins' numbers: 9 within 1..10; 9 capped at 5; 5 raised to the floor 10.
  ASSERT_EQ(spins.size(), 3u);
  std::vector<std::string> numbers;
  for (const Control* sp : spins)
    for (const Control& c : all)
      if (c.parent == sp->hwnd && c.cls == "Edit") numbers.push_back(c.text);
  EXPECT_EQ(numbers, (std::vector<std::string>{"9", "5", "10"}));
  const Control* tabs = dlgdriver::FindControl(all, "", "SysTabControl32");
  EXPECT_EQ(SendMessageA(tabs->hwnd, TCM_GETCURSEL, 0, 0), 2) << "DIALOG SET selects the tab of that caption";
  const Control* inner = dlgdriver::FindControl(all, "Inner", "Button");
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->parent, tabs->hwnd) << "a tab strip is a container";
  std::vector<int> noteWidths;
  for (const Control& c : all)
    if (c.cls == "Static" && c.text == "Note") noteWidths.push_back(c.width);
  ASSERT_EQ(noteWidths.size(), 2u);
  EXPECT_EQ(noteWidths[0], noteWidths[1]) << "a text without a width fits what DIALOG SET gave it";
  const Control* clock = dlgdriver::FindControl(all, "", "TTimeBox");
  EXPECT_FALSE(clock->text.empty()) << "the clock shows the time";

  // Choose a list item, a combo entry (the keyboard), a table's Size header twice, a table row,
  // the next tab and a step up of the spin.
  const Control* list = dlgdriver::FindControl(all, "", "ListBox");
  RECT item;
  SendMessageA(list->hwnd, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
  dlgdriver::ClickAt(list->hwnd, item.left + 5, (item.top + item.bottom) / 2);
  PostMessageA(pick->hwnd, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageA(pick->hwnd, WM_KEYUP, VK_DOWN, 0);
  Sleep(300);
  const Control* tbl = dlgdriver::FindControl(all, "", WC_LISTVIEWA);
  EXPECT_EQ(TableCaptions(tbl->hwnd), (std::vector<std::string>{"pear", "apple", "fig"}));
  HWND header = reinterpret_cast<HWND>(SendMessageA(tbl->hwnd, LVM_GETHEADER, 0, 0));
  ASSERT_NE(header, nullptr);
  const RECT nameColumn = dlgdriver::HeaderItemRect(header, 0), sizeColumn = dlgdriver::HeaderItemRect(header, 1);
  EXPECT_EQ(sizeColumn.right - sizeColumn.left, 60) << "Size[60R]";
  EXPECT_LT(nameColumn.right - nameColumn.left, 120) << "Name fits its header, it does not fill the table";
  const int sizeX = (sizeColumn.left + sizeColumn.right) / 2, hy = (sizeColumn.top + sizeColumn.bottom) / 2;
  dlgdriver::ClickAt(header, sizeX, hy);
  EXPECT_EQ(TableCaptions(tbl->hwnd), (std::vector<std::string>{"apple", "pear", "fig"})) << "by number, ascending";
  dlgdriver::ClickAt(header, sizeX, hy);
  EXPECT_EQ(TableCaptions(tbl->hwnd), (std::vector<std::string>{"fig", "pear", "apple"})) << "again: descending";
  const RECT row = dlgdriver::ListViewItemRect(tbl->hwnd, 1);
  dlgdriver::ClickAt(tbl->hwnd, row.left + 5, (row.top + row.bottom) / 2);
  PostMessageA(tabs->hwnd, WM_KEYDOWN, VK_LEFT, 0);
  PostMessageA(tabs->hwnd, WM_KEYUP, VK_LEFT, 0);
  Sleep(300);
  HWND updown = nullptr;
  for (const Control& c : all)
    if (c.parent == spins[0]->hwnd && c.cls == UPDOWN_CLASSA) updown = c.hwnd;
  ASSERT_NE(updown, nullptr);
  RECT ur;
  GetClientRect(updown, &ur);
  dlgdriver::ClickAt(updown, ur.right / 2, ur.bottom / 4);
  dlgdriver::ClickAt(clock->hwnd, 5, 5);
  // A day of the calendar's second week row, as the calendar itself says which day is there.
  const Control* cal = dlgdriver::FindControl(all, "", MONTHCAL_CLASSA);
  const int dayX = 80, dayY = 58, day = dlgdriver::CalendarDayAt(cal->hwnd, dayX, dayY);
  ASSERT_GE(day, 1);
  dlgdriver::ClickAt(cal->hwnd, dayX, dayY);
  // A text's click is a mouse press: the point goes to @click.
  const Control* note = FindAt(all, "Static", 360, 10);
  ASSERT_NE(note, nullptr);
  dlgdriver::ClickAt(note->hwnd, 3, 4);

  const Control* done = dlgdriver::FindControl(all, "Done");
  ASSERT_NE(done, nullptr);
  PostMessageA(done->hwnd, BM_CLICK, 0, 0);
  EXPECT_EQ(s.Exit(), 0);
  EXPECT_EQ(s.Events(), (std::vector<std::string>{"NAMESCLICK", "PICKCLICK", "TBLCLICK", "TWOCLICK", "COUNTCLICK",
                                                  "CLOCKCLICK", "CALCLICK", "NOTECLICK", "DONEBUTTON",
                                                  std::string("alpha/Red/typed/pear\t10/10/10/5/10/ 2|") +
                                                      (day < 10 ? " " : "") + std::to_string(day) + "|2004/3/LEFT|3|4"}));
}

// The decorative and tray elements, named styles and the dialog's own mouse events: each element's
// class, place and size as another process sees them, clicks on the shape, the colour grid, the
// dialog and the tray icon, and a resize, in the order the script received them.
TEST(DialogsE2E, GaugesShapesGridTrayIconStylesAndMouseEvents) {
  // An animation as a file of its own, and one stored at byte 1024 of a larger file.
  const std::string dir = ScriptDir("extras");
  const auto ani = taluma::controls::test::AniSample(3);
  std::ofstream(dir + "busy.ani", std::ios::binary).write(reinterpret_cast<const char*>(ani.data()),
                                                          static_cast<std::streamsize>(ani.size()));
  std::ofstream pack(dir + "pack.dat", std::ios::binary);
  pack << std::string(1024, 'x');
  pack.write(reinterpret_cast<const char*>(ani.data()), static_cast<std::streamsize>(ani.size()));
  pack.close();
  Script s("extras", R"(DIALOG CREATE,Extras,100,100,360,260,CLICK,RESIZABLE
DIALOG ADD,STYLE,Big,,14,BU,,NAVY,Gauge,,,,BLACK,YELLOW
%S = @error()
OPTION ERRORTRAP,T1
DIALOG ADD,STYLE,big,,,,,
:T1
%S = %S/@error()
DIALOG ADD,SCOPE,Sc1,,,,,25,,FAST,Gauge
DIALOG ADD,SHAPE,Sh1,60,10,,,YELLOW,BLUE,,CIRCLE,CLICK,HAND
DIALOG ADD,COLORGRID,Cg,60,70,,,3,,CLICK
DIALOG ADD,GRADIENT,Gr,10,120,100,40,RED,BLUE,,LEFTTORIGHT
DIALOG ADD,ANIICON,Ai,170,10,,,busy.ani
DIALOG ADD,ANIICON,Ai2,170,50
DIALOG SET,Ai2,pack.dat|1024
%R = @ok()
DIALOG SET,Ai2,missing.ani
%R = %R/@ok()
DIALOG ADD,LEVEL,Lv,10,240,,,60,,Gauge
DIALOG ADD,TASKICON,Tray,,Extras are running
DIALOG ADD,TEXT,T1,200,120,,,Styled text,,Big
DIALOG ADD,BUTTON,Done,230,280
DIALOG SET,Sc1,75
DIALOG SET,Sh1,LIME;;ROUNDSQUARE
DIALOG SET,Tray,Still running
OPTION ERRORTRAP,T2
DIALOG ADD,COLORGRID,Bad,60,200,,,x
:T2
%S = %S/@error()
OPTION ERRORTRAP,T3
DIALOG ADD,DDEITEM,Item
:T3
%S = %S/@error()
OPTION ERRORTRAP,T4
DIALOG ADD,SHAPE,Sh2,10,300,20,20,,,,WOBBLE
:T4
%S = %S/@error()
DIALOG REMOVE,Gauge
OPTION ERRORTRAP,T5
DIALOG REMOVE,Gauge
:T5
%S = %S/@error()
DIALOG SHOW
LIST CREATE,1
:loop
WAIT EVENT
%E = @event()
LIST ADD,1,%E @click(BXY) @mousedown(LR)
IF @equal(%E,CLICK)
  DIALOG SET,Gr,;;;FIT
END
IF @equal(%E,DONEBUTTON)
  LIST ADD,1,%R %S
  LIST SAVEFILE,1,events.txt
  EXIT
END
GOTO loop
)");
  ASSERT_TRUE(s.Started());
  HWND dlg = dlgdriver::WaitForDialog(s.Pid(), "Extras");
  ASSERT_NE(dlg, nullptr);
  Sleep(500);
  EXPECT_TRUE(SaveWindowShot(dlg, "extras_dialog"));
  std::vector<Control> all = dlgdriver::Controls(dlg);
  SCOPED_TRACE(Describe(all));
  struct Expected {
    const char* cls;
    int top, left, width, height;
  };
  const Expected table[] = {
      {"TScope", 10, 10, 100, 40},         {"TTLMShape", 60, 10, 50, 50},     {"TTLMColorGrd", 60, 70, 100, 100},
      {"TGradientPanel", 10, 120, 100, 40}, {"TAniIcon", 170, 10, 32, 32},    {"TIndicator", 10, 240, 24, 150},
  };
  for (const Expected& e : table) ExpectPlace(FindAt(all, e.cls, e.top, e.left), e.top, e.left, e.width, e.height);
  EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const Control& c) { return c.cls == "TTLMShape"; }), 2)
      << "a shape with an unknown figure word is still made";
  const Control* tray = dlgdriver::FindControl(all, "", "TTLMTaskIcon");
  ASSERT_NE(tray, nullptr);
  EXPECT_FALSE(tray->visible) << "the tray icon's window only takes the shell's notifications";
  const Control* text = dlgdriver::FindControl(all, "Styled text");
  ASSERT_NE(text, nullptr);
  // The style's 14-point bold font: the text sizes itself in it (the dialog's font gives 18 pixels).
  EXPECT_GE(text->height, MulDiv(14, 96, 72)) << "a text in the style's font";

  // The user: a click on the shape, on a cell of the grid, a right press on the grid, a press on the
  // dialog itself (which turns the gradient into the dialog's background), the tray icon, a resize.
  const Control* shape = FindAt(all, "TTLMShape", 60, 10);
  const Control* grid = dlgdriver::FindControl(all, "", "TTLMColorGrd");
  ASSERT_TRUE(shape && grid);
  dlgdriver::Click(shape->hwnd);
  Sleep(300);
  dlgdriver::Click(grid->hwnd);
  Sleep(300);
  PostMessageA(grid->hwnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 10));
  PostMessageA(grid->hwnd, WM_RBUTTONUP, 0, MAKELPARAM(10, 10));
  Sleep(300);
  PostMessageA(dlg, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(250, 200));
  PostMessageA(dlg, WM_LBUTTONUP, 0, MAKELPARAM(250, 200));
  Sleep(300);
  // What the shell sends when the icon is clicked: the icon's id and the mouse message.
  PostMessageA(tray->hwnd, WM_USER, static_cast<WPARAM>(GetDlgCtrlID(tray->hwnd)), WM_LBUTTONUP);
  Sleep(300);
  RECT r;
  GetWindowRect(dlg, &r);
  SetWindowPos(dlg, nullptr, 0, 0, r.right - r.left + 40, r.bottom - r.top + 30, SWP_NOMOVE | SWP_NOZORDER);
  Sleep(300);
  all = dlgdriver::Controls(dlg);
  const Control* gradient = dlgdriver::FindControl(all, "", "TGradientPanel");
  ExpectPlace(gradient, 0, 0, 400, 290);
  EXPECT_TRUE(SaveWindowShot(dlg, "extras_dialog_fitted"));
  const Control* done = dlgdriver::FindControl(all, "Done", "Button");
  ASSERT_NE(done, nullptr);
  PostMessageA(done->hwnd, BM_CLICK, 0, 0);
  EXPECT_EQ(s.Exit(), 0);
  const std::vector<std::string> events = s.Events();
  ASSERT_EQ(events.size(), 8u) << ::testing::PrintToString(events);
  EXPECT_EQ(events[0], "SH1CLICK |-1|-1 ");
  EXPECT_EQ(events[1], "CGCLICK |-1|-1 ");
  EXPECT_EQ(events[2], "CGCLICK RIGHT|-1|-1 ");
  // The button may still count as held when the script reads it: the release is posted after the
  // press, and a loaded machine can run the script in between.
  EXPECT_EQ(events[3].rfind("CLICK LEFT|250|200 ", 0), 0u) << events[3];
  EXPECT_EQ(events[4].rfind("TRAYCLICK LEFT|", 0), 0u) << events[4];
  EXPECT_EQ(events[5].rfind("RESIZE ", 0), 0u) << events[5];
  EXPECT_EQ(events[6].rfind("DONEBUTTON", 0), 0u);
  EXPECT_EQ(events[7], "1/ 0/3/21/21/16/23") << "the stored animation loads, a missing one does not";
}

// The command id of the menu item captioned `caption` (shortcut text after a tab ignored), or 0.
UINT MenuItemId(HMENU menu, const std::string& caption, HMENU* owner = nullptr) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    char text[128] = {};
    GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    std::string plain = text;
    plain = plain.substr(0, plain.find('\t'));
    if (HMENU sub = GetSubMenu(menu, i)) {
      if (UINT id = MenuItemId(sub, caption, owner)) return id;
    } else if (plain == caption) {
      if (owner) *owner = menu;
      return GetMenuItemID(menu, i);
    }
  }
  return 0;
}

const char* kScriptKey = "HKCU\\Software\\Norvane\\TLM\\5.0\\UserScripts\\setup";

TEST(DialogsE2E, MenusPostTheirCaptionsAndPositionsAreSavedAndRestored) {
  Capture("reg delete " + std::string(kScriptKey) + " /f");
  Capture("reg add " + std::string(kScriptKey) + " /v \"Save As\" /d 1 /f");
  Capture("reg add " + std::string(kScriptKey) + "\\MenuCtrl /v Open /d x /f");
  const std::string source = WithLoop(R"(DIALOG CREATE,Menus,100,100,300,150,SAVEPOS Main,RESIZABLE
DIALOG ADD,MENU,&File,&Open|Ctrl+O,&Save As,-,E&xit|Ctrl+Q
DIALOG ADD,MENU,&Help
DIALOG ADD,BUTTON,Done
DIALOG SHOW
)");
  {
    Script s("menus", source);
    ASSERT_TRUE(s.Started());
    HWND dlg = dlgdriver::WaitForDialog(s.Pid(), "Menus");
    ASSERT_NE(dlg, nullptr);
    RECT client;
    GetClientRect(dlg, &client);
    EXPECT_EQ(client.bottom, 150) << "the menu bar does not take the client area's room";
    EXPECT_NE(GetMenu(dlg), nullptr);
    // As a user would: the keyboard, through the menu bar's access keys and the items' shortcuts.
    // Open is disabled by the script's key (MenuCtrl), so Alt+F, O chooses nothing.
    SetForegroundWindow(dlg);
    Sleep(200);
    dlgdriver::Key('F', false, true);
    dlgdriver::Key('O');
    dlgdriver::Key(VK_ESCAPE);
    dlgdriver::Key(VK_ESCAPE);
    dlgdriver::Key('F', false, true);
    dlgdriver::Key('S');
    dlgdriver::Key('H', false, true);
    dlgdriver::Key('O', false, false, true);  // a disabled item's shortcut does nothing either
    dlgdriver::Key('Q', false, false, true);
    // Moved and sized by the user: saved when the dialog goes at the end of the script.
    SetWindowPos(dlg, nullptr, 200, 150, 400, 250, SWP_NOZORDER);
    Sleep(200);
    const std::vector<Control> all = dlgdriver::Controls(dlg);
    const Control* done = dlgdriver::FindControl(all, "Done");
    ASSERT_NE(done, nullptr);
    PostMessageA(done->hwnd, BM_CLICK, 0, 0);
    EXPECT_EQ(s.Exit(), 0);
    // The user's resize of the RESIZABLE dialog is an event too.
    EXPECT_EQ(s.Events(),
              (std::vector<std::string>{"SAVE ASMENU", "HELPMENU", "EXITMENU", "RESIZE", "DONEBUTTON", ""}));
  }
  const std::string reg = Capture("reg query " + std::string(kScriptKey) + " /v \"DialogPos Main\"");
  EXPECT_NE(reg.find("REG_BINARY    0000000096000000C800000090010000FA000000"), std::string::npos) << reg;
  {
    Script s("menus", source);
    ASSERT_TRUE(s.Started());
    HWND dlg = dlgdriver::WaitForDialog(s.Pid(), "Menus");
    ASSERT_NE(dlg, nullptr);
    RECT r;
    GetWindowRect(dlg, &r);
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.top, 150);
    EXPECT_EQ(r.right - r.left, 400);
    EXPECT_EQ(r.bottom - r.top, 250);
    const std::vector<Control> all = dlgdriver::Controls(dlg);
    const Control* done = dlgdriver::FindControl(all, "Done");
    ASSERT_NE(done, nullptr);
    PostMessageA(done->hwnd, BM_CLICK, 0, 0);
    EXPECT_EQ(s.Exit(), 0);
  }
}

// A shaped dialog is its frame and its elements: an INV shape gives its figure, an INV bitmap its
// pixels other than the top-left one's colour, a button its rectangle. Its magnet moves it onto a
// screen edge it was dropped near, until the script switches the magnet off.
TEST(DialogsE2E, ShapedDialogRegionAndTheMagnet) {
  const std::string dir = ScriptDir("shaped");
  WriteLogo(dir + "logo.bmp");
  Script s("shaped", R"(DIALOG CREATE,Shaped,200,300,240,170,INVISIBLE,SNAP
DIALOG ADD,SHAPE,Disc,20,20,100,100,RED,BLACK,,CIRCLE,INV
DIALOG ADD,BITMAP,Logo,20,140,48,48,logo.bmp,,INV,CLICK
DIALOG ADD,BUTTON,Off,90,150
DIALOG ADD,BUTTON,Done,120,150
DIALOG ADD,PIECHART,Pie,130,20,60,30,25
DIALOG SHOW
LIST CREATE,1
:loop
WAIT EVENT
%E = @event()
LIST ADD,1,%E @click(BXY)
IF @equal(%E,OFFBUTTON)
  DIALOG SNAP,OFF
END
IF @equal(%E,DONEBUTTON)
  LIST SAVEFILE,1,events.txt
  EXIT
END
GOTO loop
)");
  ASSERT_TRUE(s.Started());
  HWND dlg = dlgdriver::WaitForDialog(s.Pid(), "Shaped");
  ASSERT_NE(dlg, nullptr);
  Sleep(500);
  EXPECT_TRUE(SaveWindowShot(dlg, "shaped_dialog"));
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(dlg, region), ERROR);
  RECT window;
  GetWindowRect(dlg, &window);
  POINT origin{0, 0};
  ClientToScreen(dlg, &origin);
  const int cx = origin.x - window.left, cy = origin.y - window.top;  // the client area in the window
  // Points as the script places them; on a finer screen (dpi_wine_test.sh) the dialog and its
  // elements grow by as much as its client area has.
  RECT client;
  GetClientRect(dlg, &client);
  const double sx = client.right / 240.0, sy = client.bottom / 170.0;
  auto at = [&](int x, int y) { return POINT{cx + static_cast<int>(x * sx), cy + static_cast<int>(y * sy)}; };
  struct Probe {
    int x, y;  // client coordinates, except the caption's
    bool inside;
    const char* what;
  };
  const Probe probes[] = {
      {70, 70, true, "the disc's centre"},        {22, 22, false, "the corner of the disc's box"},
      {164, 44, true, "the bitmap's yellow dot"}, {142, 22, false, "the bitmap's blue background"},
      {182, 132, true, "a button"},               {5, 150, false, "the empty client area"},
      {50, 137, true, "the pie's face"},          {21, 131, false, "the corner of the pie's box"},
  };
  for (const Probe& p : probes) EXPECT_EQ(PtInRegion(region, at(p.x, p.y).x, at(p.x, p.y).y) != 0, p.inside) << p.what;
  EXPECT_TRUE(PtInRegion(region, (window.right - window.left) / 2, cy / 2)) << "the caption";
  DeleteObject(region);

  auto dropAt = [&](int left, int top) {
    SetWindowPos(dlg, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SendMessageA(dlg, WM_EXITSIZEMOVE, 0, 0);  // what the end of the user's drag sends
    RECT r;
    GetWindowRect(dlg, &r);
    return std::vector<long>{r.left, r.top};
  };
  EXPECT_EQ(dropAt(40, 300), (std::vector<long>{0, 300})) << "40 pixels from the left edge: snapped";
  EXPECT_EQ(dropAt(200, 300), (std::vector<long>{200, 300})) << "far from every edge: stays";
  // The shell's notice that the task bar changed: the dialog snaps again.
  SetWindowPos(dlg, nullptr, 40, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  SendMessageA(dlg, 1122, 0, 0);
  RECT snapped;
  GetWindowRect(dlg, &snapped);
  EXPECT_EQ((std::vector<long>{snapped.left, snapped.top}), (std::vector<long>{0, 300})) << "the task bar changed";
  const std::vector<Control> all = dlgdriver::Controls(dlg);
  // A bitmap's click is the mouse press, with its point (in the script's units).
  const Control* logo = dlgdriver::FindControl(all, "", "TTLMBitmap");
  ASSERT_NE(logo, nullptr);
  PostMessageA(logo->hwnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(std::lround(24 * sx), std::lround(25 * sy)));
  Sleep(300);
  const Control* off = dlgdriver::FindControl(all, "Off", "Button");
  const Control* done = dlgdriver::FindControl(all, "Done", "Button");
  ASSERT_TRUE(off && done);
  PostMessageA(off->hwnd, BM_CLICK, 0, 0);
  Sleep(400);
  EXPECT_EQ(dropAt(40, 300), (std::vector<long>{40, 300})) << "DIALOG SNAP OFF";
  PostMessageA(done->hwnd, BM_CLICK, 0, 0);
  EXPECT_EQ(s.Exit(), 0);
  // A button's click leaves the last element click as it was.
  EXPECT_EQ(s.Events(),
            (std::vector<std::string>{"LOGOCLICK RIGHT|24|25", "OFFBUTTON RIGHT|24|25", "DONEBUTTON RIGHT|24|25"}));
}

// A DESIGN dialog: a press on any element selects it (CLICK with the point, nothing else runs), the
// script attaches the handle, the user nudges and drags the element (CHANGE) and Del posts DELETE.
TEST(DialogsE2E, DesignModeSelectsMovesAndDeletesElements) {
  Script s("design", R"(DIALOG CREATE,Designer,100,100,300,200,DESIGN
DIALOG ADD,BUTTON,B1,20,20
DIALOG ADD,EDIT,E1,60,20,,,text,,EXIT
DIALOG ADD,GROUP,G1,100,20,150,60,Box
DIALOG ADD,CHECK,C1,120,30,100,,Inside
DIALOG ADD,BUTTON,Done,150,200
DIALOG SHOW
LIST CREATE,1
:loop
WAIT EVENT
%E = @event()
LIST ADD,1,%E @click(BXY) @dlgpos(B1,TLWH)
IF @equal(%E,B1CLICK)
  DIALOG ATTACH,B1
END
IF @equal(%E,DELETE)
  DIALOG REMOVE,B1
END
IF @equal(%E,DONECLICK)
  LIST SAVEFILE,1,events.txt
  EXIT
END
GOTO loop
)");
  ASSERT_TRUE(s.Started());
  HWND dlg = dlgdriver::WaitForDialog(s.Pid(), "Designer");
  ASSERT_NE(dlg, nullptr);
  std::vector<Control> all = dlgdriver::Controls(dlg);
  SCOPED_TRACE(Describe(all));
  const Control* b1 = dlgdriver::FindControl(all, "B1", "Button");
  ASSERT_NE(b1, nullptr);
  PostMessageA(b1->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 6));
  PostMessageA(b1->hwnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 6));
  Sleep(400);
  all = dlgdriver::Controls(dlg);
  const Control* handle = dlgdriver::FindControl(all, "", "TTLMHandle");
  ASSERT_NE(handle, nullptr);
  EXPECT_TRUE(handle->visible);
  ExpectPlace(handle, 18, 18, 64 + 5, 24 + 5);  // 2 pixels outside left and top, 3 right and bottom
  PostMessageA(handle->hwnd, WM_KEYDOWN, VK_RIGHT, 0);
  PostMessageA(handle->hwnd, WM_KEYUP, VK_RIGHT, 0);
  Sleep(300);
  // A drag of the element's middle by (10, 20).
  PostMessageA(handle->hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(30, 14));
  PostMessageA(handle->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 14));
  PostMessageA(handle->hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(40, 34));
  PostMessageA(handle->hwnd, WM_LBUTTONUP, 0, MAKELPARAM(40, 34));
  Sleep(300);
  PostMessageA(handle->hwnd, WM_KEYDOWN, VK_DELETE, 0);
  PostMessageA(handle->hwnd, WM_KEYUP, VK_DELETE, 0);
  Sleep(300);
  const Control* check = dlgdriver::FindControl(all, "Inside", "Button");
  const Control* edit = dlgdriver::FindControl(all, "text", "Edit");
  const Control* done = dlgdriver::FindControl(all, "Done", "Button");
  ASSERT_TRUE(check && edit && done);
  PostMessageA(check->hwnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(3, 4));
  PostMessageA(check->hwnd, WM_RBUTTONUP, 0, MAKELPARAM(3, 4));
  Sleep(300);
  dlgdriver::Click(edit->hwnd);
  Sleep(300);
  PostMessageA(dlg, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(280, 10));
  Sleep(300);
  dlgdriver::Click(done->hwnd);
  EXPECT_EQ(s.Exit(), 0);
  // Each line: the event, the last click, B1's place (all 0 once removed: the handle let go of it first).
  EXPECT_EQ(s.Events(),
            (std::vector<std::string>{"B1CLICK LEFT|5|6 20|20|64|24", "B1CHANGE LEFT|5|6 20|21|64|24",
                                      "B1CHANGE LEFT|5|6 40|31|64|24", "DELETE LEFT|5|6 40|31|64|24",
                                      "C1CLICK RIGHT|3|4 0|0|0|0", "E1CLICK LEFT|88|8 0|0|0|0",
                                      "CLICK LEFT|280|10 0|0|0|0", "DONECLICK LEFT|32|12 0|0|0|0"}));
}

// An installer-style dialog as the user sees it, saved for a person to look at (SHOT_DIR).
TEST(DialogsE2E, InstallerStyleDialogOnScreen) {
  const std::string dir = ScriptDir("installer");
  WriteLogo(dir + "logo.bmp");
  Script s("installer", WithLoop(R"(DIALOG CREATE,Quenby Setup,-1,-1,424,300
DIALOG ADD,BITMAP,Logo,10,10,48,48,logo.bmp
DIALOG ADD,TEXT,Intro,14,70,330,40,Welcome to the Dahdit setup. Choose where to install it and what to include.
DIALOG ADD,TEXT,FolderLabel,68,10,,,Install folder:
DIALOG ADD,EDIT,Folder,86,10,300,,C:\Program Files\Dahdit
DIALOG ADD,GROUP,Parts,120,10,190,90,Components
DIALOG ADD,CHECK,Trainer,140,20,160,,Morse trainer,1
DIALOG ADD,CHECK,Samples,160,20,160,,Sample texts,1
DIALOG ADD,CHECK,Lame,180,20,160,,MP3 export
DIALOG ADD,RADIO,Shortcuts,120,215,190,,Shortcuts,Desktop and menu|Menu only|None,Menu only
DIALOG ADD,PROGRESS,Bar,222,10,400,20,60,,SMOOTH
DIALOG ADD,BITBTN,Help,256,10,32,32,logo.bmp,,Help
DIALOG ADD,LEVEL,Disk,120,405,10,90,40
DIALOG ADD,BUTTON,Back,262,190,,,< &Back
DIALOG ADD,BUTTON,Install,262,262,,,&Install,,DEFAULT
DIALOG ADD,BUTTON,Done,262,340,70,,Cancel
DIALOG SHOW
)",
                                 "@dlgtext(Trainer)/@dlgtext(Lame)/@dlgtext(Shortcuts)/@dlgtext(Folder)"));
  ASSERT_TRUE(s.Started());
  HWND dlg = dlgdriver::WaitForDialog(s.Pid(), "Quenby Setup");
  ASSERT_NE(dlg, nullptr);
  Sleep(500);
  EXPECT_TRUE(SaveWindowShot(dlg, "installer_dialog"));
  const std::vector<Control> all = dlgdriver::Controls(dlg);
  // The bit button, clicked as a user would: its event comes before the one that ends the script.
  const Control* help = nullptr;
  for (const Control& c : all)
    if (c.top == 256 && c.left == 10) help = &c;
  ASSERT_NE(help, nullptr);
  EXPECT_EQ((std::vector<int>{help->width, help->height}), (std::vector<int>{32, 32}));
  dlgdriver::Click(help->hwnd);
  const Control* done = dlgdriver::FindControl(all, "Cancel", "Button");
  ASSERT_NE(done, nullptr);
  PostMessageA(done->hwnd, BM_CLICK, 0, 0);
  EXPECT_EQ(s.Exit(), 0);
  EXPECT_EQ(s.Events(), (std::vector<std::string>{"HELPBUTTON", "DONEBUTTON", "1//Menu only/C:\\Program Files\\Dahdit"}));
}

}  // namespace
