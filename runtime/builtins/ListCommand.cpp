// LIST operation, list [, arguments]: one handler per operation, selected by the operation's first
// occurrence in the packed keyword string. Reaches the system only through the platform interface.
#include "builtins/ListCommand.h"

#include "builtins/FileText.h"

#include "language/Executor.h"
#include "language/Numbers.h"
#include "language/Lists.h"
#include "language/Compiled.h"
#include "language/Lookups.h"
#include "language/Platform.h"
#include "language/Runtime.h"
#include "language/Settings.h"
#include "language/Values.h"

namespace taluma {
namespace {

// Lives for one handler call. ListCommand builds it only once the list is known to exist, so
// handlers use `list` without a check; the operation and list arguments are already read, and the
// next NextArg gives the third.
struct ListOp {
  Statement& s;
  ListRef ref;
  ListAccess& list;
};

// Replaces the items; the current index is kept unless `resetIndex`.
void ReplaceItems(ListAccess& list, const std::vector<std::string>& items, bool resetIndex) {
  // Read before Clear, while the items it refers to are still there.
  const int keep = list.Index();
  list.Clear();
  for (const std::string& item : items) list.Add(item);
  list.SetIndex(resetIndex ? 0 : keep);
}

// An element is not a numbered slot: there is nothing to create.
void Create(ListOp& op) { NextArg(op.s.args); }

// Called by ListCommand ahead of the table, because a list not yet created has no ListAccess to
// put in a ListOp. Any word but SORTED, in any case, makes an unsorted list.
void CreateNumbered(Statement& s, int number) {
  const bool sorted = Upper(NextArg(s.args)) == "SORTED";
  if (!CreateNumberedList(number, sorted)) SetError(kErrInvalidList);
}

void Close(ListOp& op) {
  // Number 0 means the list was not named by number, and then there is nothing to close.
  if (op.ref.number > 0) CloseNumberedList(op.ref.number);
}

void Seek(ListOp& op) {
  const int index = ReadInt(NextArg(op.s.args));
  // A list of 3 items takes 0 to 2 and an empty list takes no index at all; on an error the
  // current index stays.
  if (index == kNotANumber || index < 0 || static_cast<std::size_t>(index) >= op.list.Count()) {
    SetError(kErrListIndex);
    return;
  }
  op.list.SetIndex(index);
}

// The source of ASSIGN and APPEND: another list's text, or the argument itself.
bool SourceText(ListOp& op, std::string& text) {
  text = NextArg(op.s.args);
  // An empty argument is a valid source: ASSIGN then sets the list to empty text.
  if (text.empty()) return true;
  const ListRef src = ResolveList(text);
  if (src.list) {
    // A copy, so a list can be appended to itself.
    text = src.list->Text();
  } else if (src.number > 0) {
    SetError(kErrInvalidList);  // a numbered list that does not exist is never read
    return false;
  }
  return true;
}

void Assign(ListOp& op) {
  std::string text;
  if (!SourceText(op, text)) return;
  // The flag of FitsText tells whether the text replaces the items (true) or joins them (false).
  // Text that does not fit leaves the list alone and clears okFlag without raising an error.
  if (op.list.FitsText(text, true)) op.list.SetText(text);
  else TheRuntime().okFlag = false;
}

void Append(ListOp& op) {
  std::string text;
  if (!SourceText(op, text)) return;
  if (op.list.FitsText(text, false)) op.list.AppendText(text);
  else TheRuntime().okFlag = false;
}

// A file whose size alone shows that no list can hold it is refused before a byte is read.
bool TooBigForAList(FilePlatform& files, const std::string& path, std::uint64_t from) {
  if (path.find_first_of("*?") != std::string::npos) return false;  // a pattern, not one file
  const std::vector<DirEntry> found = files.FindFiles(path);
  // The size is compared with `from` before subtracting, as the unsigned difference would wrap for
  // an offset past the end. A missing file is not refused here: ReadWholeFile decides about it.
  return found.size() == 1 && found[0].size > from && found[0].size - from > kMaxListTextBytes;
}

// "#name" reads a text resource, anything else a file with an optional "|offset". Whichever it is,
// the data is read completely and checked before the list is touched, so a failed load keeps items
// and index. A missing resource raises an error; a file that cannot be read only clears okFlag.
void LoadFile(ListOp& op) {
  const std::string arg = RequiredArg(op.s.args);
  if (HasError()) return;
  FilePlatform& files = Files();
  std::string data;
  bool ok;
  if (arg[0] == '#') {
    const std::string path = files.ResolveDataFile(arg.substr(1, 260));
    std::string name = path.substr(path.find_last_of("\\/:") == std::string::npos ? 0 : path.find_last_of("\\/:") + 1);
    // The resource name ends at the first dot or after 8 characters, whichever comes first: a path
    // ending in "\readme_long.txt" gives "readme_l".
    name = name.substr(0, std::min<std::size_t>(name.find('.'), 8));
    if (name.empty() || !files.ReadTextResource(name, data)) {
      SetError(kErrResource);
      return;
    }
    ok = true;
  } else {
    const std::size_t bar = arg.find('|');
    // "log.txt|100" reads from byte 100; an offset that is missing, no number or not above 0 reads
    // from the start.
    const int offset = bar == std::string::npos ? 0 : ReadInt(arg.substr(bar + 1));
    const std::uint64_t from = offset == kNotANumber || offset <= 0 ? 0 : static_cast<std::uint64_t>(offset);
    const std::string path = files.ResolveDataFile(arg.substr(0, bar));
    if (TooBigForAList(files, path, from)) {
      TheRuntime().okFlag = false;  // refused unread: no list could hold it
      return;
    }
    ok = files.ReadWholeFile(path, from, data);
  }
  if (!ok) {
    TheRuntime().okFlag = false;
    return;
  }
  const ListKind kind = op.list.Kind();
  const bool adding = kind == ListKind::BitList || kind == ListKind::BitCombo || kind == ListKind::Table;
  if (!op.list.FitsText(data, !adding)) {
    TheRuntime().okFlag = false;  // past what a list may hold: the list stays as it was
    return;
  }
  if (adding) {
    op.list.AppendText(data);  // these keep their items and image references
  } else {
    op.list.SetText(data);
  }
  op.list.SetIndex(0);
}

void SaveFile(ListOp& op) {
  const std::string file = RequiredArg(op.s.args);
  if (HasError()) return;
  // Written beside and renamed over the old file, so a failure never leaves half a file behind.
  if (!Files().WriteFileReplacing(file, op.list.Text())) TheRuntime().okFlag = false;
  // Also done when writing failed, so the first item is current either way.
  op.list.SetIndex(0);
}

// Adds to the list and never clears it, which lets the recursion collect a whole tree in one list.
// A directory is searched with "*.*", and this is also how each subfolder is entered; any other
// path is taken as the pattern itself, with its folder part put before every name found.
void FileListSearch(ListAccess& list, const std::string& path, const FileSearchLetters& rq, int depth) {
  FilePlatform& files = Files();
  std::string pattern, prefix;
  if (files.IsDirectory(path)) {
    prefix = path;
    if (!prefix.empty() && prefix.back() != '\\') prefix += '\\';
    pattern = prefix + "*.*";
  } else {
    pattern = path;
    // The colon counts as a separator too, so "C:*.txt" keeps the prefix "C:".
    const std::size_t slash = path.find_last_of("\\:");
    prefix = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  }
  const char sep = CurrentSettings().fieldSep;
  for (const DirEntry& e : files.FindFiles(pattern)) {
    // The search finds hidden, system and directory entries only when the filter asks for them.
    if (!SearchEligible(e.attributes, rq.filter)) continue;
    // This drops "." and "..", through which the recursion would go back into the same folder or
    // its parent; other names that begin with a dot are dropped as well.
    if (e.name.empty() || e.name[0] == '.') continue;
    const bool isDir = (e.attributes & kAttrDirectory) != 0;
    if (!SearchAccepts(e.attributes, rq)) continue;
    const std::string full = prefix + e.name;
    std::string item;
    auto field = [&](const std::string& v) {
      item += v;
      item += sep;
    };
    // The order of the fields is fixed here, whatever the order of the letters in the argument.
    if (rq.full) field(full);
    if (rq.target) field(files.ShortcutTarget(full));
    if (rq.size) field(IntText(static_cast<long long>(e.size)));
    if (rq.time) field(FloatText(e.modified));
    if (rq.attrs) field(AttributeLetters(e.attributes));
    // Each field ends with a separator, so the last one goes: with '|' and the fields path and
    // size, "C:\a.txt|120|" becomes "C:\a.txt|120".
    if (!item.empty()) item.pop_back();
    if (!item.empty()) list.Add(item);
    // Deep trees end somewhere: a link loop must not recurse for ever.
    if (rq.recursive && isDir && depth < 64) FileListSearch(list, full, rq, depth + 1);
  }
}

void FileList(ListOp& op) {
  const std::string path = RequiredArg(op.s.args);
  if (HasError()) return;
  FileSearchLetters rq = ParseFileSearchLetters(NextArg(op.s.args));
  // Without a target, time or size the full path is listed, so asking for attributes alone gives
  // path and attributes.
  if (!rq.target && !rq.time && !rq.size) rq.full = true;
  FileListSearch(op.list, path, rq, 0);
  op.list.SetIndex(0);
}

void DropFiles(ListOp& op) {
  const bool shortNames = CurrentSettings().shortFileNames;
  for (const std::string& f : TakeDroppedFiles()) {
    // A file gone since the drop has no short form: its name as dropped is still better than none.
    std::string name = shortNames ? Files().ShortPathName(f) : std::string();
    op.list.Add(name.empty() ? f : name);
  }
  op.list.SetIndex(0);
}

void Put(ListOp& op) { op.list.ReplaceCurrent(NextArg(op.s.args)); }
void Add(ListOp& op) {
  std::string& item = op.s.level.value;  // a list filled in a loop reads every item into one buffer
  NextArgInto(op.s.args, item);
  op.list.Add(item);
}
void Insert(ListOp& op) { op.list.InsertAtCurrent(NextArg(op.s.args)); }

void Delete(ListOp& op) {
  // PUT and INSERT leave a missing current item to the list; DELETE reports it as an index error.
  if (!op.list.HasCurrent()) {
    SetError(kErrListIndex);
    return;
  }
  op.list.DeleteCurrent();
}

void Clear(ListOp& op) { op.list.Clear(); }

void RegistryNames(ListOp& op, bool values) {
  const std::string rootWord = NextArg(op.s.args);
  const std::string key = NextArg(op.s.args);
  const std::int64_t root = RegistryRoot(rootWord);
  // A negative root ends the operation before the registry is read, with the list untouched.
  if (root < 0) return;
  std::vector<std::string> names;
  TheRuntime().okFlag = Registry().RegistryNames(root, RegistryPath(key), values, names);
  // The names were collected in a vector of their own, so a failed read costs the list nothing.
  if (TheRuntime().okFlag) ReplaceItems(op.list, names, false);
}
void RegKeys(ListOp& op) { RegistryNames(op, false); }
void RegVals(ListOp& op) { RegistryNames(op, true); }

void Copy(ListOp& op) { TheRuntime().okFlag = Ui().SetClipboardText(op.list.Text()); }

void Paste(ListOp& op) {
  std::string text;
  TheRuntime().okFlag = Ui().ClipboardText(text);
  // Text too long for the list counts as a failed paste: okFlag goes false and the old items stay.
  if (TheRuntime().okFlag && !op.list.FitsText(text, true)) TheRuntime().okFlag = false;
  if (TheRuntime().okFlag) op.list.SetText(text);
}

void LoadText(ListOp& op) {
  op.list.Clear();
  const LineStore* lines = op.s.args.lines ? op.s.args.lines : TheRuntime().lines;
  std::size_t& counter = op.s.counter;
  // The quoted lines are data: the executor goes on after the last of them.
  while (lines && counter + 1 < lines->size() && !(*lines)[counter + 1].empty() && (*lines)[counter + 1][0] == '"') {
    ++counter;
    // Only the leading quote is removed, and at most 1023 characters after it are kept; a closing
    // quote stays part of the item.
    op.list.Add((*lines)[counter].substr(1, 1023));
  }
  op.list.SetIndex(0);
}

void WinList(ListOp& op) {
  const std::string fields = Upper(NextArgOr("N", op.s.args));
  op.list.Clear();
  const char sep = CurrentSettings().fieldSep;
  for (const WindowInfo& w : Windows().TopLevelWindows()) {
    std::string item;
    bool first = true;
    // Fields come in the order of the letters, and an unknown letter adds neither text nor
    // separator.
    for (char f : fields) {
      std::string v;
      if (f == 'C') v = "#" + w.className;
      else if (f == 'I') v = WindowRefText(w.handle);
      else if (f == 'N') v = w.title.substr(0, 127);
      else continue;
      // A flag rather than a test for an empty item: an untitled window listed with "NC" must
      // still give "|#Class" (with '|' as separator), or its columns would shift.
      if (!first) item += sep;
      item += v;
      first = false;
    }
    op.list.Add(item);
  }
  op.list.SetIndex(0);
}

// Text that is no number means column 0. Other numbers, negative ones included, go to the list as
// they are, and Sort and Reverse turn its refusal into an error.
int ColumnArg(ListOp& op) {
  const int column = ReadInt(NextArg(op.s.args));
  return column == kNotANumber ? 0 : column;
}

void Sort(ListOp& op) {
  if (!op.list.Sort(ColumnArg(op))) SetError(kErrInvalidList);
}

void Reverse(ListOp& op) {
  if (!op.list.Reverse(ColumnArg(op))) SetError(kErrInvalidList);
}

void Print(ListOp& op) {
  const std::string font = NextArgOr("Courier New", op.s.args);
  int size = ReadInt(NextArgOr("10", op.s.args));
  if (size == kNotANumber || size <= 0) size = 10;
  // An empty list prints nothing and still counts as success, since okFlag was set before the
  // handler ran.
  if (op.list.Count() == 0) return;
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < op.list.Count(); ++i) lines.push_back(op.list.Item(i));
  if (!Ui().PrintLines(lines, font, size)) {
    TheRuntime().okFlag = false;
    return;
  }
  op.list.SetIndex(static_cast<int>(op.list.Count()) - 1);  // each item was current in turn
}

void FontList(ListOp& op) { ReplaceItems(op.list, Ui().ScreenFonts(), false); }

void TaskList(ListOp& op) {
  const std::string fields = Upper(NextArgOr("N", op.s.args));
  const std::vector<std::string> lines = ProcessList(fields);
  if (TheRuntime().okFlag) ReplaceItems(op.list, lines, false);
}

void Modules(ListOp& op) {
  const std::string process = RequiredArg(op.s.args);
  if (HasError()) return;
  std::int64_t id = ReadInt(process);
  if (id == kNotANumber) {
    id = -1;
    const char sep = CurrentSettings().fieldSep;
    // Lines from "IN" hold the id, the separator and the name. The separator in front ties the
    // match to the start of the name: with '|', "note" becomes "|NOTE" and finds
    // "412|notepad.exe", which gives id 412.
    const std::string wanted = sep + Upper(process);
    for (const std::string& line : ProcessList("IN")) {
      if (Upper(line).find(wanted) == std::string::npos) continue;
      const int n = ReadInt(line.substr(0, line.find(sep)));
      if (n != kNotANumber) id = n;
      // The first matching line decides; with no match the id stays -1 and is passed on as that.
      break;
    }
  }
  const std::vector<std::string> modules = ModuleList(id);
  if (TheRuntime().okFlag) ReplaceItems(op.list, modules, false);  // a failed lookup loses nothing
}

using ListHandler = void (*)(ListOp&);

// Neighbouring words share letters where one ends as the next begins: in "CLOSEEK", CLOSE starts
// at offset 6 and SEEK at 9. A new operation needs its letters in the string and a row below, in
// the same order.
constexpr auto kListTable = MakeKeywordTable<ListHandler>(
    "CREATECLOSEEKASSIGNLOADFILELISTDROPFILESAVEFILEPUTADDELETECLEAREGKEYSREGVALSINSERTCOPYPASTELOADTEXTWINLIST"
    "SORTPRINTAPPENDREVERSEFONTLISTASKLISTMODULES",
    {
    {"CREATE", Create},  // numbered lists are created before dispatch
    {"CLOSE", Close},
    {"SEEK", Seek},
    {"ASSIGN", Assign},
    {"LOADFILE", LoadFile},
    {"FILELIST", FileList},
    {"DROPFILES", DropFiles},
    {"SAVEFILE", SaveFile},
    {"PUT", Put},
    {"ADD", Add},
    {"DELETE", Delete},
    {"CLEAR", Clear},
    {"REGKEYS", RegKeys},
    {"REGVALS", RegVals},
    {"INSERT", Insert},
    {"COPY", Copy},
    {"PASTE", Paste},
    {"LOADTEXT", LoadText},
    {"WINLIST", WinList},
    {"SORT", Sort},
    {"PRINT", Print},
    {"APPEND", Append},
    {"REVERSE", Reverse},
    {"FONTLIST", FontList},
    {"TASKLIST", TaskList},
    {"MODULES", Modules},
    });
// Checked while compiling, so a string and rows that disagree stop the build instead of selecting
// a wrong handler.
static_assert(kListTable.Consistent() && kListTable.SpelledByRows());

}  // namespace

