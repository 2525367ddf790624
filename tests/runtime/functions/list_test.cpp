// The list-reading functions over numbered lists and over a stand-in list element.
#include <gtest/gtest.h>

#include <vector>

#include "FunctionCase.h"
#include "language/Lists.h"
#include "language/Platform.h"

namespace taluma::test {
namespace {

// A multiple-selection list box as the dialogs will offer it.
class FakeListBox final : public ListAccess {
 public:
  // Items and flags are matched by position, so red and blue start out selected. Add and Clear
  // touch only the items; a position past the last flag reads as not selected.
  std::vector<std::string> items{"red", "green", "blue"};
  std::vector<bool> selected{true, false, true};
  bool multi = true;
  int index = -1;

  ListKind Kind() const override { return ListKind::ListBox; }
  std::size_t Count() const override { return items.size(); }
  int Index() const override { return index; }
  void SetIndex(int i) override { index = i; }
  // An out-of-range position gives empty text. An index of -1 turned into std::size_t is huge and
  // fails the same check.
  std::string Item(std::size_t i, int) const override { return i < items.size() ? items[i] : ""; }
  void Add(const std::string& t) override { items.push_back(t); }
  void InsertAtCurrent(const std::string&) override {}
  void ReplaceCurrent(const std::string&) override {}
  void DeleteCurrent() override {}
  void Clear() override { items.clear(); }
  std::size_t SelectedCount() const override {
    return static_cast<std::size_t>(std::count(selected.begin(), selected.end(), true));
  }
  bool MultiSelect() const override { return multi; }
  bool IsSelected(std::size_t i) const override { return i < selected.size() && selected[i]; }
};

// Stands in for the dialogs: a dialog is up before every statement.
class DialogUp : public Platform {
 public:
  void PumpMessages() override { TheRuntime().dialogOpen = true; }
};

// FindBox receives nothing but a name, so it reaches the current fixture's box through this
// pointer. SetUp fills it before installing the hook.
FakeListBox* theBox = nullptr;
ListAccess* FindBox(std::string_view name) { return name == "COLOURS" || name == "colours" ? theBox : nullptr; }

// List 1 holds three items and stands on the first; list 2 is empty.
constexpr const char* kTwoLists =
    "LIST CREATE, 1\nLIST ADD, 1, alpha\nLIST ADD, 1, Beta\nLIST ADD, 1, gamma\nLIST SEEK, 1, 0\n"
    "LIST CREATE, 2";

class ListFunctions : public ::testing::Test {
 protected:
  // The hook lives in the runtime, outside the fixture, so TearDown has to take it out again along
  // with the numbered lists.
  void SetUp() override {
    theBox = &box_;
    TheRuntime().hooks.elementList = FindBox;
  }
  void TearDown() override {
    TheRuntime().hooks.elementList = nullptr;
    ReleaseAllLists();
  }
  FakeListBox box_;
};

TEST_F(ListFunctions, ReadNumberedLists) {
  struct Case {
    const char* expression;
    const char* result;
    int error;
    bool ok;
  };
  // Calls in one expression run left to right and share the list's position. Four @next(1) calls
  // from 0 give alpha, Beta and gamma, then nothing: the position stays at 3 and the OK flag is
  // cleared. @next(1,1) skips alpha, returns Beta and stops at 2.
  const Case cases[] = {
      {"@count(1)/@count(2)", "3/0", 0, true},
      {"@item(1)", "alpha", 0, true},
      {"@item(1,2)/@index(1)", "gamma/2", 0, true},
      {"@item(1,3)", "", 0, false},
      {"@item(1,x)/@index(1)", "/-1", 0, false},
      {"@item(2)", "", 0, false},
      {"@next(1)@next(1)@next(1)@next(1)/@index(1)", "alphaBetagamma/3", 0, false},
      {"@next(1,1)/@index(1)", "Beta/2", 0, true},
      {"@match(1,ET)/@index(1)", "1/1", 0, true},
      {"@item(1,2)@match(1,alpha)/@index(1)", "gamma/2", 0, true},  // searches forward only
      {"@match(1,)", "1", 0, true},
      {"@text(1)", "alpha\r\nBeta\r\ngamma\r\n", 0, true},
      {"@text(2)", "", 0, true},
      {"@selected(1)", "1", 0, true},
      {"@item(1,-1)@selected(1)", "0", 0, false},
      {"@count(3)", "", 4, true},
      {"@count(33)", "", 4, true},
      {"@count()", "", 4, true},
      {"@item(nolist)", "", 4, true},
      {"@items(1)", "", 4, true},
  };
  for (const Case& c : cases) {
    const Outcome o = RunExpression(kTwoLists, c.expression);
    EXPECT_EQ(o.error, c.error) << c.expression;
    // Rows that expect an error are checked for its number alone; their result and ok columns are
    // not compared.
    if (c.error == 0) {
      EXPECT_EQ(o.result, c.result) << c.expression;
      EXPECT_EQ(o.ok, c.ok) << c.expression;
    }
  }
}

TEST_F(ListFunctions, ReadListElements) {
  EXPECT_EQ(RunExpression("", "@count(colours)").error, 4);  // no dialog: no element
  DialogUp dialog;
  SetPlatform(&dialog);
  EXPECT_EQ(RunExpression("", "@count(colours)").result, "3");
  EXPECT_EQ(RunExpression("", "@selected(colours)").result, "2");
  EXPECT_EQ(RunExpression("", "@items(colours)").result, "red\rblue\r");
  // The box still stands on -1, which counts as the start here: a skip of 2 reads blue at 2 and
  // leaves the index at 3.
  EXPECT_EQ(RunExpression("", "@next(colours,2)/@index(colours)").result, "blue/3");
  // The flags stay set, so the empty result comes from the selection mode alone.
  box_.multi = false;
  EXPECT_EQ(RunExpression("", "@items(colours)").result, "");
  box_.index = -1;
  EXPECT_EQ(RunExpression("", "@item(colours)").ok, false);
  // The platform is a local object, so it must be unhooked before the test returns.
  SetPlatform(nullptr);
}

}  // namespace
}  // namespace taluma::test
