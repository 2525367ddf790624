// Native-library calls without the system: how @LIB's script text becomes register slots and result
// text (a table of cases), and what LOADLIB, @LIB and EXTERNAL hand a stand-in library and report.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../functions/FunctionCase.h"
#include "builtins/Commands.h"
#include "builtins/LibraryArgs.h"
#include "dialogs/DialogList.h"
#include "language/DialogPlatform.h"
#include "language/Events.h"
#include "language/LibraryPlatform.h"

namespace taluma::test {
namespace {

struct ArgCase {
  const char* text;
  LibArgType type;
  const char* value;    // what a STR: argument points at
  std::uint64_t slot;   // for every other type
};

const ArgCase kArgCases[] = {
    {"C:\\a.txt", LibArgType::Other, nullptr, 0},  // an unprefixed path: its "C:" is no type
    {"STR:C:\\a.txt", LibArgType::Str, "C:\\a.txt", 0},
    {"str:", LibArgType::Str, "", 0},
    {"hello", LibArgType::Str, "hello", 0},
    {"123", LibArgType::Int, nullptr, 123},
    {"-1", LibArgType::Int, nullptr, ~std::uint64_t{0}},          // sign-extended: a handle of -1 stays -1
    {"4294967295", LibArgType::Int, nullptr, ~std::uint64_t{0}},  // an unsigned 32-bit number reads too
    {"$10", LibArgType::Int, nullptr, 16},
    {"INT:abc", LibArgType::Int, nullptr, 0},
    {"DWORD:-1", LibArgType::Dword, nullptr, 0xFFFFFFFFu},  // zero-extended
    {"dword:4294967296", LibArgType::Dword, nullptr, 0},    // past 32 bits: not a number
    {"true", LibArgType::Bool, nullptr, 1},
    {"FALSE", LibArgType::Bool, nullptr, 0},
    {"BOOL:", LibArgType::Bool, nullptr, 0},
    {"bool:no", LibArgType::Bool, nullptr, 1},
    {"NIL:5", LibArgType::Nil, nullptr, 0},
    {"ST:x", LibArgType::Other, nullptr, 0},  // a prefix of a type word is no type
};

TEST(LibraryArgs, TypeWordsAndValuesBecomeSlots) {
  for (const ArgCase& c : kArgCases) {
    const LibArg arg = ParseLibArg(c.text);
    EXPECT_EQ(arg.type, c.type) << c.text;
    const std::uint64_t slot = LibArgSlot(arg);
    if (c.value) {
      ASSERT_NE(slot, 0u) << c.text;
      EXPECT_STREQ(reinterpret_cast<const char*>(static_cast<std::uintptr_t>(slot)), c.value) << c.text;
    } else {
      EXPECT_EQ(slot, c.slot) << c.text;
    }
  }
}

TEST(LibraryArgs, ResultsLookAtTheirOwnWidth) {
  const NativeCallResult minusSeven{false, 0x00000000FFFFFFF9u, {}};
  EXPECT_EQ(LibResultText(ParseLibResultType("INT:"), minusSeven), "-7");
  EXPECT_EQ(LibResultText(ParseLibResultType("bool:"), NativeCallResult{false, 0x100000000u, {}}), "");
  EXPECT_EQ(LibResultText(ParseLibResultType("BOOL:"), NativeCallResult{false, 2, {}}), "1");
  EXPECT_EQ(LibResultText(ParseLibResultType("STR:"), NativeCallResult{false, 1, "text"}), "text");
  EXPECT_EQ(LibResultText(ParseLibResultType("NIL:"), minusSeven), "");
  EXPECT_EQ(LibResultText(ParseLibResultType("IN:"), minusSeven), "");
}

TEST(LibraryArgs, NamesAndFiles) {
  EXPECT_EQ(LibraryName("user32"), "USER32");
  EXPECT_EQ(LibraryFile("user32"), "user32.DLL");
  EXPECT_EQ(LibraryName("C:\\dir.v2\\My.Lib.dll"), "MY");
  EXPECT_EQ(LibraryFile("C:\\dir.v2\\My.Lib.dll"), "C:\\dir.v2\\My.Lib.DLL");
  EXPECT_EQ(LibraryFile("C:\\dir.v2\\plain"), "C:\\dir.v2\\plain.DLL");
  EXPECT_EQ(LibraryName("averyveryverylongname"), "AVERYVERYVERYLON");
}

// A library of five exports that records what reached it.
class FakeLibraries : public LibraryPlatform {
 public:
  enum Entry : EntryPoint { kInit = 1, kCommand, kFunc, kStat, kAnswer };
  std::string names = "MYCMD|MYFUNC|*1025.EV!";
  std::intptr_t argCount = 3;
  std::int32_t status = 0;
  int initCalls = 0;
  std::vector<std::string> blocks;
  LibArgSlots answerSlots{};
  std::string answerText;
  void (*postEvent)(const char*) = nullptr;  // the event callback Init was given
  std::uint64_t initOwner = 0;  // the owner window Init was given
  const std::intptr_t* mainWindow = nullptr;  // the variable slot A pointed at
  std::intptr_t mainAtInit = -1, mainAtCall = -1;  // what it held then and at the last FuncProc

