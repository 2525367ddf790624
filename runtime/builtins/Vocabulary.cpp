// The vocabulary export: every word family read from the tables the runtime dispatches with.
#include "builtins/Vocabulary.h"

#include <algorithm>

#include "builtins/Commands.h"
#include "builtins/Dispatch.h"
#include "builtins/ListCommand.h"
#include "dialogs/DialogCommand.h"
#include "dialogs/ElementTypes.h"
#include "language/Events.h"
#include "language/Keywords.h"
#include "language/Lookups.h"
#include "language/Options.h"

namespace taluma {
namespace {

std::size_t CommandGroup(char firstUpper) {
  // The distance from the first table is the group's index. This relies on TableFor returning a
  // reference into the very array that CommandTables gives.
  return static_cast<std::size_t>(&TableFor(firstUpper) - CommandTables().data());
}
// Gives FunctionRange the exact signature that WordSet::groupOf expects.
std::size_t FunctionGroup(char firstUpper) { return FunctionRange(firstUpper); }

std::vector<std::string_view> SplitBlanks(std::string_view text) {
  std::vector<std::string_view> words;
  // KeywordList serves as a plain splitter here: the same text is passed as packed form and as
  // list, and the flag that says whether a word selects is ignored.
  KeywordList(text, text).ForEach([&](std::string_view w, bool) { words.push_back(w); });
  return words;
}

WordSet FromFamily(const KeywordFamily& f) {
  WordSet set{f.owner, f.role, {{f.words.Packed(), {}}}};
  f.words.ForEach([&](std::string_view w, bool selects) {
    // A listed word that selects nothing is left out, so WordSet::Words offers just the usable
    // ones.
    if (selects) set.groups[0].words.push_back(w);
  });
  set.argument = f.argument;
  set.repeated = f.repeated;
  set.leadingWord = f.leadingWord;
  set.exact = SplitBlanks(f.exact);
  return set;
}

std::vector<WordSet> Build() {
  std::vector<WordSet> sets;
  WordSet commands{"", "command", {}, CommandGroup};
  // One group per table, in table order, because CommandGroup returns an index into that same
  // order. Skipping or sorting tables here would make Selected look in the wrong group.
  for (const CommandTable& table : CommandTables()) {
    WordSet::Group& g = commands.groups.emplace_back(WordSet::Group{table.packed, {}});
    // The reference g holds throughout this inner loop, since the next group is added just on the
    // following pass of the outer one; growing the vector could move the groups.
    for (const CommandRow& row : table.rows) g.words.push_back(row.word);
  }
  sets.push_back(std::move(commands));

  WordSet functions{"", "function", {}, FunctionGroup};
  // The groups are created first, in range order, because the loop below indexes them.
  for (std::string_view packed : FunctionNameStrings()) functions.groups.push_back({packed, {}});
  // Families are sorted by subject and groups by first letter, so each word is filed under the
  // range of its own first letter. A word must not be empty, since its first character is read.
  for (std::span<const FunctionEntry> family : FunctionFamilies())
    for (const FunctionEntry& f : family) functions.groups[FunctionRange(f.word[0])].words.push_back(f.word);
  sets.push_back(std::move(functions));

  WordSet options{"OPTION", "option", {{OptionKeywords(), {}}}};
  for (const OptionEntry& row : OptionTable()) options.groups[0].words.push_back(row.word);
  sets.push_back(std::move(options));

  // REGISTRY trims its root before it looks it up.
  sets.push_back({"REGISTRY", "root", {{RegistryRootKeywords(), RegistryRootWords()}}, nullptr, 2});

  WordSet list{"LIST", "subcommand", {{ListKeywords(), {}}}};
  for (const auto& row : ListTableRows()) list.groups[0].words.push_back(row.first);
  sets.push_back(std::move(list));

  // These families already carry their owner, role and argument, so a family added to one of the
  // tables shows up here without a change to this loop.
  for (std::span<const KeywordFamily> families :
       {FileKeywordFamilies(), RegistryKeywordFamilies(), SystemKeywordFamilies(), ProcessKeywordFamilies(),
        TimerKeywordFamilies()})
    for (const KeywordFamily& f : families) sets.push_back(FromFamily(f));
  sets.push_back({"DIALOG", "subcommand", {{dialogs::DialogSubcommandKeywords(), dialogs::DialogSubcommandWords()}}});
  for (const KeywordFamily& f : dialogs::DialogKeywordFamilies()) sets.push_back(FromFamily(f));
  // The nullptr stands for a single group. The 2 is the argument number with the subcommand
  // counted first, so the type follows ADD.
  sets.push_back({"DIALOG ADD", "type", {{dialogs::ElementTypeKeywords(), dialogs::ElementTypeWords()}}, nullptr, 2});
  return sets;
}

// Read off the handlers: what each reads with RequiredArg (or refuses empty) and what it reads at all.
constexpr ArgumentShape kShapes[] = {
    {"BEEP", "o"},
    {"INFO", "r"},
    {"WARN", "r"},
    {"TITLE", "r"},
    {"PLAY", "ro"},
    {"RANDOM", "o"},
    {"TRACE", "o"},
    {"IF", "o"},
    {"ELSIF", "o"},
    {"WHILE", "o"},
    {"UNTIL", "o"},
    {"ELSE", ""},
    {"END", ""},
    {"WEND", ""},
    {"REPEAT", ""},
    {"STOP", ""},
    {"SHIFT", ""},
    {"GOTO", "r"},
    {"GOSUB", "r"},
    {"EXIT", "o"},
    {"PARSE", "ro"},
    {"ERROR", "o"},
    {"RUN", "r*"},
    {"RUNH", "r*"},
    {"RUNM", "r*"},
    {"RUNZ", "r*"},
    {"SHELL", "oroooo"},
    {"KILLTASK", "r"},
    {"EXITWIN", "o"},
    {"TASKBAR", "r"},
    {"LOADLIB", "r"},
    {"FREELIB", "o"},
    {"EXTERNAL", "ro"},
    {"LINK", "rrrroooo"},
    {"ICOTOBMP", "rroo"},
    {"HTMLHELP", "ro"},
    {"WINHELP", "ro"},
    {"HOTKEY", "rro"},
    {"FONT ADD", "rr"},
    {"FONT REMOVE", "rr"},
    {"CLIPBOARD CLEAR", "r"},
    {"CLIPBOARD SET", "ro"},
    {"CLIPBOARD APPEND", "ro"},
    {"DDE LINK", "rrr"},
    {"DDE POKE", "rrr"},
    {"DDE EXECUTE", "rro"},
    {"DDE TERMINATE", "roo"},
    {"FILE COPY", "rrr*"},
    {"FILE RENAME", "rrr*"},
    {"FILE DELETE", "rr*"},
    {"FILE SETDATE", "rroo"},
    {"FILE SETATTR", "rro"},
    {"DIRECTORY CREATE", "rr"},
    {"DIRECTORY CHANGE", "rr"},
    {"DIRECTORY DELETE", "rr*"},
    {"DIRECTORY RENAME", "rrr*"},
    {"BINFILE OPEN", "rrro"},
    {"BINFILE CLOSE", "rroo"},
    {"BINFILE SEEK", "rroo"},
    {"BINFILE WRITE", "rrrr"},
    {"BINFILE SAVERES", "rrrr"},
    {"REGISTRY WRITE", "rroooo"},
    {"REGISTRY DELETE", "rroo"},
    {"REGISTRY RENAME", "rrorr"},
    {"REGISTRY COPY", "rrrr"},
    {"REGISTRY MOVE", "rrrr"},
    {"INIFILE OPEN", "rr"},
    {"INIFILE WRITE", "rooo"},
    {"INIFILE CLOSE", "r"},
    {"TIMER START", "rrrr"},
    {"TIMER STOP", "rr"},
    {"TIMER PAUSE", "rro"},
    {"WINDOW ACTIVATE", "rr"},
    {"WINDOW MAXIMIZE", "rr"},
    {"WINDOW ICONIZE", "rr"},
    {"WINDOW NORMAL", "rr"},
    {"WINDOW HIDE", "rr"},
    {"WINDOW ONTOP", "rr"},
    {"WINDOW CLOSE", "rr"},
    {"WINDOW POSITION", "rroooo"},
    {"WINDOW SEND", "rrr"},
    {"WINDOW CLICK", "rrrr"},
    {"WINDOW RCLICK", "rrrr"},
    {"WINDOW SETTEXT", "rro"},
    {"WINDOW FLASH", "rroo"},
    {"DIALOG CREATE", "rroooo*"},
    {"DIALOG ADD", "rr*"},
    {"DIALOG TITLE", "rr"},
    {"DIALOG SET", "rro"},
    {"DIALOG CLEAR", "rr"},
    {"DIALOG CLEARSEL", "rr"},
    {"DIALOG SELECT", "rr"},
    {"DIALOG CLOSE", "r"},
    {"DIALOG FOCUS", "rr"},
    {"DIALOG ENABLE", "rr"},
    {"DIALOG DISABLE", "rr"},
    {"DIALOG SHOWMODAL", "r"},
    {"DIALOG POPUP", "rroo"},
    {"DIALOG SETPOS", "rooooo"},
    {"DIALOG REMOVE", "rr"},
    {"DIALOG CURSOR", "roo"},
    {"DIALOG ATTACH", "rr"},
    {"DIALOG DETACH", "ro"},
    {"DIALOG SNAP", "ro"},
    {"DIALOG SETTIP", "rro"},
    {"DIALOG SHOW", "ro"},
    {"DIALOG HIDE", "ro"},
};

}  // namespace

std::string_view WordSet::Selected(std::string_view upper) const {
  // Words compared whole go first and win over a match in the packed text.
  for (std::string_view w : exact)
    if (w == upper) return w;
  // Must stay ahead of the next line, which reads the first letter and indexes the groups.
  if (upper.empty() || groups.empty()) return {};
  const Group& g = groups[groupOf ? groupOf(upper[0]) : 0];
  // The word's first position in the packed text is compared with that of each listed word. In
  // CLEARAPPENDSET, "AP" is found at 6, where APPEND also starts, so APPEND is returned.
  const std::size_t at = FindKeyword(g.packed, upper);
  if (at == 0) return {};
  for (std::string_view w : g.words)
    if (FindKeyword(g.packed, w) == at) return w;
  // The word was found, but not where a listed word begins: "A" in CLEARAPPENDSET is met at 4,
  // inside CLEAR.
  return {};
}

// Group by group in stored order, with the words compared whole at the end.
std::vector<std::string_view> WordSet::Words() const {
  std::vector<std::string_view> all;
  for (const Group& g : groups) all.insert(all.end(), g.words.begin(), g.words.end());
  all.insert(all.end(), exact.begin(), exact.end());
  return all;
}

const std::vector<WordSet>& Vocabulary() {
  // Built on the first call and kept for the rest of the program, so the reference, and the
  // pointers FindWordSet returns, stay valid.
  static const std::vector<WordSet> sets = Build();
  return sets;
}

const WordSet* FindWordSet(std::string_view owner, std::string_view role) {
  // The first match wins and the comparison is exact. Command words and function names both have
  // an empty owner, so the role tells them apart.
  for (const WordSet& s : Vocabulary())
    if (s.owner == owner && s.role == role) return &s;
  return nullptr;
}

std::span<const ArgumentShape> ArgumentShapes() { return kShapes; }

const ArgumentShape* FindArgumentShape(std::string_view command) {
  // Compares the full upper-case text, such as "FILE COPY". A shortened word finds nothing here,
  // so it has to be resolved to its full form beforehand, as WordSet::Selected does.
  const auto it = std::find_if(std::begin(kShapes), std::end(kShapes),
                               [&](const ArgumentShape& s) { return s.command == command; });
  return it == std::end(kShapes) ? nullptr : &*it;
}

}  // namespace taluma