std::string_view ListKeywords() { return kListTable.Packed(); }

std::vector<std::pair<std::string_view, std::size_t>> ListTableRows() {
  std::vector<std::pair<std::string_view, std::size_t>> rows;
  for (const auto& row : kListTable.Rows()) rows.emplace_back(row.word, row.position);
  return rows;
}

namespace {

using ListRow = decltype(kListTable)::Row;

// The word must already be upper-cased, as both callers do.
const ListRow* FindOperation(const std::string& upperWord) { return kListTable.Find(upperWord); }

// A compiled line whose operation and list number are plain text: both are read once, on the first
// run.
struct ListLineMemo : CommandMemo {
  // Points into the constant table, which outlives every compiled line.
  const ListRow* entry = nullptr;
  // The number is kept and not the list itself, because the list may be closed and created again
  // between two runs of the line.
  int number = 0;
};

// Returns null for whatever the fast path cannot take: an argument that is not plain, an unknown
// operation, or a list outside 1 to kListCount, such as an element. The ordinary path then handles
// the line and reports its errors.
std::unique_ptr<CommandMemo> MemoFor(const CompiledLine& p) {
  std::string_view op, list;
  if (!PlainCommandArg(p, 0, op) || op.empty() || !PlainCommandArg(p, 1, list)) return nullptr;
  auto memo = std::make_unique<ListLineMemo>();
  memo->entry = FindOperation(Upper(op));
  const std::string_view number = Trimmed(list);
  memo->number = number.empty() ? 0 : ReadInt(number);
  if (!memo->entry || memo->number < 1 || memo->number > kListCount) return nullptr;
  return memo;
}

}  // namespace

