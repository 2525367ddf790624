// The shared lookups, the list table and the event queue.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "language/Events.h"
#include "builtins/ListCommand.h"
#include "language/Lists.h"
#include "language/Lookups.h"
#include "language/Runtime.h"
#include "language/Settings.h"
#include "language/Values.h"

namespace taluma {
namespace {

// Exercises lookups that turn script text into registry roots, colours, shortcuts and windows,
// along with the list keywords, the event queue and the string list. Several of them work on
// process-wide state: a registry lookup also sets the prefix used by the next path, and a window
// lookup reports bad text through the runtime's error code. Those tests therefore set or reset
// that state before they check it.
TEST(ListTable, EveryRowIsTheFirstOccurrenceOfItsOperation) {
  std::string covered(ListKeywords().size(), '.');
  for (const auto& [word, position] : ListTableRows()) {
    EXPECT_EQ(FindKeyword(ListKeywords(), word), position) << word;
    covered.replace(position - 1, word.size(), word);
  }
  EXPECT_EQ(covered, ListKeywords());
}

TEST(RegistryRoot, KeywordsAndTheScriptsOwnKey) {
  struct Case {
    const char* word;
    std::int64_t root;
  };
  const Case cases[] = {
      {"HCU", kHkeyCurrentUser},   {"curuser", kHkeyCurrentUser}, {"ROOT", kHkeyClassesRoot},
      {"HCR", kHkeyClassesRoot},   {"LOCAL", kHkeyLocalMachine},  {"HLM", kHkeyLocalMachine},
      {"USERS", kHkeyUsers},       {"HU", kHkeyUsers},            {"STAT", kHkeyDynData},
      {"DEF", kHkeyCurrentUser},   {"HKCU", -1},                  {"", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(RegistryRoot(c.word), c.root) << c.word;

  CurrentSettings().regKey = "Software\\Norvane\\TLM\\5.0\\UserScripts\\setup";
  // Called for its side effect: DEFAULT makes the script's own key the prefix of later paths, so
  // the returned root is not needed.
  RegistryRoot("DEFAULT");
  EXPECT_EQ(RegistryPath("Menu"), CurrentSettings().regKey + "\\Menu");
  EXPECT_EQ(RegistryPath(""), CurrentSettings().regKey);
  RegistryRoot("HCU");  // every lookup clears the prefix first
  EXPECT_EQ(RegistryPath("Menu"), "Menu");
}

TEST(ColourFromText, NamesHexAndParts) {
  struct Case {
    const char* text;
    std::int64_t colour;
  };
  // Colours hold red in the low byte. The # form is written red first and gets swapped, while $ is
  // taken as it stands. 0|128|255 is 128 * 256 + 255 * 65536 = 0xFF8000, and 300 keeps only its
  // low byte, 300 - 256 = 44.
  const Case cases[] = {
      {"RED", 0x0000FF},     {"clRed", 0x0000FF},   {"#FF0000", 0x0000FF}, {"$FF0000", 0xFF0000},
      {"0|128|255", 0xFF8000}, {"10|20", 10},       {"|5|x", 5 * 256},     {"XYZ", -1},
      {"", -1},              {"DKRED", 0x000080},   {"GREEN", 0x008000},   {"LIME", 0x00FF00},
      {"LTGRAY", 0x00FF00},  {"back", kSysColourBtnFace}, {"FOREGROUND", kSysColourWindowText},
      {"12345678F", -1},     {"300|0|0", 44},
  };
  for (const Case& c : cases) EXPECT_EQ(ColourFromText(c.text), c.colour) << c.text;
}

TEST(ShortcutFromText, PartsAndBack) {
  struct Case {
    const char* text;
    std::uint16_t shortcut;
    const char* back;
  };
  // The key code sits in the low byte with the modifiers above it: Shift 0x2000, Ctrl 0x4000, Alt
  // 0x8000. Shift and Ctrl together give 0x6000, and F5 adds 116.
  const Case cases[] = {
      {"SHIFT+CTRL+F5", 0x6000 + 116, "Shift+Ctrl+F5"},
      {"F10", 121, "F10"},
      {"ALT", 0x8000, "Alt"},
      {"ctrl+a", 0x4000 + 'A', "Ctrl+A"},
      {"Alt+Tab", 0x8000 + 9, "Alt+Tab"},
      {"SPACE", 32, "Space"},
      {"BKSPACE", 8, "Bkspace"},
      {"UP", 38, "Up"},
      {"END", 35, "End"},
      {"PGDN", 34, "Pgdn"},
      {"A+B", 'B', "B"},  // the last key part wins
      {"nothing", 0, ""},
      {"+A", 0, ""},  // a '+' first makes the whole rest one part
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShortcutFromText(c.text), c.shortcut) << c.text;
    EXPECT_EQ(TextFromShortcut(c.shortcut), c.back) << c.text;
  }
}

TEST(FindWindowRef, BarePrefixesAreErrorsOthersNameNothing) {
  for (const char* bad : {"", "#", "%", "~"}) {
    // Cleared on each pass, or the 14 from the previous text would satisfy the check.
    TheRuntime().errorCode = 0;
    EXPECT_EQ(FindWindowRef(bad), 0u) << bad;
    EXPECT_EQ(TheRuntime().errorCode, 14) << bad;
  }
  for (const char* none : {"%0", "%abc", "~Button", "#NoClass", "No such title"}) {
    TheRuntime().errorCode = 0;
    EXPECT_EQ(FindWindowRef(none), 0u) << none;
    EXPECT_EQ(TheRuntime().errorCode, 0) << none;
  }
}

TEST(EventQueue, FirstInFirstOutAndRepeatsRefusedOnlyWhenAsked) {
  // The queue is shared, so events left from earlier would upset the count and the order below.
  ResetEvents();
  PostEvent("OKBUTTON", 1);
  PostEvent("OKBUTTON", 1);
  EXPECT_TRUE(PostEventUnlessRepeat("LISTCHANGE", 1));
  EXPECT_FALSE(PostEventUnlessRepeat("LISTCHANGE", 1));
  // Same name but a different number, so it is no repeat and becomes the fourth event.
  EXPECT_TRUE(PostEventUnlessRepeat("OKBUTTON", 2, 7, 9));
  EXPECT_EQ(EventsPending(), 4u);
  std::string order;
  while (auto e = TakeEvent()) order += e->name + ";";
  EXPECT_EQ(order, "OKBUTTON;OKBUTTON;LISTCHANGE;OKBUTTON;");
  EXPECT_FALSE(TakeEvent().has_value());
}

TEST(StringList, DeleteAndInsertKeepTheCurrentItemSensible) {
  StringList l;
  l.InsertAtCurrent("b");
  l.InsertAtCurrent("a");  // before the current item, which stays at index 0
  EXPECT_EQ(l.Index(), 0);
  EXPECT_EQ(l.CurrentItem(), "a");
  l.SetIndex(1);
  l.DeleteCurrent();  // the last item: the current index moves to the new last one
  EXPECT_EQ(l.Index(), 0);
  EXPECT_EQ(l.Text(), "a\r\n");
  // CR LF, LF and CR each end an item, and the final CR does not open an empty fourth one.
  l.SetText("x\r\ny\nz\r");
  EXPECT_EQ(l.Count(), 3u);
  l.SetIndex(5);
  l.ReplaceCurrent("w");  // no current item: added at the end
  EXPECT_EQ(l.Item(3), "w");
}

}  // namespace
}  // namespace taluma