  ModuleToken OpenModule(const std::string& file) override { return file.rfind("fake", 0) == 0 ? 7 : 0; }
  EntryPoint FindEntry(ModuleToken, const std::string& name) override {
    const char* kNames[] = {"Init", "CommandProc", "FuncProc", "StatProc", "Answer"};
    for (EntryPoint i = 0; i < 5; ++i)
      if (name == kNames[i]) return i + 1;
    return 0;
  }
  NativeCallResult CallEntry(EntryPoint entry, const LibArgSlots& a, bool) override {
    switch (entry) {
      case kInit:
        ++initCalls;
        postEvent = reinterpret_cast<void (*)(const char*)>(a[1]);
        initOwner = a[0];
        mainWindow = *reinterpret_cast<const std::intptr_t* const*>(a[3]);
        mainAtInit = *mainWindow;
        *reinterpret_cast<std::intptr_t*>(a[3]) = argCount;
        return {false, 1, names};
      case kCommand: Record(a[0]); return {false, static_cast<std::uint32_t>(status), {}};
      case kFunc:
        Record(a[0]);
        if (mainWindow) mainAtCall = *mainWindow;
        return {false, 1, "R"};
      case kStat: return {false, static_cast<std::uint32_t>(status), {}};
      case kAnswer:
        answerSlots = a;
        answerText = reinterpret_cast<const char*>(a[1]);
        return {false, 42, {}};
      default: return {true, 0, {}};
    }
  }

 private:
  // The NUL-terminated fields up to and including the first empty one (the block's own end shows
  // as one), joined by '/'.
  void Record(std::uint64_t address) {
    const char* p = reinterpret_cast<const char*>(address);
    std::string joined;
    for (bool first = true;; first = false) {
      if (!first) joined += '/';
      joined += p;
      if (!*p) break;
      p += std::strlen(p) + 1;
    }
    blocks.push_back(joined);
  }
};

class Libraries : public ::testing::Test {
 protected:
  void SetUp() override {
    ReleaseLibraries();
    Install(&fake);
  }
  void TearDown() override {
    ReleaseLibraries();
    Install(static_cast<LibraryPlatform*>(nullptr));
  }
  FakeLibraries fake;
};

TEST_F(Libraries, LibReportsEachMissingPiece) {
  EXPECT_EQ(RunExpression("", "@LIB(fake,Answer,INT:)").error, 42);
  ReleaseLibraries();
  EXPECT_EQ(RunExpression("LOADLIB nothing\nFREELIB other", "@OK()").result, "");
  ReleaseLibraries();
  const Outcome other = RunExpression("LOADLIB fake", "@LIB(other,Answer,INT:)");
  EXPECT_EQ(other.error, 40);
  EXPECT_FALSE(other.ok);
  ReleaseLibraries();
  EXPECT_EQ(RunExpression("LOADLIB fake", "@LIB(fake,Missing)").error, 38);
  ReleaseLibraries();
  EXPECT_EQ(RunExpression("LOADLIB fake", "@LIB(fake,Answer,INT:,1,2,3,4,5,6,7,8,9,10,11,12,13)").error, 41);
  EXPECT_EQ(fake.answerSlots[0], 0u);  // nothing was called
}

TEST_F(Libraries, LibPassesArgumentsInOrder) {
  const Outcome o = RunExpression("LOADLIB fake.dll\nLOADLIB FAKE", "@OK()/@LIB(FAKE,Answer,INT:,-2,x,TRUE,NIL:3,DWORD:7)");
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.result, "/42");  // the second LOADLIB of the same name clears the flag
  EXPECT_EQ(fake.answerSlots[0], ~std::uint64_t{1});
  EXPECT_EQ(fake.answerText, "x");
  EXPECT_EQ(fake.answerSlots[2], 1u);
  EXPECT_EQ(fake.answerSlots[3], 0u);
  EXPECT_EQ(fake.answerSlots[4], 7u);
}

TEST_F(Libraries, ExtensionNamesGetBlocksAndHideLabels) {
  const Outcome o = RunExpression("EXTERNAL fakeext.dll\nEXTERNAL fakeext\nMYCMD a,b\nGOTO done\n:MYFUNC\nEXIT label\n:done",
                                  "@MYFUNC(x)");
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.result, "R");
  EXPECT_EQ(fake.initCalls, 1);
  // Multi-name: the called name first; a command reads exactly the declared count of arguments.
  EXPECT_EQ(fake.blocks, (std::vector<std::string>{"MYCMD/a/b/", "MYFUNC/x/"}));
}

