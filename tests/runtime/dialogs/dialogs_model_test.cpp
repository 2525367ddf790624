// The dialog model through the DIALOG command, with a stand-in for the windows that records what was
// asked of them: placement defaults, the container search, the close rules and error codes.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScriptHarness.h"
#include "builtins/Builtins.h"
#include "builtins/Commands.h"
#include "dialogs/DialogList.h"
#include "dialogs/Elements.h"
#include "dialogs/Images.h"
#include "language/DialogPlatform.h"
#include "language/Events.h"
#include "language/Interpreter.h"
#include "language/LibraryPlatform.h"
#include "language/Runtime.h"

namespace taluma::test {
namespace {

class FakeDialogs : public DialogPlatform {
 public:
  std::vector<ElementSpec> made;
  std::map<ElementHandle, std::string> texts;
  std::vector<DialogFrame> frames;
  DialogWindow CreateDialogWindow(const DialogFrame& f) override {
    frames.push_back(f);
    return static_cast<DialogWindow>(frames.size());
  }
  ElementHandle CreateElement(DialogWindow, const ElementSpec& s) override {
    made.push_back(s);
    const auto h = static_cast<ElementHandle>(100 + made.size());
    texts[h] = s.caption;
    return h;
  }
  ElementPlace PlaceOf(ElementHandle e) override {
    const ElementSpec& s = made[e - 101];
    return {s.top, s.left, s.width, s.height};
  }
  void SetElementText(ElementHandle e, const std::string& t) override { texts[e] = t; }
  std::string ElementText(ElementHandle e) override { return texts[e]; }
  std::vector<MenuSpec> menus;
  void AddMenu(DialogWindow, const MenuSpec& m) override { menus.push_back(m); }
  std::map<ElementHandle, int> positions;
  void SetGaugePosition(ElementHandle e, int p) override { positions[e] = p; }
  int GaugePosition(ElementHandle e) override { return positions[e]; }
  struct Figure {
    std::int64_t c1, c2;
    int variant;
    unsigned flags;
  };
  std::vector<Figure> figures;
  std::vector<std::pair<int, std::string>> cursors;
  void SetAppCursor(int slot, const std::string& file) override { cursors.emplace_back(slot, file); }
  void SetFigure(ElementHandle, std::int64_t c1, std::int64_t c2, int variant, unsigned flags) override {
    figures.push_back({c1, c2, variant, flags});
  }
  std::vector<std::vector<int>> dates;  // year, month, day as SetDate got them
  std::vector<std::pair<int, bool>> sorts;  // column (0 the caption), descending
  void SortItems(ElementHandle, int column, bool descending) override { sorts.emplace_back(column, descending); }
  bool SetDate(ElementHandle, int y, int m, int d) override {
    dates.push_back({y, m, d});
    return m >= 1 && m <= 12 && d >= 1 && d <= 31;
  }
  // Pictures load as `pictures` says for the source (Loaded when it says nothing); item images get
  // the next index unless their source starts with "bad".
  std::map<std::string, PictureLoad> pictures;
  std::vector<std::string> pictureSources;
  PictureLoad LoadPicture(ElementHandle, const std::string& source) override {
    pictureSources.push_back(source);
    const auto it = pictures.find(source);
    return it == pictures.end() ? PictureLoad::Loaded : it->second;
  }
  std::vector<std::string> itemImages;  // "source,index" as AddItemImage got them
  int AddItemImage(DialogWindow, const std::string& source, int index) override {
    if (source.rfind("bad", 0) == 0) return -1;
    itemImages.push_back(source + "," + std::to_string(index));
    return static_cast<int>(itemImages.size()) - 1;
  }
  std::vector<std::pair<std::string, int>> inserted;  // text, image
  void InsertItem(ElementHandle, int, const std::string& text, int image) override { inserted.emplace_back(text, image); }
  void RequestClose(DialogWindow w) override {
    if (dialogs::CloseQuery(w) == dialogs::CloseAction::Free) dialogs::FreeDialog(dialogs::IndexOf(w));
  }
};

class DialogModel : public ::testing::Test {
 protected:
  void SetUp() override {
    SetPlatform(&platform_);
    Install(&fake_);
  }
  void TearDown() override {
    Install(static_cast<DialogPlatform*>(nullptr));
    SetPlatform(nullptr);
  }
  // Runs the lines; returns the error code left.
  int Run(const std::vector<std::string>& source) {
    SourceMapper mapper;
    for (const std::string& s : source) lines_.push_back(mapper.MapLine(s));
    InstallBuiltins();
    InitInterpreter(lines_, {"C:\\setup.exe", "C:\\", "setup.exe", ""}, {});
    const int code = FinalErrorCode();
    TheRuntime().finished = false;  // as while the script runs: the close rules depend on it
    return code;
  }
  std::string Events() {
    std::string out;
    while (auto e = TakeEvent()) out += e->name + "@" + std::to_string(e->dialog) + " ";
    return out;
  }
  LineStore lines_;
  RecordingPlatform platform_;
  FakeDialogs fake_;
};

TEST_F(DialogModel, BareButtonTakesItsDefaultsAndGroupsAdoptWhatLandsInside) {
  EXPECT_EQ(Run({"DIALOG CREATE, Setup", "DIALOG ADD, BUTTON, OK", "DIALOG ADD, GROUP, G, 20, 30, 200, 100, Options",
                 "DIALOG ADD, CHECK, C1, 40, 50", "DIALOG ADD, BUTTON, Later, 300, 50"}),
            0);
  ASSERT_EQ(fake_.made.size(), 4u);
  const ElementSpec& ok = fake_.made[0];
  EXPECT_EQ(ok.caption, "OK");
  EXPECT_EQ((std::vector<int>{ok.top, ok.left, ok.width, ok.height}), (std::vector<int>{10, 10, 64, 24}));
  EXPECT_EQ(ok.parent, 0u);
  const ElementSpec& check = fake_.made[2];
  EXPECT_EQ(check.parent, 102u);  // the group box
  EXPECT_EQ((std::vector<int>{check.top, check.left, check.width}), (std::vector<int>{20, 20, 180}));
  EXPECT_EQ(fake_.made[3].parent, 0u);
  EXPECT_TRUE(fake_.frames[0].centred);
  EXPECT_EQ(fake_.frames[0].width, 224);
}

TEST_F(DialogModel, DesignModeIgnoresPaintAndSavePosInAnyOrder) {
  EXPECT_EQ(Run({"DIALOG CREATE, D, 1, 1, 100, 100, PAINT, SAVEPOS x, DESIGN",
                 "DIALOG CREATE, E, 1, 1, 100, 100, DESIGN, PAINT, SAVEPOS y"}),
            0);
  ASSERT_EQ(fake_.frames.size(), 2u);
  ASSERT_EQ(dialogs::DialogList().size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(fake_.frames[i].design) << i;
    EXPECT_FALSE(fake_.frames[i].paint) << i;
    EXPECT_EQ(dialogs::DialogList()[i]->savePosName, "") << i;
  }
}

// DDESERVER makes the first dialog a server ("System" without a topic); its DDEITEM elements hold
// published texts, read back trimmed. A later dialog cannot serve, and no other dialog takes items.
TEST_F(DialogModel, DdeServerAndItsItems) {
  EXPECT_EQ(Run({"DIALOG CREATE, S, , , , , DDESERVER Chat", "DIALOG ADD, DDEITEM, Msg", "DIALOG SET, Msg,  hi  ",
                 "%A = [@dlgtext(Msg)]"}),
            0);
  EXPECT_EQ(fake_.frames[0].ddeTopic, "Chat");
  ASSERT_EQ(fake_.made.size(), 1u);
  EXPECT_EQ(fake_.made[0].kind, ElementKind::DdeItem);
  EXPECT_EQ(TheRuntime().frames.back()[10], "[hi]");
  struct Case {
    std::vector<std::string> source;
    int error;
    const char* topic;
  };
  const Case cases[] = {
      {{"DIALOG CREATE, S, , , , , DDESERVER"}, 0, "System"},
      {{"DIALOG CREATE, S", "DIALOG CREATE, T, , , , , DDESERVER"}, 16, ""},
      {{"DIALOG CREATE, S", "DIALOG ADD, DDEITEM, Msg"}, 21, ""},
      {{"DIALOG CREATE, S, , , , , DDESERVER", "DIALOG ADD, DDEITEM, 1x"}, 23, "System"},
  };
  for (const Case& c : cases) {
    lines_.clear();
    fake_ = FakeDialogs();
    EXPECT_EQ(Run(c.source), c.error) << c.source.back();
    EXPECT_EQ(fake_.frames.empty() ? "" : fake_.frames[0].ddeTopic, c.topic) << c.source.back();
    EXPECT_TRUE(fake_.made.empty()) << c.source.back();
  }
}

TEST_F(DialogModel, ErrorsOfTheFamily) {
  struct Case {
    std::vector<std::string> source;
    int error;
  };
  const Case cases[] = {
      {{"DIALOG SHOW"}, 22},                                   // no dialog yet
      {{"%A = @dlgtext(x)"}, 22},
      {{"DIALOG CREATE, T, , , , , NOSUCH"}, 14},              // unknown style word: nothing created
      {{"DIALOG CREATE, T", "DIALOG ADD, WIDGET, W"}, 14},     // unknown element type
      {{"DIALOG CREATE, T", "DIALOG ADD, BUTTON, 1x"}, 23},    // not an identifier
      {{"DIALOG CREATE, T", "DIALOG ADD, BUTTON, B", "DIALOG ADD, EDIT, b"}, 21},  // names are unique
      {{"DIALOG CREATE, T", "DIALOG ADD, EDIT, E, , , , , , , BOLDLY"}, 16},       // unknown style word
      {{"DIALOG CREATE, T", "DIALOG SET, nothing, x"}, 23},
      {{"DIALOG CREATE, T", "DIALOG ADD, BUTTON, B", "%A = @dlgtext(B)"}, 23},      // a button has no value
      {{"DIALOG CREATE, T", "DIALOG SELECT, 1"}, 18},
      {{"DIALOG CREATE, T", "DIALOG FROB"}, 14},
  };
  for (const Case& c : cases) {
    lines_.clear();
    fake_ = FakeDialogs();
    EXPECT_EQ(Run(c.source), c.error) << c.source.back();
  }
}

TEST_F(DialogModel, TextsRoundTripAndRadioHeightIsPerItem) {
  EXPECT_EQ(Run({"DIALOG CREATE, T", "DIALOG ADD, EDIT, Path, , , , , C:\\App", "DIALOG SET, Path, D:\\Other",
                 "%A = @dlgtext(Path)", "DIALOG CLEAR, Path", "%B = [@dlgtext(Path)]",
                 "DIALOG ADD, RADIO, R, 60, 10, , , Kind, one|two|three, TWO"}),
            0);
  EXPECT_EQ(TheRuntime().frames.back()[10], "D:\\Other");
  EXPECT_EQ(TheRuntime().frames.back()[11], "[]");
  ASSERT_EQ(fake_.made.size(), 2u);
  EXPECT_EQ(fake_.made[1].height, 72);
  EXPECT_EQ(fake_.made[1].selected, 1);
}

// A dialog written for 96 pixels per inch on a screen of 144 whose dialog font is 1.5 times as wide
// and 1.6 times as tall there: without OPTION SCALE places and sizes grow with the font (rounded) and
// @DLGPOS gives back the script's own numbers; OPTION SCALE 96 scales by the resolution (truncated);
// OPTION SCALE 0 leaves them as written. Sizes given in pixels (a radio's rows, a status panel) grow
// with the font only; a row's height (a check box's default) is the screen's own under OPTION SCALE. A
// click's point reaches @CLICK in the script's units too.
TEST_F(DialogModel, LayoutScalesWithTheFontUnlessOptionScaleSaysOtherwise) {
  class FinerScreen : public FakeDialogs {
    int PixelsPerInch() override { return 144; }
    FontScale DialogFontScale() override { return {150, 100, 160, 100}; }
  };
  struct Case {
    const char* option;
    std::vector<int> frame, button, radio;  // width and height; top, left, width and height; height
    int panel;
    const char* pos;
    std::vector<int> click;  // a press at 30, 32 pixels as @CLICK gives it
    int row;                 // a check box's height, none given
  };
  const Case cases[] = {
      {"", {660, 528}, {16, 15, 96, 38}, {115}, 90, "10|10|64|24", {20, 20}, 29},
      {"OPTION SCALE, 96", {660, 495}, {15, 15, 96, 36}, {72}, 60, "10|10|64|24", {20, 21}, 26},
      {"OPTION SCALE, 0", {440, 330}, {10, 10, 64, 24}, {72}, 60, "10|10|64|24", {30, 32}, 26},
  };
  for (const Case& c : cases) {
    lines_.clear();
    FinerScreen screen;
    Install(&screen);
    EXPECT_EQ(Run({c.option, "DIALOG CREATE, T, -1, -1, 440, 330", "DIALOG ADD, BUTTON, B, 10, 10",
                   "DIALOG ADD, RADIO, R, 60, 10, 100, , Kind, one|two|three", "DIALOG ADD, STATUS, SB, A[60]|B",
                   "DIALOG ADD, CHECK, C, 100, 10", "%A = @dlgpos(B, TLWH)"}),
              0)
        << c.option;
    ASSERT_EQ(screen.made.size(), 4u) << c.option;
    EXPECT_EQ((std::vector<int>{screen.frames[0].width, screen.frames[0].height}), c.frame) << c.option;
    const ElementSpec& b = screen.made[0];
    EXPECT_EQ((std::vector<int>{b.top, b.left, b.width, b.height}), c.button) << c.option;
    EXPECT_EQ(std::vector<int>{screen.made[1].height}, c.radio) << c.option;
    EXPECT_EQ(screen.made[2].panelWidths.front(), c.panel) << c.option;
    EXPECT_EQ(screen.made[3].height, c.row) << c.option;
    EXPECT_EQ(TheRuntime().frames.back()[10], c.pos) << c.option;
    dialogs::ElementPressed(dialogs::DialogList().front()->window, "BCLICK", 0, 30, 32, false);
    const ClickInfo& click = TheRuntime().dialogInput.lastClick;
    EXPECT_EQ((std::vector<int>{click.x, click.y}), c.click) << c.option;
    Install(&fake_);
  }
}

// PARSE stores to element names as an assignment does: into the current dialog's element, as DIALOG
// SET puts a value; a name no element has is error 5, and with no dialog open nothing happens.
TEST_F(DialogModel, ParseIntoElementNamesSetsTheElements) {
  EXPECT_EQ(Run({"PARSE \"NOWHERE\", v", "DIALOG CREATE, T", "DIALOG ADD, EDIT, Path", "DIALOG ADD, TEXT, Label",
                 "PARSE \"PATH;%A;LABEL\", C:\\App|x|Ready", "%B = @dlgtext(Path)/@dlgtext(Label)"}),
            0);
  EXPECT_EQ(TheRuntime().frames.back()[10], "x");
  EXPECT_EQ(TheRuntime().frames.back()[11], "C:\\App/Ready");
  lines_.clear();
  EXPECT_EQ(Run({"DIALOG CREATE, T", "DIALOG ADD, EDIT, Path", "PARSE \"PATH;MISSING\", a|b"}), 5);
  EXPECT_EQ(fake_.texts[dialogs::DialogList()[0]->elements[0].handle], "a");
}

TEST_F(DialogModel, CloseRulesKeepTheMainDialogAndFreeASecondOnlyWhenAllowed) {
  EXPECT_EQ(Run({"DIALOG CREATE, Main", "DIALOG CREATE, Second"}), 0);
  const DialogWindow second = dialogs::DialogList()[1]->window;
  // The user's close box on the second dialog: CLOSE is posted, the dialog stays.
  EXPECT_EQ(dialogs::CloseQuery(second), dialogs::CloseAction::Keep);
  EXPECT_EQ(dialogs::CloseQuery(second), dialogs::CloseAction::Keep);  // a repeat collapses
  EXPECT_EQ(Events(), "CLOSE@1 ");
  EXPECT_EQ(dialogs::CloseQuery(dialogs::DialogList()[0]->window), dialogs::CloseAction::Keep);
  EXPECT_EQ(Events(), "CLOSE@0 ");
  dialogs::DialogList()[1]->mayClose = true;
  EXPECT_EQ(dialogs::CloseQuery(second), dialogs::CloseAction::Free);
}

TEST_F(DialogModel, StatusPanelsVerticalTrackBarsAndMenus) {
  EXPECT_EQ(Run({"DIALOG CREATE, T", "DIALOG ADD, STATUS, sb, Ready|Line 1[60C]|",
                 "DIALOG ADD, STATUS, plain, Just text", "DIALOG ADD, TRACKBAR, TB, 10, 10, 180, 24, 20, , , VERTICAL",
                 "DIALOG SET, TB, 30", "%A = @dlgtext(TB)",
                 "DIALOG ADD, MENU, &File, &Open|Ctrl+O, -, E&xit, , Ignored", "DIALOG ADD, MENU, &Help"}),
            0);
  ASSERT_EQ(fake_.made.size(), 3u);
  const ElementSpec& sb = fake_.made[0];
  EXPECT_EQ(sb.name, "SB");  // status bars are named in upper case
  // Two panels and the empty one appended; a trailing "|" adds none.
  EXPECT_EQ(sb.items, (std::vector<std::string>{"Ready", "Line 1", ""}));
  EXPECT_EQ(sb.panelWidths, (std::vector<int>{-1, 60, -1}));
  EXPECT_EQ(sb.panelAligns, (std::vector<int>{0, 2, 0}));
  EXPECT_TRUE(fake_.made[1].items.empty());
  EXPECT_EQ(fake_.made[1].caption, "Just text");
  const ElementSpec& tb = fake_.made[2];
  // Sizes swapped; the position 20 is shown as 80 so that it reads back as 20; ticks default to 10.
  EXPECT_EQ((std::vector<int>{tb.width, tb.height, tb.position, tb.tickFrequency}), (std::vector<int>{24, 180, 80, 10}));
  EXPECT_EQ(fake_.positions[103], 70);  // the thumb of a vertical bar set to 30
  EXPECT_EQ(TheRuntime().frames.back()[10], "30");
  ASSERT_EQ(fake_.menus.size(), 2u);
  ASSERT_EQ(fake_.menus[0].items.size(), 3u);  // up to the first empty field
  EXPECT_EQ(fake_.menus[0].items[0].caption, "&Open");
  EXPECT_EQ(fake_.menus[0].items[0].shortcut, 0x4000 | 'O');
  EXPECT_TRUE(fake_.menus[1].items.empty());
  dialogs::MenuChosen(dialogs::DialogList()[0]->window, "&Save As");
  EXPECT_EQ(Events(), "SAVE ASMENU@0 ");
}

TEST_F(DialogModel, DecorativeElementsReadTheirWordsAndStylesApplyTheirParts) {
  EXPECT_EQ(Run({"DIALOG CREATE, T",
                 "DIALOG ADD, STYLE, Head, Arial, 4, bux, , NAVY, Dark, , 12, C, BLACK, LIME",
                 "DIALOG ADD, SCOPE, Sc, , , , , 25, , slow, Dark, cross",
                 "DIALOG ADD, GRADIENT, Gr, , , , , RED, nocolour, , RIGHTTOLEFT, FIT",
                 "DIALOG ADD, SHAPE, Sh, , , , , , BLUE, , ROUNDSQUARE, INV, CLICK, No",
                 "DIALOG ADD, ANIICON, Ai, , , , , , , TRANSPARENT, NONE",
                 "DIALOG ADD, COLORGRID, Cg, , , , , 3, , Head",
                 "DIALOG ADD, TEXT, Tx, , , , , Hello, , Head, Dark",
                 "DIALOG ADD, LEVEL, Lv, , , , , , , Head",
                 "DIALOG SET, Gr, ;YELLOW;ELLIPTICOUT;fittod",
                 "DIALOG SET, Sh, bad;;CIRCLE-ish",
                 "DIALOG SET, Sc, 80"}),
            0);
  ASSERT_EQ(fake_.made.size(), 7u);
  const ElementSpec& sc = fake_.made[0];
  EXPECT_EQ((std::vector<int>{sc.width, sc.height, sc.position, sc.variant, sc.cursor}),
            (std::vector<int>{100, 40, 25, 100, 3}));
  EXPECT_TRUE(sc.styled);
  EXPECT_EQ(sc.style.background, 0);  // a gauge takes both colours of a style with a background
  const ElementSpec& gr = fake_.made[1];
  EXPECT_EQ((std::vector<std::int64_t>{gr.width, gr.height, gr.colour1, gr.colour2, gr.variant}),
            (std::vector<std::int64_t>{50, 50, 0x0000FF, -1, 3}));
  EXPECT_TRUE(gr.flags & kElemFitToDialog);
  const ElementSpec& sh = fake_.made[2];
  EXPECT_EQ((std::vector<std::int64_t>{sh.colour1, sh.colour2, sh.variant, sh.cursor}),
            (std::vector<std::int64_t>{-1, 0xFF0000, 3, 18}));  // NO: the "not allowed" cursor
  EXPECT_TRUE((sh.flags & kElemInvisible) && (sh.flags & kElemClick));
  EXPECT_EQ(fake_.made[3].cursor, 1);
  EXPECT_TRUE(fake_.made[3].flags & kElemTransparent);
  const ElementSpec& cg = fake_.made[4];
  EXPECT_EQ(cg.position, 3);
  EXPECT_TRUE(cg.styled);
  EXPECT_EQ(cg.style.background, -1) << "a colour grid takes only a background";
  // A text takes the last style's font, alignment and colours; a size below 6 keeps the dialog's.
  const ElementSpec& tx = fake_.made[5];
  EXPECT_EQ(tx.style.size, 12);
  EXPECT_EQ(tx.style.align, 2);
  EXPECT_FALSE(tx.style.bold);
  EXPECT_EQ(tx.style.text, 0x00FF00);
  EXPECT_EQ(tx.style.background, 0);
  // A gauge named a style without a background: its colours stay.
  EXPECT_EQ(fake_.made[6].style.text, -1);
  const TextStyle* head = dialogs::FindStyle(*dialogs::DialogList()[0], "head");
  ASSERT_NE(head, nullptr);
  EXPECT_EQ((std::vector<int>{head->size, head->bold, head->underline, head->italic}), (std::vector<int>{0, 1, 1, 0}));
  ASSERT_EQ(fake_.figures.size(), 2u);
  EXPECT_EQ((std::vector<std::int64_t>{fake_.figures[0].c1, fake_.figures[0].c2, fake_.figures[0].variant}),
            (std::vector<std::int64_t>{-1, 0x00FFFF, 15}));
  EXPECT_TRUE(fake_.figures[0].flags & kElemFitToDialog);
  EXPECT_EQ(fake_.figures[1].variant, 5) << "a shape word counts on its first six letters";
  EXPECT_EQ(fake_.positions[101], 80);

  struct Case {
    std::vector<std::string> source;
    int error;
  };
  const Case cases[] = {
      {{"DIALOG ADD, STYLE, S1", "DIALOG ADD, STYLE, s1, , , , , , S2"}, 3},  // a style name once per dialog
      {{"DIALOG ADD, COLORGRID, G, , , , , three"}, 21},
      {{"DIALOG ADD, GRADIENT, G, , , , , , , , WOBBLY"}, 16},
      {{"DIALOG ADD, SCOPE, S, , , , , , , FASTER"}, 16},  // whole words only
      {{"DIALOG ADD, DDEITEM, Item"}, 21},                 // no DDE server to join
      {{"DIALOG ADD, TASKICON, 9lives"}, 23},
      {{"DIALOG ADD, SCOPE, S", "DIALOG CLEAR, S"}, 23},
      {{"DIALOG ADD, STYLE, Gone", "DIALOG REMOVE, gone", "DIALOG REMOVE, gone"}, 23},
  };
  for (const Case& c : cases) {
    lines_.clear();
    fake_ = FakeDialogs();
    std::vector<std::string> source{"DIALOG CREATE, T"};
    source.insert(source.end(), c.source.begin(), c.source.end());
    EXPECT_EQ(Run(source), c.error) << c.source.back();
  }
}

TEST_F(DialogModel, DialogCursorNamesASlotOrACustomCursor) {
  EXPECT_EQ(Run({"DIALOG CREATE, T", "DIALOG CURSOR, No", "DIALOG CURSOR, none", "DIALOG CURSOR, Hand",
                 "DIALOG CURSOR, SQLWAIT", "DIALOG CURSOR", "DIALOG CURSOR, CUSTOM, #pics\\Arrow.cur",
                 "DIALOG CURSOR, busy.ani"}),
            0);
  EXPECT_EQ(fake_.cursors, (std::vector<std::pair<int, std::string>>{
                               {18, ""}, {1, ""}, {21, ""}, {17, ""}, {0, ""}, {22, "#ARROW"}, {22, "busy.ani"}}));
  lines_.clear();
  EXPECT_EQ(Run({"DIALOG CREATE, T", "DIALOG CURSOR, CUSTOM"}), 2);  // the file is required
}

TEST(DialogFields, FieldListCutsLongRestsAndContainersNest) {
  dialogs::FieldList f(std::string("a\0", 2) + std::string(2000, 'x'));
  EXPECT_EQ(f.NextField(), "a");
  EXPECT_EQ(f.NextField().size(), 1024u);
  EXPECT_EQ(f.NextField(), "");
  int top = 45, left = 45;
  // An outer box at (10,10) and an inner one at (20,20) inside it.
  EXPECT_EQ(dialogs::FindContainer({{1, 0, 10, 10, 100, 100}, {2, 1, 20, 20, 50, 50}}, top, left), 2u);
  EXPECT_EQ(top, 15);
  EXPECT_EQ(left, 15);
}

TEST(DialogImages, SourcesSplitIntoResourceOrFileAndIndex) {
  struct Case {
    const char* source;
    bool commaToo;
    bool resource;
    const char* name;
    const char* extension;
    int index;
  };
  const Case cases[] = {
      {"#logo.bmp", false, true, "LOGO", ".BMP", 0},
      {"#C:\\pics\\Splash-Screen.ico|2", false, true, "SPLASH-S", ".ICO", 2},
      {"#$MAIN", false, true, "$MAIN", "", 0},
      {"pics.dat|1024", false, false, "pics.dat", ".DAT", 1024},
      {"pics.dat|x", false, false, "pics.dat", ".DAT", 0},
      {"C:\\dir.x\\app.exe,3", true, false, "C:\\dir.x\\app.exe", ".EXE", 3},
      {"app.exe,3|1", true, false, "app.exe", ".EXE", 0},  // the comma comes first: "3|1" is no number
      {"plain", false, false, "plain", "", 0},
  };
  for (const Case& c : cases) {
    const dialogs::ImageRef r = dialogs::ParseImageRef(c.source, c.commaToo);
    EXPECT_EQ(r.resource, c.resource) << c.source;
    EXPECT_EQ(r.name, c.name) << c.source;
    EXPECT_EQ(r.extension, c.extension) << c.source;
    EXPECT_EQ(r.index, c.index) << c.source;
  }
  // The key: MD5 of the source without its "#", index included.
  EXPECT_EQ(dialogs::ItemImageKey("#logo.bmp"), "b0db564ae2bd1c7cbf54863f6057867c");
  EXPECT_EQ(dialogs::ItemImageKey("logo.bmp"), dialogs::ItemImageKey("#logo.bmp"));
  EXPECT_EQ(dialogs::SplitItemText("Disc| disc.ico|2 ", '|').image, "disc.ico|2");
  EXPECT_EQ(dialogs::SplitItemText("Plain", '|').image, "");
}

// Item images: one load per source, shared by every element of the dialog; the text before the
// field separator is the item; plain lists keep the whole text.
TEST_F(DialogModel, ItemImagesLoadOncePerSourceAndPlainListsKeepTheirText) {
  EXPECT_EQ(Run({"DIALOG CREATE, T", "DIALOG ADD, BITLIST, A", "DIALOG ADD, TABLE, B, , , , , Name",
                 "DIALOG ADD, LIST, C", "LIST ADD, A, One|disc.ico", "LIST ADD, A, Two|#logo.bmp|1",
                 "LIST ADD, B, Three|disc.ico", "LIST ADD, A, Four", "LIST ADD, A, Five|bad.ico",
                 "LIST ADD, C, Six|disc.ico"}),
            0);
  EXPECT_EQ(fake_.itemImages, (std::vector<std::string>{"disc.ico,0", "#logo.bmp,1"})) << "an icon index after \"|\"";
  EXPECT_EQ(fake_.inserted, (std::vector<std::pair<std::string, int>>{
                                {"One", 0}, {"Two", 1}, {"Three", 0}, {"Four", -1}, {"Five", -1}, {"Six|disc.ico", -1}}));
}

// A picture that loads, one whose file exists nowhere, one that is no picture, one whose resource
// is missing: the errors at creation and the OK flag of DIALOG SET.
TEST_F(DialogModel, PicturesReportWhatLoadingCameTo) {
  fake_.pictures = {{"gone.bmp", PictureLoad::NotFound}, {"bad.bmp", PictureLoad::Unreadable},
                    {"#nothere", PictureLoad::NoResource}};
  struct Case {
    const char* line;
    int error;
    bool ok;
  };
  const Case cases[] = {
      {"DIALOG ADD, BITMAP, P, , , , , good.bmp", 0, true},
      {"DIALOG ADD, BITMAP, P, , , , , gone.bmp", 0, true},
      {"DIALOG ADD, BITMAP, P, , , , , bad.bmp", 20, true},
      {"DIALOG ADD, BITBTN, P, , , , , bad.bmp", 0, true},
      {"DIALOG ADD, BITMAP, P, , , , , #nothere", 37, true},
      {"DIALOG ADD, TASKICON, P, bad.bmp", 20, true},
      {"DIALOG SET, Q, good.bmp", 0, true},
      {"DIALOG SET, Q, gone.bmp", 0, false},
      {"DIALOG SET, Q, bad.bmp", 0, false},
      {"DIALOG SET, Q, #nothere", 37, true},
  };
  for (const Case& c : cases) {
    lines_.clear();
    const auto pictures = fake_.pictures;
    fake_ = FakeDialogs();
    fake_.pictures = pictures;
    EXPECT_EQ(Run({"DIALOG CREATE, T", "DIALOG ADD, BITMAP, Q", c.line}), c.error) << c.line;
    EXPECT_EQ(TheRuntime().okFlag, c.ok) << c.line;
  }
}

TEST_F(DialogModel, ListLikeElementsReadTheirFieldsAndWords) {
  struct Case {
    std::string add;  // after "DIALOG ADD, "
    int error;
    std::vector<int> place;  // top, left, width, height
    int position;            // SPIN value, CALENDAR month
    std::vector<int> limits;  // SPIN: min or 0x7fff when not set, then max likewise
    unsigned flags;
  };
  constexpr int kNone = 0x7fff;
  const Case cases[] = {
      {"LIST, L", 0, {10, 10, 180, 8 * 18}, 0, {kNone, kNone}, 0},
      // MULTI is the keyword, not the MULTIDRAG cursor.
      {"LIST, L, 5, 6, , , , SORTED, MULTI, CLICK, DBLCLICK", 0, {5, 6, 180, 144}, 0, {kNone, kNone},
       kElemSorted | kElemMulti | kElemClick | kElemDblClick},
      {"COMBO, C, , , , , v, , LIST, EXIT", 0, {10, 10, 180, 18}, 0, {kNone, kNone}, kElemDropDownList | kElemExit},
      {"COMBO, C, , , , , , , DBLCLICK", 16, {10, 10, 180, 18}, 0, {kNone, kNone}, 0},
      {"TABLE, T, , , , , A|B, , COLUMNSORT", 0, {10, 10, 180, 144}, 0, {kNone, kNone}, kElemColumnSort},
      {"TAB, P, , , , , One|Two", 0, {10, 10, 220, 140}, 0, {kNone, kNone}, 0},
      {"SPIN, S, , , , , 10, 5", 0, {10, 10, 100, 24}, 10, {10, kNone}, 0},       // a single number: the minimum
      {"SPIN, S, , , , , 1|5, 9", 0, {10, 10, 100, 24}, 5, {1, 5}, 0},
      {"SPIN, S, , , , , 9|5, 7", 0, {10, 10, 100, 24}, 5, {kNone, 5}, 0},       // 9 is not below 5: no minimum
      {"SPIN, S, , , , , x|y, 3, , CLI, NOEDIT", 0, {10, 10, 100, 24}, 3, {kNone, kNone}, kElemClick | kElemNoEdit},
      {"SPIN, S, , , , , , , , EDIT", 16, {10, 10, 100, 24}, 0, {kNone, kNone}, 0},  // inside NOEDIT: no word
      {"CALENDAR, K, , , , , 3, , NOGRID, NOBORDER", 0, {10, 10, 0, 0}, 3, {kNone, kNone},
       kElemNoGrid | kElemNoBorder},
      {"CALENDAR, K, , , , , 13", 0, {10, 10, 0, 0}, 0, {kNone, kNone}, 0},
      {"TIME, W, , , , , , LOW", 0, {10, 10, 100, 24}, 0, {kNone, kNone}, kElemLowered},
  };
  for (const Case& c : cases) {
    lines_.clear();
    fake_ = FakeDialogs();
    EXPECT_EQ(Run({"DIALOG CREATE, T", "DIALOG ADD, " + c.add}), c.error) << c.add;
    ASSERT_EQ(fake_.made.size(), 1u) << c.add;
    const ElementSpec& e = fake_.made[0];
    EXPECT_EQ((std::vector<int>{e.top, e.left, e.width, e.height}), c.place) << c.add;
    EXPECT_EQ(e.position, c.position) << c.add;
    EXPECT_EQ((std::vector<int>{e.hasMin ? e.minValue : kNone, e.hasMax ? e.maxValue : kNone}), c.limits) << c.add;
    EXPECT_EQ(e.flags, c.flags) << c.add;
  }
}

TEST_F(DialogModel, TableColumnsTabCaptionsAndCalendarDates) {
  EXPECT_EQ(Run({"DIALOG CREATE, T", "DIALOG ADD, TABLE, Tbl, , , , , Name|Size[60R]|When[C]| Note [x]|Big[99999999999L]",
                 "DIALOG ADD, TAB, Pages, 200, 10, , , One|Two", "DIALOG ADD, BUTTON, In, 220, 20",
                 "DIALOG ADD, CALENDAR, Cal, 10, 300", "DIALOG SET, Cal, 2|29|2004", "DIALOG SET, Cal, 7/14/2006",
                 "LIST SORT, Tbl, 2", "LIST REVERSE, Tbl", "LIST SORT, Tbl, 0", "%A = @dlgtext(Tbl)"}),
            0);
  EXPECT_EQ(fake_.sorts, (std::vector<std::pair<int, bool>>{{1, false}, {0, true}, {0, false}}));
  EXPECT_FALSE(TheRuntime().okFlag) << "a table with no current row";
  const ElementSpec& table = fake_.made[0];
  EXPECT_EQ(table.items, (std::vector<std::string>{"Name", "Size", "When", "Note", "Big"}));
  EXPECT_EQ(table.panelWidths, (std::vector<int>{-1, 60, 80, 80, 32767}));
  EXPECT_EQ(table.panelAligns, (std::vector<int>{0, 1, 2, 0, 0}));
  EXPECT_EQ(fake_.made[2].parent, 102u) << "a tab strip is a container";
  EXPECT_EQ(fake_.dates, (std::vector<std::vector<int>>{{2004, 2, 29}, {2006, 7, 14}}));
  for (const char* bad : {"DIALOG SET, Cal, 2|30", "DIALOG SET, Cal, 13|1|2004", "DIALOG SET, Cal, a|b|c"}) {
    lines_.clear();
    fake_ = FakeDialogs();
    EXPECT_EQ(Run({"DIALOG CREATE, T", "DIALOG ADD, CALENDAR, Cal", bad}), 14) << bad;
  }
  for (const char* none : {"DIALOG CLEAR, T1", "DIALOG SET, W, x", "%A = @dlgtext(P)"}) {
    lines_.clear();
    fake_ = FakeDialogs();
    EXPECT_EQ(Run({"DIALOG CREATE, T", "DIALOG ADD, TABLE, T1", "DIALOG ADD, TIME, W", "DIALOG ADD, TAB, P", none}), 23)
        << none;
  }
  // A width too long for a number is capped, for status panels as for columns (it used to throw).
  lines_.clear();
  fake_ = FakeDialogs();
  EXPECT_EQ(Run({"DIALOG CREATE, T", "DIALOG ADD, STATUS, big, A|B[99999999999R]"}), 0);
  ASSERT_EQ(fake_.made.size(), 1u);
  EXPECT_EQ(fake_.made[0].panelWidths, (std::vector<int>{-1, 32767, -1}));
  // A list box or combo box keeps its own order: LIST SORT is refused.
  lines_.clear();
  fake_ = FakeDialogs();
  EXPECT_EQ(Run({"DIALOG CREATE, T", "DIALOG ADD, LIST, L", "LIST SORT, L"}), 4);
}


// An extension library offering the element type GAUGE ("~GAUGE" in its name list): it records every
// message as its fields up to the first empty one, joined by '/' (so a message ends in '/'), and
// answers chosen statuses.
class GaugeLibrary : public LibraryPlatform {
 public:
  enum Entry : EntryPoint { kInit = 1, kCommand, kFunc, kStat };
  std::vector<std::string> messages;
  ModuleToken OpenModule(const std::string&) override { return 7; }
  EntryPoint FindEntry(ModuleToken, const std::string& name) override {
    const char* kNames[] = {"Init", "CommandProc", "FuncProc", "StatProc"};
    for (EntryPoint i = 0; i < 4; ++i)
      if (name == kNames[i]) return i + 1;
    return 0;
  }
  NativeCallResult CallEntry(EntryPoint entry, const LibArgSlots& a, bool) override {
    switch (entry) {
      case kInit: return {false, 1, "~GAUGE|GAUGECMD"};
      case kCommand: {
        const std::vector<std::string> f = Record(a[0]);
        const std::string& value = f.size() > 3 ? f[3] : f.back();
        if (value == "crash" || (f[1] == "REMOVE" && f[2] == "Boom")) return {true, 0, {}};
        auto status = [](std::int32_t v) { return NativeCallResult{false, static_cast<std::uint32_t>(v), {}}; };
        if (f[1] == "SET" && value == "fail") return status(5);
        if (f[1] == "SET" && value == "soft") return status(-1);
        if (f[1] == "ADD" && f[3] == "Bad") return status(7);
        if (f[1] == "REMOVE" && f[2] == "Keep") return status(9);
        return status(0);
      }
      case kFunc: {
        last_ = Record(a[0])[1];
        return {false, 1, "text of " + last_};
      }
      case kStat: return {false, static_cast<std::uint32_t>(last_ == "Soft" ? -1 : last_ == "Hard" ? 3 : 0), {}};
      default: return {true, 0, {}};
    }
  }

