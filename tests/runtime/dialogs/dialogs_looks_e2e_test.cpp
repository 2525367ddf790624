// How script dialogs look inside the real program, themed as the program's manifest makes them:
// colours, pictures and transparency read from the screen's pixels, and what lands inside containers.
// The shots stay in the build folder (SHOT_DIR) for a person to look at.
#include <windows.h>

#include <commctrl.h>

#include <cmath>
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

// How many pixels of `area` (client coordinates of `control`) have the colour.
int CountColour(const Shot& shot, HWND control, RECT area, COLORREF colour) {
  int n = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) n += shot.At(control, x, y) == colour;
  return n;
}

// The screen's pixels per inch, as the programs of this run see them.
int ScreenPpi() {
  HDC dc = GetDC(nullptr);
  const int ppi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  return ppi;
}

// Where a case keeps its shot: SHOT_DIR/NAME.bmp, NAME_144.bmp on a screen of 144 pixels per inch.
std::string ShotPath(const std::string& name) {
  const int ppi = ScreenPpi();
  return dlgdriver::WinPath(std::string(SHOT_DIR) + "/" + name + (ppi == 96 ? "" : "_" + std::to_string(ppi)) + ".bmp");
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
  EXPECT_TRUE(shot.Save(ShotPath("style_colours")));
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
  // Places as the script gives them, give or take the inner edits' frames and the rounding; on a
  // finer screen (dpi_wine_test.sh) the elements stand as much further out as the dialog has grown.
  RECT client;
  GetClientRect(dlg, &client);
  const double sx = client.right / 560.0, sy = client.bottom / 440.0;
  for (const Probe& p : probes) {
    const Control* c = nullptr;
    const int top = static_cast<int>(std::lround(p.top * sy)), left = static_cast<int>(std::lround(p.left * sx));
    for (const Control& x : all)
      if (x.cls == p.cls && std::abs(x.top - top) <= 4 && std::abs(x.left - left) <= 4) c = &x;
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
  EXPECT_TRUE(shot.Save(ShotPath("transparent_banner")));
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
  const Control* spin = anis[0]->top < anis[1]->top ? anis[0] : anis[1];  // the upper one
  const Control* solid = spin == anis[0] ? anis[1] : anis[0];
  EXPECT_EQ(Hex(shot.At(spin->hwnd, 2, 2)), Hex(shot.At(band->hwnd, spin->left + 2, 66))) << "around the frame";
  EXPECT_EQ(Hex(shot.At(solid->hwnd, 2, 2)), "008000") << "a style's background";
  // Its frame (32 pixels square at 96, in red, green or blue) grows with the layout.
  RECT client;
  GetClientRect(dlg, &client);
  const double grown = client.right / 400.0;
  int frame = 0;
  for (COLORREF c : {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)})
    frame += CountColour(shot, solid->hwnd, {0, 0, solid->width, solid->height}, c);
  EXPECT_GT(frame, 800 * grown * grown) << "the frame";
  // The user's real mouse on the transparent animation's corner, over the gradient.
  dlgdriver::MouseClick(spin->hwnd, 3, 3);
  const Control* done = dlgdriver::FindControl(all, "Done", "Button");
  ASSERT_NE(done, nullptr);
  PostMessageA(done->hwnd, BM_CLICK, 0, 0);
  EXPECT_EQ(s.Exit(), 0);
  EXPECT_EQ(s.Events(), (std::vector<std::string>{"SPINCLICK", "DONEBUTTON", ""}));
}