void ListCommand(Statement& s) {
  const ListRow* entry = nullptr;
  ListRef ref;
  const CompiledLine* p = s.args.compiled;
  if (p && !p->memoTried) {
    // Set before the attempt and whatever its outcome, so a line without a memo is not examined
    // again on each run.
    p->memoTried = true;
    p->memo = MemoFor(*p);
  }
  if (const auto* memo = p ? static_cast<const ListLineMemo*>(p->memo.get()) : nullptr) {
    entry = memo->entry;
    // Looked up on every run; null when the list does not exist now, which CREATE accepts and the
    // check further down refuses for the rest.
    ref = {memo->number, NumberedList(memo->number)};
    // Steps over the operation and the list, leaving the cursor where the two reads of the other
    // branch leave it.
    SkipPlainArgs(s.args, 2);
  } else {
    const std::string opWord = Upper(RequiredArg(s.args));
    if (HasError()) return;
    const std::string listArg = NextArg(s.args);
    ref = ResolveList(listArg);
    entry = FindOperation(opWord);
  }
  // Number 0 with no list means the argument named neither a numbered list nor an element. A
  // number without a list passes, for CREATE.
  if (entry == nullptr || (ref.number == 0 && ref.list == nullptr)) {
    SetError(kErrInvalidList);
    return;
  }
  // Must come before the null check below, since the list to be created usually does not exist
  // yet.
  if (entry->position == kListTable["CREATE"] && ref.number > 0) {
    TheRuntime().okFlag = true;
    CreateNumbered(s, ref.number);
    return;
  }
  if (ref.list == nullptr) {
    SetError(kErrInvalidList);
    return;
  }
  // Success is assumed here and handlers clear the flag on failure, so one that never touches it
  // reports success. The error exits above leave okFlag as it was.
  TheRuntime().okFlag = true;
  ListOp op{s, ref, *ref.list};
  entry->handler(op);
}

}  // namespace taluma
