// LINK, CLIPBOARD, FONT, ICOTOBMP, HTMLHELP, WINHELP, HOTKEY and DDE: the system services a script
// reaches through the shell slice.
#include <algorithm>
#include <string>
#include <vector>

#include "builtins/Commands.h"
#include "dialogs/DialogList.h"
#include "language/Keywords.h"
#include "language/Lookups.h"
#include "language/Platform.h"
#include "language/Runtime.h"
#include "language/ShellPlatform.h"
#include "language/Values.h"

namespace taluma {
namespace {

// The window hot keys and the DDE conversation belong to: the first script dialog's. This is the one
// place that names it.
WindowId FirstDialogWindow() { return dialogs::FirstDialogWindow(); }

// Ties the identifier the shell handed out to the name the script chose. REMOVE searches by name,
// HotKeyName by identifier.
struct HotKeyEntry {
  int id;
  std::string name;  // upper-cased, at most 16 characters
};

// The script's hot keys and DDE link, owned by the runtime: a new run starts with neither.
struct SystemState final : RuntimePart {
  // Set by the first ADD that names a usable key and not cleared by REMOVE. It decides whether
  // REMOVE of an unknown name just clears the ok flag or is an error.
  bool hotKeysCreated = false;
  std::vector<HotKeyEntry> hotKeys;
  // Numbers the hot keys' atom names for the whole run: a name made from the table's size would
  // come round again after a REMOVE and give a new hot key a live one's identifier.
  unsigned nextHotKey = 0;
  // True while a conversation is open. Each disconnect in this code goes with an update of this
  // flag, so a closed link is not closed twice.
  bool ddeLinked = false;
};

SystemState& System() { return PartOf<SystemState>(TheRuntime()); }

// An empty text and one that is not a number are treated alike: with fallback 16, both "" and
// "abc" give 16.
int IntArgOr(const std::string& text, int fallback) {
  const int n = ReadInt(text);
  return text.empty() || n == kNotANumber ? fallback : n;
}

// A busy server is asked again every 20 ms, messages pumped between; one that stays busy this long
// is given up on, so the script does not hang with it.
constexpr int kDdeBusyStepMs = 20;
// One minute; with 20 ms between attempts that is at most about 3000 of them.
constexpr std::int64_t kDdeBusyLimitMs = 60000;

// Returns true once the server accepts and false when it refuses or the time runs out. The server
// is asked before the clock is checked, so it gets at least one request.
bool DdeExecuteWhileBusy(const std::string& macro) {
  ShellPlatform& shell = Shell();
  const std::int64_t start = Clock().TickMs();
  for (;;) {
    switch (shell.DdeExecute(macro)) {
      case ShellPlatform::DdeAnswer::Accepted: return true;
      case ShellPlatform::DdeAnswer::Refused: return false;
      // Leaves just the switch, so control goes on to the time check and the next round of the
      // loop.
      case ShellPlatform::DdeAnswer::Busy: break;
    }
    if (Clock().TickMs() - start >= kDdeBusyLimitMs) return false;
    Ui().PumpMessages();
    Clock().Sleep(kDdeBusyStepMs);
  }
}

// Find gives a word's first position here: CLEAR 1, APPEND 6, SET 12. "AP" selects APPEND, but "A"
// is first met at 4, inside CLEAR, and selects nothing.
constexpr PackedWords kClipboardWords{"CLEARAPPENDSET"};
constexpr PackedWords kAddRemove{"ADDREMOVE"};
// Neighbours share letters: POKE at 5 lends its E to EXECUTE at 8, whose TE begins TERMINATE at
// 13. Changing one word can therefore move or break the others.
constexpr PackedWords kDdeWords{"LINKPOKEXECUTERMINATE"};
constexpr KeywordList kClipboardWordList{kClipboardWords.Text(), "CLEAR APPEND SET"};
constexpr KeywordList kAddRemoveList{kAddRemove.Text(), "ADD REMOVE"};
constexpr KeywordList kDdeWordList{kDdeWords.Text(), "LINK POKE EXECUTE TERMINATE"};
// Checks at build time that the packed texts and the spelled-out lists still agree, so both must
// be edited together.
static_assert(kClipboardWordList.Consistent() && kAddRemoveList.Consistent() && kDdeWordList.Consistent());
constexpr KeywordFamily kFamilies[] = {
    {"CLIPBOARD", "subcommand", kClipboardWordList},
    {"FONT", "subcommand", kAddRemoveList},
    {"DDE", "subcommand", kDdeWordList},
};

}  // namespace

std::span<const KeywordFamily> SystemKeywordFamilies() { return kFamilies; }

std::string HotKeyName(int id) {
  for (const HotKeyEntry& h : System().hotKeys)
    if (h.id == id) return h.name;
  // An identifier that is not in the table gives an empty name.
  return {};
}

void LinkCommand(Statement& s) {
  if (Upper(NextArg(s.args)) != "CREATE") {
    SetError(kErrBadCommandArg);
    return;
  }
  ShortcutRequest rq;
  rq.target = RequiredArg(s.args);
  const std::string folder = RequiredArg(s.args);
  const std::string name = RequiredArg(s.args);
  // One check covers the three required reads above, before the optional arguments are read.
  if (HasError()) return;
  rq.icon = NextArg(s.args);
  rq.workDir = NextArg(s.args);
  rq.arguments = NextArg(s.args);
  // An empty, unreadable or negative hot key ends up as 0.
  rq.hotKey = std::max(IntArgOr(NextArg(s.args), 0), 0);
  rq.file = folder;
  // The separator is added just when the folder lacks it: "C:\Desk" and "C:\Desk\" with the name
  // App both give "C:\Desk\App.LNK".
  if (!rq.file.empty() && rq.file.back() != '\\') rq.file += '\\';
  rq.file += name + ".LNK";
  TheRuntime().okFlag = Shell().CreateShortcut(rq);
}

void ClipboardCommand(Statement& s) {
  const std::string word = Upper(RequiredArg(s.args));
  if (HasError()) return;
  Runtime& rt = TheRuntime();
  switch (kClipboardWords.Find(word)) {
    case kClipboardWords["CLEAR"]: rt.okFlag = Shell().ClearClipboard(); break;
    case kClipboardWords["SET"]: rt.okFlag = Ui().SetClipboardText(NextArg(s.args)); break;
    case kClipboardWords["APPEND"]: {
      const std::string text = NextArg(s.args);
      std::string old;
      // When the clipboard yields text, the new text follows it on a new line: "a" and then "b"
      // give "a", CR LF, "b". When it yields none, the new text is set alone, without a leading
      // line break.
      rt.okFlag = Ui().SetClipboardText(Ui().ClipboardText(old) ? old + "\r\n" + text : text);
      break;
    }
    default: SetError(kErrBadCommandArg);
  }
}

void FontCommand(Statement& s) {
  const std::string word = Upper(NextArg(s.args));
  const std::size_t op = kAddRemove.Find(word);
  // Checked before the file is read, so a wrong subcommand is reported as such and not as a
  // missing file. Find can also return a position inside a word, hence the comparison with both
  // starts.
  if (op != kAddRemove["ADD"] && op != kAddRemove["REMOVE"]) {
    SetError(kErrBadCommandArg);
    return;
  }
  const std::string file = RequiredArg(s.args);
  if (HasError()) return;
  TheRuntime().okFlag = Shell().ChangeFontResource(file, op == kAddRemove["ADD"]);
}

void IcoToBmpCommand(Statement& s) {
  const std::string bitmap = NextArg(s.args);
  const std::string icon = NextArg(s.args);
  const int index = IntArgOr(NextArg(s.args), 0);
  const int size = IntArgOr(NextArg(s.args), 16);
  // A missing name is a bad argument here, not a missing one.
  if (bitmap.empty() || icon.empty() || size < 1 || size > 1024 || index < 0) {
    SetError(kErrBadCommandArg);
    return;
  }
  // A failed save just clears the ok flag, which the script can test. A file without icons counts
  // as a bad argument and raises an error.
  switch (Shell().SaveIconAsBitmap(bitmap, icon, index, size)) {
    case ShellPlatform::IconSave::Saved: TheRuntime().okFlag = true; break;
    case ShellPlatform::IconSave::Failed: TheRuntime().okFlag = false; break;
    case ShellPlatform::IconSave::NoIconFile: SetError(kErrBadCommandArg); break;
  }
}

void HtmlHelpCommand(Statement& s) {
  const std::string file = RequiredArg(s.args);
  if (HasError()) return;
  const std::string topic = NextArg(s.args);
  // The flag tells whether the system has the viewer; the file is the viewer's business.
  ShellPlatform& shell = Shell();
  TheRuntime().okFlag = shell.LoadHtmlHelp();
  // A topic is joined to the file in the viewer's own form: help.chm and intro.htm give
  // "help.chm::/intro.htm".
  if (TheRuntime().okFlag) shell.ShowHtmlHelp(topic.empty() ? file : file + "::/" + topic);
}

void WinHelpCommand(Statement& s) {
  const std::string file = RequiredArg(s.args);
  if (HasError()) return;
  const std::string topic = NextArg(s.args);
  // Stays empty without a topic, so the file is opened with no macro. The topic "=intro" gives
  // JI("","intro") and "print" gives JK("","print").
  std::string macro;
  if (!topic.empty()) {
    // "=context" jumps to a context string, anything else searches a keyword.
    macro = topic[0] == '=' ? "JI(\"\",\"" + topic.substr(1) + "\")" : "JK(\"\",\"" + topic + "\")";
  }
  TheRuntime().okFlag = Shell().ShowWinHelp(file, macro);
}

void HotKeyCommand(Statement& s) {
  // Hot keys are registered for the first dialog's window, so there must be one before a key can
  // be added or removed.
  if (!TheRuntime().dialogOpen) {
    SetError(kErrNeedsDialog);
    return;
  }
  const std::string op = Upper(RequiredArg(s.args));
  const std::string name = Upper(RequiredArg(s.args));
  if (HasError()) return;
  SystemState& st = System();
  Runtime& rt = TheRuntime();
  if (op == "ADD") {
    // Without a third argument the name itself is read as the key, so a hot key named F5 needs no
    // further text.
    const std::uint16_t shortcut = ShortcutFromText(NextArgOr(name, s.args));
    if ((shortcut & 0xFF) == 0) {
      SetError(kErrBadCommandArg);
      return;
    }
    // The shortcut keeps its modifiers as bits above the key byte, and the shell wants flags of
    // its own. 0x6074 becomes shift and ctrl with key 0x74.
    unsigned modifiers = 0;
    if (shortcut & 0x2000) modifiers |= kHotKeyShift;
    if (shortcut & 0x4000) modifiers |= kHotKeyCtrl;
    if (shortcut & 0x8000) modifiers |= kHotKeyAlt;
    // Set before the registration is tried, so after a failed one REMOVE still answers through the
    // ok flag.
    st.hotKeysCreated = true;
    int id = 0;
    // The counter moves on even when the registration fails, so an atom name is not used twice in
    // a run.
    const std::string atom = "TLMHotKey" + IntText(st.nextHotKey++);
    if (Shell().RegisterHotKey(FirstDialogWindow(), atom, modifiers, shortcut & 0xFF, id)) {
      // Stored just after success, with the identifier the shell filled in. REMOVE cuts its name
      // to 16 characters as well, so a longer name still matches its entry.
      st.hotKeys.push_back({id, name.substr(0, 16)});
    } else {
      rt.okFlag = false;
    }
  } else if (op == "REMOVE" && st.hotKeysCreated) {
    const auto entry = std::find_if(st.hotKeys.begin(), st.hotKeys.end(),
                                    [&](const HotKeyEntry& h) { return h.name == name.substr(0, 16); });
    rt.okFlag = entry != st.hotKeys.end();
    if (entry == st.hotKeys.end()) return;
    // Must come before the erase, because the identifier is read from the entry that the erase
    // destroys.
    Shell().UnregisterHotKey(FirstDialogWindow(), entry->id);
    st.hotKeys.erase(entry);
  } else {
    // Reached by an unknown subcommand, and by REMOVE before a usable ADD.
    SetError(kErrBadCommandArg);
  }
}

bool DdeLinkOpen() { return System().ddeLinked; }

void CloseHtmlHelp() { Shell().CloseHtmlHelp(); }

// Can be called again without harm: with no link open it does nothing.
void ReleaseDdeLink() {
  SystemState& st = System();
  if (st.ddeLinked) Shell().DdeDisconnect();
  st.ddeLinked = false;
}

void DdeCommand(Statement& s) {
  if (!TheRuntime().dialogOpen) {
    SetError(kErrNeedsDialog);
    return;
  }
  const std::string op = Upper(RequiredArg(s.args));
  if (HasError()) return;
  const std::size_t which = kDdeWords.Find(op);
  // Find may land inside a word, as "N" does at 3 in LINK, so a hit counts just when it is the
  // start of one of the four.
  const bool known = which == kDdeWords["LINK"] || which == kDdeWords["POKE"] || which == kDdeWords["EXECUTE"] ||
                     which == kDdeWords["TERMINATE"];
  // An unknown subcommand is made to need both further arguments, so a missing one is reported
  // before the bad word.
  const bool needsSecond = !known || which != kDdeWords["TERMINATE"];
  const bool needsThird = !known || which == kDdeWords["LINK"] || which == kDdeWords["POKE"];
  const std::string second = needsSecond ? RequiredArg(s.args) : NextArg(s.args);
  const std::string third = needsThird ? RequiredArg(s.args) : NextArg(s.args);
  if (HasError()) return;
  SystemState& st = System();
  Runtime& rt = TheRuntime();
  // Cleared first, so POKE and EXECUTE without an open link report failure through the flag and
  // raise no error.
  rt.okFlag = false;
  // Word positions start at 1, so 0 matches no case and sends an unknown word to the default.
  switch (known ? which : 0) {
    case kDdeWords["LINK"]:
      // The old conversation ends before the new one is tried. There is at most one at a time, and
      // none is left when the connection fails.
      if (st.ddeLinked) Shell().DdeDisconnect();
      st.ddeLinked = Shell().DdeConnect(second, third);
      rt.okFlag = st.ddeLinked;
      break;
    case kDdeWords["POKE"]:
      if (st.ddeLinked) rt.okFlag = Shell().DdePoke(second, third);
      break;
    case kDdeWords["EXECUTE"]:
      if (st.ddeLinked) rt.okFlag = DdeExecuteWhileBusy(second);
      break;
    case kDdeWords["TERMINATE"]:
      if (st.ddeLinked) Shell().DdeDisconnect();
      st.ddeLinked = false;
      // Ending the link counts as success even when none was open.
      rt.okFlag = true;
      break;
    default: SetError(kErrBadCommandArg);
  }
}

}  // namespace taluma