// Pictures from every source: resources of the program, a file, a picture stored inside a larger
// file, icons of an icon file; glyphs from icons; item images of bit lists, bit combos and tables,
// loaded once per source and shared, with the program's DEFAULT picture for one that cannot be had.
TEST(DialogLooksE2E, PicturesAndItemImagesFromEverySource) {
  const std::string dir = ScriptDir("pictures");
  constexpr COLORREF kDisc = RGB(0, 160, 60), kApp = RGB(200, 0, 160);
  constexpr COLORREF kBlue = RGB(0x10, 0x40, 0xA0), kYellow = RGB(0xFF, 0xD0, 0x00);
  WriteLogo(dir + "logo.bmp");
  WriteIcon(dir + "disc.ico", kDisc);
  WriteImageResources(dir + "images.res", kApp);
  {
    std::ifstream logo(dir + "logo.bmp", std::ios::binary);
    std::ofstream pack(dir + "pics.dat", std::ios::binary);
    pack << std::string(1024, 'x') << logo.rdbuf();
  }
  std::ofstream(dir + "bad.bmp") << "not a picture";
  ScriptOptions packed;
  packed.pack = "--res \"" + dir + "images.res\"";
  Script s("pictures", WithLoop(R"(DIALOG CREATE,Pictures,60,100,520,400
DIALOG ADD,BITMAP,Gone,60,400,,,missing.bmp
%S = @error()
OPTION ERRORTRAP,T1
DIALOG ADD,BITMAP,NoRes,10,400,,,#nothere.bmp
:T1
%S = %S/@error()
OPTION ERRORTRAP,T2
DIALOG ADD,BITMAP,Bad,10,450,,,bad.bmp
:T2
%S = %S/@error()
DIALOG ADD,BITMAP,Res,10,10,,,#logo.bmp
DIALOG ADD,BITMAP,Offset,10,70,,,pics.dat|1024
DIALOG ADD,BITMAP,Ico,10,130,,,disc.ico
DIALOG ADD,BITMAP,IcoRes,10,180,,,#app.ico
DIALOG ADD,BITBTN,IcoBtn,70,10,40,40,disc.ico
DIALOG ADD,BITBTN,ResBtn,70,60,56,56,#logo.bmp
DIALOG ADD,BITMAP,Later,70,130,48,48
DIALOG SET,Later,disc.ico
%R = @ok()
DIALOG SET,Later,missing.bmp
%R = %R/@ok()
OPTION ERRORTRAP,T3
DIALOG SET,Later,#nothere.bmp
:T3
%R = %R/@ok()@error()
DIALOG SET,Later,#logo.bmp
DIALOG ADD,TAB,Pages,140,10,300,200,One|Two
DIALOG ADD,BITLIST,Items,170,20,150,140
LIST ADD,Items,Disc|disc.ico
LIST ADD,Items,Logo|#logo.bmp
LIST ADD,Items,Plain
LIST ADD,Items,Again|disc.ico
LIST ADD,Items,Fallback|missing.bmp
DIALOG ADD,BITCOMBO,Pick,170,180,120
LIST ADD,Pick,Disc|disc.ico
LIST SEEK,Pick,0
DIALOG ADD,TABLE,Tbl,140,320,180,120,Name|Size
LIST ADD,Tbl,pear@chr(9)10|#logo.bmp
LIST ADD,Tbl,apple@chr(9)9
DIALOG ADD,BUTTON,Done,360,10
DIALOG SHOW
)",
                                 "%S/%R/@count(Items)/@item(Items,3)/@item(Tbl,1)"),
           packed);
  ASSERT_TRUE(s.Started());
  HWND dlg = dlgdriver::WaitForDialog(s.Pid(), "Pictures");
  ASSERT_NE(dlg, nullptr);
  Sleep(700);
  const Shot shot(dlg);
  EXPECT_TRUE(shot.Save(ShotPath("pictures")));
  const std::vector<Control> all = dlgdriver::Controls(dlg);
  SCOPED_TRACE(Describe(all));
  // Each picture at a point of its own: the logo's blue corner and yellow dot, the icons' discs.
  struct Probe {
    const char* cls;
    int top, left, x, y;
    COLORREF colour;
    const char* what;
  };
  const Probe probes[] = {
      {"TTLMBitmap", 10, 10, 4, 4, kBlue, "bitmap resource"},
      {"TTLMBitmap", 10, 10, 24, 24, kYellow, "bitmap resource"},
      {"TTLMBitmap", 10, 70, 24, 24, kYellow, "picture at byte 1024"},
      {"TTLMBitmap", 10, 130, 16, 16, kDisc, "icon file"},
      {"TTLMBitmap", 10, 180, 16, 16, kApp, "icon resource"},
      {"TTLMBitBtn", 70, 10, 20, 20, kDisc, "glyph from an icon file"},
      {"TTLMBitBtn", 70, 60, 28, 28, kYellow, "glyph from a bitmap resource"},
      {"TTLMBitmap", 70, 130, 4, 4, kBlue, "set later"},
  };
  for (const Probe& p : probes) {
    const Control* c = FindAt(all, p.cls, p.top, p.left);
    ASSERT_NE(c, nullptr) << p.what;
    EXPECT_EQ(Hex(shot.At(c->hwnd, p.x, p.y)), Hex(p.colour)) << p.what;
  }
  const Control* ico = FindAt(all, "TTLMBitmap", 10, 130);
  EXPECT_EQ((std::vector<int>{ico->width, ico->height}), (std::vector<int>{32, 32})) << "sized to the icon";
  EXPECT_EQ(Hex(shot.At(ico->hwnd, 1, 1)), Hex(shot.At(dlg, 300, 20))) << "the dialog shows around the disc";
  // Icon 0 of the program (its first icon group: APP) in the caption, left of the title.
  EXPECT_GT(CountColour(shot, dlg, {-4, -26, 22, 0}, kApp), 40) << "the dialog has the program's icon";

  // Item images: each row's picture 4 pixels in from the left, 16 pixels wide.
  const Control* items = dlgdriver::FindControl(all, "", "ListBox");
  ASSERT_NE(items, nullptr);
  auto imageArea = [&](int row) {
    RECT r{};
    SendMessageA(items->hwnd, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    return RECT{r.left + 4, r.top, r.left + 20, r.bottom};
  };
  EXPECT_GT(CountColour(shot, items->hwnd, imageArea(0), kDisc), 60) << "an icon's image";
  EXPECT_GT(CountColour(shot, items->hwnd, imageArea(1), kYellow), 10) << "a bitmap resource's image";
  EXPECT_EQ(CountColour(shot, items->hwnd, imageArea(2), RGB(255, 255, 255)), 16 * 18) << "no image";
  EXPECT_GT(CountColour(shot, items->hwnd, imageArea(4), kYellow), 10) << "the DEFAULT picture";
  EXPECT_EQ(SendMessageA(items->hwnd, LB_GETITEMDATA, 3, 0), SendMessageA(items->hwnd, LB_GETITEMDATA, 0, 0))
      << "one source, one image";
  const Control* pick = dlgdriver::FindControl(all, "", "ComboBox");
  ASSERT_NE(pick, nullptr);
  EXPECT_GT(CountColour(shot, pick->hwnd, {2, 2, 30, pick->height - 2}, kDisc), 60) << "the bit combo's item";
  const Control* table = dlgdriver::FindControl(all, "", "SysListView32");
  ASSERT_NE(table, nullptr);
  const RECT row0 = dlgdriver::ListViewItemRect(table->hwnd, 0), row1 = dlgdriver::ListViewItemRect(table->hwnd, 1);
  EXPECT_GT(CountColour(shot, table->hwnd, {row0.left, row0.top, row0.left + 24, row0.bottom}, kYellow), 10);
  EXPECT_EQ(CountColour(shot, table->hwnd, {row1.left, row1.top, row1.left + 24, row1.bottom}, kYellow), 0);

  const Control* done = dlgdriver::FindControl(all, "Done", "Button");
  ASSERT_NE(done, nullptr);
  PostMessageA(done->hwnd, BM_CLICK, 0, 0);
  EXPECT_EQ(s.Exit(), 0);
  EXPECT_EQ(s.Events(), (std::vector<std::string>{"DONEBUTTON", "0/37/20/1//137/5/Again/apple\t9"}));
}