 private:
  std::vector<std::string> Record(std::uint64_t address) {
    std::vector<std::string> fields;
    std::string joined;
    for (const char* p = reinterpret_cast<const char*>(address);; p += std::strlen(p) + 1) {
      fields.emplace_back(p);
      joined += (fields.size() > 1 ? "/" : "") + fields.back();
      if (!*p) break;
    }
    messages.push_back(joined);
    return fields;
  }
  std::string last_;
};

class ExternalElementModel : public DialogModel {
 protected:
  void SetUp() override {
    DialogModel::SetUp();
    ReleaseLibraries();
    Install(&library_);
  }
  void TearDown() override {
    dialogs::FreeAllDialogs();  // while the library is there to hear its elements go
    ReleaseLibraries();
    Install(static_cast<LibraryPlatform*>(nullptr));
    DialogModel::TearDown();
  }
  GaugeLibrary library_;
};

TEST_F(ExternalElementModel, EverySubcommandReachesTheLibraryAsItsMessage) {
  EXPECT_EQ(Run({"EXTERNAL gauge.dll", "DIALOG CREATE, T", "DIALOG ADD, GROUP, G, 20, 30, 200, 100, Box",
                 "DIALOG ADD, Gauge, Meter, 40, 50, , , red, x", "DIALOG SET, Meter, 5", "DIALOG CLEARSEL, Meter",
                 "DIALOG HIDE, Meter", "DIALOG SHOW, Meter", "DIALOG ENABLE, Meter", "DIALOG DISABLE, Meter",
                 "DIALOG FOCUS, Meter", "DIALOG ATTACH, Meter", "DIALOG DETACH, Meter", "DIALOG SETPOS, Meter, 45, 60, 70",
                 "%P = @dlgpos(Meter, TLWH)", "%T = @dlgtext(Meter)", "DIALOG SET, Meter, %P %T",
                 "DIALOG REMOVE, Meter", "DIALOG ADD, gauge, Two", "DIALOG ADD, GAUGE, Three, 30, 40, 50, 60",
                 "DIALOG REMOVE, G"}),
            0);
  EXPECT_EQ(library_.messages, (std::vector<std::string>{
                                   "DIALOG/SETPARENT/101/1/",  // inside the group: its window is the parent
                                   "DIALOG/ADD/Gauge/Meter/20/20/0/0/red/x/",
                                   "DIALOG/SET/Meter/5/",
                                   "DIALOG/CLEAR/Meter/",
                                   "DIALOG/HIDE/Meter/",
                                   "DIALOG/SHOW/Meter/",
                                   "DIALOG/ENABLE/Meter/",
                                   "DIALOG/DISABLE/Meter/",
                                   "DIALOG/FOCUS/Meter/",
                                   "DIALOG/DETACH/Meter/",
                                   "DIALOG/SETPOS/Meter/25/30/70/0/",  // relative to the group, as placed
                                   "DLGTEXT/Meter/",
                                   "DIALOG/SET/Meter/45|60|70|0 text of Meter/",
                                   "DIALOG/REMOVE/Meter/",
                                   "DIALOG/SETPARENT/1/1/",
                                   "DIALOG/ADD/gauge/Two/10/10/0/0/",
                                   "DIALOG/SETPARENT/101/1/",
                                   "DIALOG/ADD/GAUGE/Three/10/10/50/60/",
                                   "DIALOG/REMOVE/Three/",  // goes with its group
                               }));
  EXPECT_EQ(fake_.made.size(), 1u);  // the group: the library makes its own windows
  dialogs::FreeAllDialogs();
  EXPECT_EQ(library_.messages.back(), "DIALOG/REMOVE/Two/");  // goes with its dialog
}

TEST_F(ExternalElementModel, ADesignDialogSaysSoAndKeepsItsHandleOffTheElement) {
  EXPECT_EQ(Run({"EXTERNAL gauge.dll", "DIALOG CREATE, T, , , , , DESIGN", "DIALOG ADD, GAUGE, M", "DIALOG ATTACH, M",
                 "DIALOG DETACH"}),
            0);
  EXPECT_EQ(library_.messages, (std::vector<std::string>{"DIALOG/SETPARENT/1/1/DESIGN/", "DIALOG/ADD/GAUGE/M/10/10/0/0/"}));
}

TEST_F(ExternalElementModel, StatusesBecomeErrorsOrAClearedOkFlag) {
  struct Case {
    std::vector<std::string> lines;
    int error;
    std::string lastMessage;  // "": not checked
  };
  const Case cases[] = {
      {{"DIALOG SET, M, fail"}, 5, ""},
      {{"DIALOG SET, M, soft", "DIALOG SET, M, ok@ok()"}, 0, "DIALOG/SET/M/ok/"},
      {{"DIALOG SET, M, soft", "%T = @dlgtext(M)", "DIALOG SET, M, ok@ok()"}, 0, "DIALOG/SET/M/ok1/"},
      {{"DIALOG SET, M, crash"}, 27, ""},
      {{"DIALOG ADD, GAUGE, Bad"}, 7, ""},
      {{"DIALOG ADD, GAUGE, Soft", "%T = @dlgtext(Soft)", "DIALOG SET, M, %T@ok()"}, 0, "DIALOG/SET/M/text of Soft/"},
      {{"DIALOG ADD, GAUGE, Hard", "%T = @dlgtext(Hard)"}, 3, ""},
      {{"DIALOG ADD, GAUGE, Keep", "DIALOG REMOVE, Keep"}, 9, "DIALOG/REMOVE/Keep/"},
      {{"DIALOG ADD, GAUGE, Boom", "DIALOG REMOVE, Boom"}, 27, ""},
      {{"DIALOG ADD, GAUGE, crash"}, 27, ""},  // a fault in ADD: nothing made
      {{"DIALOG ADD, GAUGE, M"}, 21, ""},     // names are unique
      {{"DIALOG ADD, GAUGE, 1x"}, 23, ""},
      {{"DIALOG ADD, GAUGES, G"}, 14, ""},    // a longer word is another type
      {{"DIALOG ADD, 1GAUGE, G"}, 14, ""},
      {{"DIALOG ADD, GAUGECMD, G"}, 14, ""},  // a command name is no element type
  };
  for (const Case& c : cases) {
    lines_.clear();
    fake_ = FakeDialogs();
    library_.messages.clear();
    std::vector<std::string> source{"EXTERNAL gauge.dll", "DIALOG CREATE, T", "DIALOG ADD, GAUGE, M"};
    source.insert(source.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(Run(source), c.error) << c.lines.back();
    if (!c.lastMessage.empty()) {
      EXPECT_EQ(library_.messages.back(), c.lastMessage) << c.lines.back();
    }
    dialogs::FreeAllDialogs();
  }
}

}  // namespace
}  // namespace taluma::test