TEST_F(Libraries, SingleNameExtensionBlocksAndStatuses) {
  fake.names = "MYFUNC";
  fake.argCount = 1;
  // No name first; arguments beyond the declared count are not read.
  EXPECT_EQ(RunExpression("EXTERNAL fakeext", "@MYFUNC(x,y)").result, "R");
  EXPECT_EQ(fake.blocks, std::vector<std::string>{"x/"});
  ReleaseLibraries();
  fake.status = -1;
  // A failing status keeps the text: the library may explain itself in it.
  const Outcome soft = RunExpression("EXTERNAL fakeext", "[@MYFUNC(x)]");
  EXPECT_EQ(soft.result, "[R]");
  EXPECT_FALSE(soft.ok);
  ReleaseLibraries();
  fake.status = 6;
  EXPECT_EQ(RunExpression("EXTERNAL fakeext", "@MYFUNC(x)").error, 6);
}

TEST_F(Libraries, ExternalFailures) {
  EXPECT_EQ(RunExpression("EXTERNAL missing.dll", "1").error, 28);
  ReleaseLibraries();
  fake.names = "";
  EXPECT_EQ(RunExpression("EXTERNAL fakeext", "1").error, 28);
  ReleaseLibraries();
  fake.names = "MYCMD";
  fake.status = 9;
  EXPECT_EQ(RunExpression("EXTERNAL fakeext\nMYCMD", "1").error, 9);
}

TEST_F(Libraries, InitIsOwnedByTheCurrentDialogAndSeesTheMainDialogsWindow) {
  // Dialog windows 555, 556, ... in order of creation.
  struct CountingDialogs : DialogPlatform {
    DialogWindow next = 555;
    DialogWindow CreateDialogWindow(const DialogFrame&) override { return next++; }
  } windows;
  Install(&windows);
  struct Row {
    const char* script;
    std::uint64_t owner;
    std::intptr_t mainAtInit, mainLater;
  };
  const Row rows[] = {
      {"EXTERNAL fakeext", 0, 0, 0},  // no dialog: the application's window
      {"DIALOG CREATE, A\nDIALOG CREATE, B\nEXTERNAL fakeext", 556, 555, 555},
      // Loaded before the dialog exists, the library later finds it in the variable.
      {"EXTERNAL fakeext\nDIALOG CREATE, A", 0, 0, 555},
  };
  for (const Row& r : rows) {
    windows.next = 555;
    ReleaseLibraries();
    const Outcome o = RunExpression(r.script, "@MYFUNC(x)");
    EXPECT_EQ(o.error, 0) << r.script;
    EXPECT_EQ(fake.initOwner, r.owner) << r.script;
    EXPECT_EQ(fake.mainAtInit, r.mainAtInit) << r.script;
    EXPECT_EQ(fake.mainAtCall, r.mainLater) << r.script;
  }
  Install(static_cast<DialogPlatform*>(nullptr));
}

TEST_F(Libraries, ExtensionEventsGoWithTheDialogWhoseWindowTheyName) {
  RunExpression("EXTERNAL fakeext", "1");
  ASSERT_NE(fake.postEvent, nullptr);
  while (TakeEvent()) {
  }
  dialogs::AppendDialog(555);
  dialogs::AppendDialog(777);
  for (const char* text : {"Plain", "second|777", "stranger|123", "main|555", "bare|"}) fake.postEvent(text);
  std::string seen;
  while (auto e = TakeEvent()) seen += e->name + "@" + std::to_string(e->dialog) + " ";
  // Posted as they are: not upper-cased, not collapsed.
  EXPECT_EQ(seen, "Plain@0 second@1 stranger@0 main@0 bare@0 ");
  dialogs::FreeAllDialogs();
}

}  // namespace
}  // namespace taluma::test
