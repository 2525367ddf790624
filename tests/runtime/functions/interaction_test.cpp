// The asking and event-reading functions against a stand-in user: what each function asks of the
// common dialogs, and how it turns the answer into the script's text.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FunctionCase.h"
#include "language/DialogPlatform.h"
#include "language/Events.h"
#include "language/InteractionPlatform.h"
#include "language/ShellPlatform.h"

namespace taluma::test {
namespace {

// The handle that the tests expect to find as the owner of a file dialog.
constexpr DialogWindow kDialog = 7;

class OneDialogWindow : public DialogPlatform {
 public:
  DialogWindow CreateDialogWindow(const DialogFrame&) override { return kDialog; }
};

constexpr int kHotKeyId = 42;
class HotKeyShell : public ShellPlatform {
 public:
  bool RegisterHotKey(WindowId, const std::string&, unsigned, int, int& id) override {
    id = kHotKeyId;
    return true;
  }
};

// Confirms or cancels every dialog; a confirmed dialog hands back `colour` and `font` when they are
// set, else what it was shown. A message box stands for a moment in which the user acted on a dialog.
class StandInUser : public InteractionPlatform {
 public:
  bool confirm = true;
  std::string file = "C:\\Data\\a.txt";
  // Colours are never negative, so -1 means that the dialog returns what it was shown.
  std::int64_t colour = -1;
  // Copied into the answer only when setCustom is on.
  std::array<std::int64_t, kCustomColourSlots> customAfter{};
  bool setCustom = false;
  std::int64_t fontColour = -1;

  FileDialogRequest fileRq;
  // A list, unlike the other recorded requests, because some tests compare the first opening of
  // the dialog with the second.
  std::vector<ColourDialogRequest> colourRqs;
  FontDialogRequest fontRq;
  FolderDialogRequest folderRq;
  std::string cancelCaption;