// An installer-style dialog, written for 96 pixels per inch, on the screen this run has (the suite
// runs it at 96; dpi_wine_test.sh again at 144): the layout grows with the dialog font, so every
// caption fits its element at any resolution. Its shot, installer_PPI, is kept for a person to look
// at: a logo from a resource on a gradient under a transparent heading, a tab with a bit list
// showing item images, an icon button, themed.
TEST(DialogLooksE2E, InstallerDialogScalesWithItsFont) {
  const int ppi = ScreenPpi();
  const std::string dir = ScriptDir("scaled");
  constexpr COLORREF kDisc = RGB(0, 160, 60);
  WriteIcon(dir + "disc.ico", kDisc);
  WriteImageResources(dir + "images.res", RGB(200, 0, 160));
  ScriptOptions packed;
  packed.pack = "--res \"" + dir + "images.res\"";
  Script s("scaled", WithLoop(R"(DIALOG CREATE,Quenby Setup,-1,-1,440,330
DIALOG ADD,STYLE,Head,,11,B,,255|255|255
DIALOG ADD,STYLE,Sub,,,,,220|230|255
DIALOG ADD,GRADIENT,Band,0,0,440,56,0|40|120,90|140|220,,LEFTTORIGHT
DIALOG ADD,BITMAP,Logo,4,8,48,48,#logo.bmp
DIALOG ADD,TEXT,Heading,8,66,,,Dahdit Setup,,Head
DIALOG ADD,TEXT,Tagline,32,66,,,Morse code practice: choose what to install.,,Sub
DIALOG ADD,TAB,Pages,66,10,420,206,Components|Folder
DIALOG ADD,BITLIST,Parts,98,20,200,120
LIST ADD,Parts,Morse trainer|disc.ico
LIST ADD,Parts,Practice texts|#logo.bmp
LIST ADD,Parts,MP3 export|disc.ico
DIALOG ADD,TEXT,Note,98,232,188,64,Choose the parts to install. Each part shows its picture in the list.
DIALOG ADD,CHECK,Desk,170,232,188,,Create a desktop shortcut,1
DIALOG ADD,CHECK,Menu,194,232,188,,Create a Start-menu shortcut,1
DIALOG ADD,TEXT,Needed,244,20,,,Space required: 1220 KB
DIALOG ADD,BITBTN,Help,286,10,36,36,disc.ico,,Help
DIALOG ADD,BUTTON,Back,294,206,,,< &Back
DIALOG ADD,BUTTON,Next,294,282,,,&Next >,,DEFAULT
DIALOG ADD,BUTTON,Done,294,358,72,,Cancel
DIALOG SHOW
)"),
           packed);
  ASSERT_TRUE(s.Started());
  HWND dlg = dlgdriver::WaitForDialog(s.Pid(), "Quenby Setup");
  ASSERT_NE(dlg, nullptr);
  Sleep(700);
  const Shot shot(dlg);
  EXPECT_TRUE(shot.Save(dlgdriver::WinPath(std::string(SHOT_DIR) + "/installer_" + std::to_string(ppi) + ".bmp")));
  const std::vector<Control> all = dlgdriver::Controls(dlg);
  SCOPED_TRACE(Describe(all));
  // Larger by about as much as the screen is finer.
  RECT client;
  GetClientRect(dlg, &client);
  const double grown = client.right / 440.0, finer = ppi / 96.0;
  EXPECT_GE(grown, finer * 0.9) << client.right << " wide at " << ppi;
  EXPECT_LE(grown, finer * 1.2) << client.right << " wide at " << ppi;
  // Nothing cut off: every caption in the dialog's font fits its element (the heading has a font of
  // its own) and every element lies inside the dialog.
  std::vector<dlgdriver::Cut> cuts = dlgdriver::CutOff(dlg);
  std::erase_if(cuts, [](const dlgdriver::Cut& c) { return c.caption == "Dahdit Setup"; });
  EXPECT_TRUE(cuts.empty()) << dlgdriver::Describe(cuts);
  // The transparent heading shows the gradient (one colour a column) above its letters.
  const Control* band = dlgdriver::FindControl(all, "", "TGradientPanel");
  const Control* heading = dlgdriver::FindControl(all, "Dahdit Setup", "Static");
  ASSERT_TRUE(band && heading);
  for (int x = 0; x < heading->width; x += 9)
    EXPECT_EQ(Hex(shot.At(heading->hwnd, x, 0)), Hex(shot.At(band->hwnd, heading->left + x, band->height - 2)))
        << "column " << x;
  const Control* logo = dlgdriver::FindControl(all, "", "TTLMBitmap");
  ASSERT_NE(logo, nullptr);
  // The logo from a resource, grown with the layout: its disc in the middle of the place made for it
  // and its own background reaching the far corner.
  EXPECT_EQ(Hex(shot.At(logo->hwnd, logo->width / 2, logo->height / 2)), "FFD000") << "the logo from a resource";
  EXPECT_EQ(Hex(shot.At(logo->hwnd, logo->width - 3, logo->height - 3)), "1040A0") << "the logo fills its place";
  const Control* parts = dlgdriver::FindControl(all, "", "ListBox");
  ASSERT_NE(parts, nullptr);
  RECT row{};
  SendMessageA(parts->hwnd, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
  // The first row's image, grown with the layout: its disc of about 150 pixels at 96.
  EXPECT_GT(CountColour(shot, parts->hwnd, row, kDisc), 100 * grown * grown) << "item images";
  // The icon button's glyph grows as well: its disc of about 700 pixels at 96.
  const Control* help = dlgdriver::FindControl(all, "", "TTLMBitBtn");
  ASSERT_NE(help, nullptr);
  EXPECT_GT(CountColour(shot, help->hwnd, {0, 0, help->width, help->height}, kDisc), 600 * grown * grown) << "the glyph";
  const Control* done = dlgdriver::FindControl(all, "Cancel", "Button");
  ASSERT_NE(done, nullptr);
  PostMessageA(done->hwnd, BM_CLICK, 0, 0);
  EXPECT_EQ(s.Exit(), 0);
}

}  // namespace