  // Runs while the script waits inside @msgbox, so everything set here is there for the statements
  // that follow.
  int ChooseInBox(WindowId, const std::string&, const std::string&, unsigned) override {
    DialogInput& in = TheRuntime().dialogInput;
    in.lastClick = {"RIGHT", 15, 40};
    in.leftDown = in.rightDown = true;
    in.lastDdeMacro = "[Open(a)]";
    // Queued ahead of the hot key, so the first @event takes HOOKED, with the parameters 12 and
    // -5, and the second one HOTKEY.
    PostEvent("HOOKED", 0, 12, -5);
    HotKeyPressed(kHotKeyId + 1);  // no such hot key: nothing happens
    HotKeyPressed(kHotKeyId);
    return 1;
  }
  bool InputBox(WindowId, const std::string&, const std::string&, std::string&, bool,
                const std::string& cancel) override {
    // Notes the caption and then cancels; the text parameter is left untouched.
    cancelCaption = cancel;
    return false;
  }
  bool FileDialog(const FileDialogRequest& rq, std::string& chosen) override {
    fileRq = rq;
    // Filled in even when the dialog is cancelled, so it is up to the calling function to drop the
    // text.
    chosen = file;
    return confirm;
  }
  bool ColourDialog(ColourDialogRequest& rq) override {
    // Copied before the answer is written into the request, so the tests see what the script asked
    // for and not what came back.
    colourRqs.push_back(rq);
    if (!confirm) return false;
    if (colour >= 0) rq.colour = colour;
    if (setCustom) rq.custom = customAfter;
    return true;
  }
  // Changes nothing but the colour, so the script's text shows the presets after the function has
  // adjusted them.
  bool FontDialog(FontDialogRequest& rq) override {
    fontRq = rq;
    if (fontColour >= 0) rq.font.colour = fontColour;
    return confirm;
  }
  bool FolderDialog(FolderDialogRequest& rq) override {
    folderRq = rq;
    rq.folder = "C:\\Chosen";
    return confirm;
  }
  bool SendMci(const std::string& command, std::string& reply) override {
    // 12 is 7 letters, a NUL and 4 more letters; the script should see the part before the NUL.
    reply = command == "status cd mode" ? std::string("stopped\0junk", 12) : "The command is not recognized.";
    return command == "status cd mode";
  }
};

class Interaction : public ::testing::Test {
 protected:
  // The platforms must be in place before a script starts, since its first statement already
  // creates a dialog.
  void SetUp() override {
    Install(&windows_);
    Install(&user_);
    Install(&shell_);
  }
  void TearDown() override {
    CurrentSettings().language = 0;  // the message language outlives a run, as start-up set it
    // The objects belong to the fixture and end with it, so no pointer to them may stay installed.
    // The cast selects the overload for each platform.
    Install(static_cast<ShellPlatform*>(nullptr));
    Install(static_cast<InteractionPlatform*>(nullptr));
    Install(static_cast<DialogPlatform*>(nullptr));
  }
  // With a dialog open first.
  Outcome Run(const std::string& script, const std::string& expression) {
    // An empty script only adds a blank line, which RunExpression drops.
    return RunExpression("DIALOG CREATE,Setup\n" + script, expression);
  }
  OneDialogWindow windows_;
  StandInUser user_;
  HotKeyShell shell_;
};

TEST_F(Interaction, FileDialogFiltersModesAndOwner) {
  struct Case {
    std::string call, filter;
    bool multi, save;
  };
  // A bare pattern gets a description made from its extension, a text that already contains '|' is
  // passed on as it is, and no argument means all files. The mode is the fourth argument, in
  // either case.
  const Case cases[] = {
      {"@filedlg(*.txt)", "TXT files (*.txt)|*.txt", false, false},
      {"@filedlg(*.c,,,multi)", "C files (*.c)|*.c", true, false},
      {"@filedlg(Text|*.txt|Any|*.*,,,SAVE)", "Text|*.txt|Any|*.*", false, true},
      {"@filedlg()", "All files (*.*)|*.*", false, false},
  };
  for (const Case& c : cases) {
    const Outcome o = Run("", c.call);
    EXPECT_EQ(o.result, "C:\\Data\\a.txt") << c.call;
    EXPECT_TRUE(o.ok) << c.call;
    EXPECT_EQ(user_.fileRq.filter, c.filter) << c.call;
    EXPECT_EQ(user_.fileRq.multiSelect, c.multi) << c.call;
    EXPECT_EQ(user_.fileRq.save, c.save) << c.call;
    EXPECT_EQ(user_.fileRq.owner, kDialog) << c.call;
  }
  // The second argument is the title and the third the file name shown at the start.
  const Outcome titled = Run("", "@filedlg(*.txt,Pick one,first.txt)");
  EXPECT_EQ(user_.fileRq.title, "Pick one");
  EXPECT_EQ(user_.fileRq.fileName, "first.txt");

  // Language 12 changes the description of the default filter but not its pattern.
  EXPECT_EQ(Run("OPTION LANGUAGE,12", "@filedlg()").result, "C:\\Data\\a.txt");
  EXPECT_EQ(user_.fileRq.filter, "Tous fichiers (*.*)|*.*");
  CurrentSettings().language = 0;

  user_.confirm = false;
  const Outcome cancelled = Run("", "@filedlg(*.txt)");
  EXPECT_EQ(cancelled.result, "");
  EXPECT_FALSE(cancelled.ok);
}

TEST_F(Interaction, CommonDialogsNeedADialog) {
  // Calls RunExpression directly, since the fixture's Run would open a dialog first.
  for (const char* call : {"@filedlg()", "@dirdlg()", "@colordlg(RED)", "@fontdlg()", "@ddeitem(x)"})
    EXPECT_EQ(RunExpression("", call).error, 22) << call;
}

TEST_F(Interaction, ColourResultForms) {
  struct Case {
    const char* form;
    std::int64_t colour;
    const char* text;
  };
  // A colour keeps red in its low byte: 0x34AB12 is red 0x12, green 0xAB and blue 0x34, or 18, 171
  // and 52. NORMAL and WEBONLY write red first, while HEXONLY shows the number as it is stored.
  // NORMAL prefers a standard name where there is one.
  const Case cases[] = {
      {"NORMAL", 0x0000FF, "RED"},          {"NORMAL", 0x34AB12, "12AB34"},    {"NORMAL", 0xC0C0C0, "SILVER"},
      {"HEXONLY", 0x0000FF, "$000000FF"},   {"HEXONLY", 0x34AB12, "$0034AB12"}, {"RGBONLY", 0x0000FF, "255|0|0"},
      {"RGBONLY", 0x34AB12, "18|171|52"},   {"WEBONLY", 0x0000FF, "#FF0000"},  {"WEBONLY", 0x34AB12, "#12AB34"},
  };
  for (const Case& c : cases) {
    user_.colour = c.colour;
    const Outcome o = Run(std::string("OPTION COLORDLG,") + c.form, "@colordlg(RED)");
    EXPECT_EQ(o.result, c.text) << c.form;
    EXPECT_TRUE(o.ok);
  }
}

// List items fill the slots in the order 8, 0, 9, 1: #102030 goes to 8, BLUE to 0 and LIME to 9.
// Reading back follows the same order and skips slots holding -1. Here 9 comes back empty and 1 is
// new, so LIME disappears and FF0000 ends the list.
TEST_F(Interaction, CustomColoursGoToTheirSlotsAndComeBackInTheSameOrder) {
  user_.setCustom = true;
  user_.customAfter.fill(-1);
  user_.customAfter[8] = 0x302010;  // as given
  user_.customAfter[0] = 0xFF0000;
  user_.customAfter[1] = 0x0000FF;  // chosen in the dialog
  const Outcome o = Run("OPTION COLORDLG,NOCUSTOM\nLIST CREATE,1\nLIST ADD,1,#102030\nLIST ADD,1,BLUE\n"
                        "LIST ADD,1,LIME\n%C = @colordlg(,1)",
                        "@text(1)");
  // Stops the test before the first request is used if the dialog was not opened exactly once.
  ASSERT_EQ(user_.colourRqs.size(), 1u);
  const ColourDialogRequest& rq = user_.colourRqs[0];
  EXPECT_EQ(rq.custom[8], 0x302010);
  EXPECT_EQ(rq.custom[0], 0xFF0000);
  EXPECT_EQ(rq.custom[9], 0x00FF00);
  EXPECT_EQ(rq.custom[1], -1);
  EXPECT_EQ(rq.mode, CustomColourMode::None);
  EXPECT_EQ(o.result, "102030\r\n0000FF\r\nFF0000\r\n");
}

TEST_F(Interaction, ACancelledColourDialogOpensAgainAsItWasLeft) {
  user_.confirm = false;
  // The second call names no colour, so the RED it opens with can only come from the cancelled
  // first one. @ok() is empty because cancelling clears the flag.
  const Outcome o = Run("%A = @colordlg(RED)\n%B = @colordlg()", "@ok()");
  EXPECT_EQ(o.result, "");
  ASSERT_EQ(user_.colourRqs.size(), 2u);
  EXPECT_EQ(user_.colourRqs[1].colour, 0x0000FF);

  user_.confirm = true;
  // Drops the requests of the cancelled run, so that the count below covers the second script
  // alone.
  user_.colourRqs.clear();
  Run("%A = @colordlg(RED)", "@colordlg()");
  ASSERT_EQ(user_.colourRqs.size(), 2u);
  EXPECT_EQ(user_.colourRqs[1].colour, 0);  // a confirmed dialog is gone: the next starts afresh
}

TEST_F(Interaction, FontDialogPresetsAndResult) {
  // Style letters are accepted in lower case and come back as capitals. The colour reaches the
  // dialog but is missing from the result, because only the EXTENDED form reports it.
  Outcome o = Run("", "@fontdlg(Courier New,4,bius,RED)");
  EXPECT_EQ(user_.fontRq.font.size, 8);  // below 6 means 8
  EXPECT_TRUE(user_.fontRq.font.bold && user_.fontRq.font.italic && user_.fontRq.font.underline &&
              user_.fontRq.font.strikeOut);
  EXPECT_EQ(user_.fontRq.font.colour, 0x0000FF);
  EXPECT_EQ(o.result, "Courier New|8|BIUS");

  // The two option lines add up: the second keeps EXTENDED while it sets two option bits and the
  // size limits 8 and 24. The empty name falls back to Arial.
  o = Run("OPTION FONTDLG,EXTENDED\nOPTION FONTDLG,FORCE,LIMIT,1,8,24", "@fontdlg(,10,B,RED)");
  EXPECT_EQ(user_.fontRq.font.name, "Arial");
  EXPECT_EQ(user_.fontRq.options, (1u << 2) | (1u << 13));
  EXPECT_EQ(user_.fontRq.minSize, 8);
  EXPECT_EQ(user_.fontRq.maxSize, 24);
  EXPECT_EQ(o.result, "Arial|10|B|RED");

  user_.fontColour = 0x34AB12;  // no standard name: "$0034AB12" less its first two characters
  // No style is set, yet its field stays as an empty one between two bars, so the colour remains
  // in fourth place.
  EXPECT_EQ(Run("OPTION FONTDLG,EXTENDED", "@fontdlg(Arial,10)").result, "Arial|10||034AB12");

  user_.confirm = false;
  o = Run("", "@fontdlg()");
  EXPECT_EQ(o.result, "");
  EXPECT_FALSE(o.ok);
}

TEST_F(Interaction, FolderDialogAndInputBoxSpeakTheMessageLanguage) {
  // The empty first argument selects the default title, and NEW asks for the button that makes
  // folders.
  Outcome o = Run("", "@dirdlg(,C:\\Start,NEW)");
  EXPECT_EQ(o.result, "C:\\Chosen");
  EXPECT_EQ(user_.folderRq.title, "Select a folder");
  EXPECT_EQ(user_.folderRq.folder, "C:\\Start");
  EXPECT_TRUE(user_.folderRq.newFolderButton);
  EXPECT_EQ(user_.folderRq.newFolderCaption, "New Folder");

  o = Run("OPTION LANGUAGE,12\n%A = @input(Nom ?,Fred)", "@dirdlg(Où ?)");
  EXPECT_EQ(user_.folderRq.title, "Où ?");
  EXPECT_FALSE(user_.folderRq.newFolderButton);
  EXPECT_EQ(user_.folderRq.newFolderCaption, "Nouveau dossier");
  EXPECT_EQ(user_.cancelCaption, "Annuler");

  user_.confirm = false;
  o = Run("", "@dirdlg()");
  EXPECT_EQ(o.result, "");
  EXPECT_FALSE(o.ok);
}

TEST_F(Interaction, MciRepliesAndErrors) {
  Outcome o = Run("", "@mci(status cd mode)");
  EXPECT_EQ(o.result, "stopped");
  EXPECT_TRUE(o.ok);
  o = Run("", "@mci(bogus)");
  // The error text is returned as the result too, so only the OK flag separates it from a real
  // reply.
  EXPECT_EQ(o.result, "The command is not recognized.");
  EXPECT_FALSE(o.ok);
  EXPECT_EQ(Run("", "@mci()").error, 11);
}

TEST_F(Interaction, WhatTheDialogsRecordedIsReadBack) {
  // The hot key has to be registered before the message box opens, since pressing an unknown one
  // does nothing.
  const std::string act = "HOTKEY ADD,SaveKey,CTRL+S\n%X = @msgbox(act)\n";
  struct Case {
    std::string script, expression, result;
  };
  // The click is at x 15 and y 40, and the rectangle is given as top, left, bottom, right: 30 to
  // 50 holds 40 and 10 to 20 holds 15, so R adds 1. With the bottom at 39 the click is outside.
  // @mousedown answers in the order of the letters asked and leaves out buttons that are up.
  // @msgparams needs an @event first, because it reads the parameters of the event taken last.
  const Case cases[] = {
      {"", "@click()", "15|40"},
      {"", "@click(BXY)", "RIGHT|15|40"},
      {"", "@click(XR,30,10,50,20)", "15|1"},   // inside, edges included
      {"", "@click(XR,30,10,39,20)", "15"},     // below the rectangle
      {"", "@mousedown()", "L"},
      {"", "@mousedown(RML)", "RL"},
      {"%E = @event()\n", "@msgparams()", "12|-5"},
      {"%E = @event()\n", "@msgparams(L)", "-5"},
      {"", "@hotkey()@hotkey()", "SAVEKEY"},    // read once, then empty
      {"%E = @event()\n", "@event()", "HOTKEY"},
      {"", "@ddemac()@ddemac()", "[Open(a)]"},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(act + c.script, c.expression).result, c.result) << c.expression;
  // Nothing recorded yet: nothing to read.
  EXPECT_EQ(Run("", "@click(B)").result, "");
  EXPECT_EQ(Run("", "@mousedown(LMR)").result, "");
}

TEST_F(Interaction, DdeItemWithoutALinkIsEmpty) {
  // A dialog is open here, so the missing link clears the OK flag instead of raising error 22.
  const Outcome o = Run("", "@ddeitem(Topic)");
  EXPECT_EQ(o.result, "");
  EXPECT_FALSE(o.ok);
}

}  // namespace
}  // namespace taluma::test
