// FILE, DIRECTORY and BINFILE: copying, moving, deleting and stamping files, folders, and the four
// binary file slots. The text handling is in FileText; the system is reached through Files().
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "builtins/ByteSlots.h"
#include "builtins/Commands.h"
#include "builtins/FileText.h"
#include "language/DateTime.h"
#include "language/Platform.h"
#include "language/Runtime.h"
#include "language/Settings.h"
#include "language/Values.h"
#include "loader/PeResources.h"

namespace taluma {
namespace {

constexpr PackedWords kFileOps{"COPYRENAMEDELETESETDATESETATTR"};
constexpr PackedWords kFolderOps{"CREATECHANGEDELETERENAME"};
constexpr PackedWords kBinfileOps{"OPENCLOSEEKWRITESAVERESPUTRES"};
constexpr PackedWords kModes{"READWRITECREATEAPPEND"};
constexpr PackedWords kFormats{"TEXTBINARYHEX"};

constexpr KeywordList kFileOpWords{kFileOps.Text(), "COPY RENAME DELETE SETDATE SETATTR"};
constexpr KeywordList kFolderOpWords{kFolderOps.Text(), "CREATE CHANGE DELETE RENAME"};
constexpr KeywordList kBinfileOpWords{kBinfileOps.Text(), "OPEN CLOSE SEEK WRITE SAVERES PUTRES"};
constexpr KeywordList kModeWords{kModes.Text(), "READ WRITE CREATE APPEND"};
constexpr KeywordList kFormatWords{kFormats.Text(), "TEXT BINARY HEX"};
static_assert(kFileOpWords.Consistent() && kFolderOpWords.Consistent() && kBinfileOpWords.Consistent() &&
              kModeWords.Consistent() && kFormatWords.Consistent());

const KeywordFamily kFamilies[] = {
    {"FILE", "subcommand", kFileOpWords},
    {"FILE COPY", "flag", ShellFlagWords(), 4, true},
    {"FILE RENAME", "flag", ShellFlagWords(), 4, true},
    {"FILE DELETE", "flag", ShellFlagWords(), 3, true},
    {"DIRECTORY", "subcommand", kFolderOpWords},
    {"DIRECTORY DELETE", "flag", ShellFlagWords(), 3, true},
    {"DIRECTORY RENAME", "flag", ShellFlagWords(), 4, true},
    {"BINFILE", "subcommand", kBinfileOpWords},
    {"BINFILE OPEN", "mode", kModeWords, 4},
    {"BINFILE WRITE", "format", kFormatWords, 3},
};

// The script's open binary files, owned by the runtime: a new run starts with every slot closed.
struct ByteSlots final : RuntimePart {
  std::array<std::unique_ptr<ByteFile>, kByteSlots> files;
};
std::array<std::unique_ptr<ByteFile>, kByteSlots>& Slots() { return PartOf<ByteSlots>(TheRuntime()).files; }

// Flag words follow as separate arguments until the first empty one. A word that is not one is
// error 14, and then the operation does not run: a misspelt CONFIRM must not delete unasked.
bool ReadFlagWords(Statement& s, ShellFlags& flags) {
  for (;;) {
    const std::string word = Upper(NextArg(s.args));
    if (word.empty()) return true;
    if (!ApplyFlagWord(word, flags)) {
      SetError(kErrBadCommandArg);
      return false;
    }
  }
}

// With `refused` the flag words are still read (a bad one is still error 14), then nothing runs.
void RunShell(Statement& s, ShellOp op, const std::vector<std::string>& sources, const std::string& target,
              unsigned startFlags, bool refused = false) {
  ShellFlags flags{startFlags, false};
  if (!ReadFlagWords(s, flags)) return;
  TheRuntime().okFlag = !refused && !sources.empty() &&
                Files().ShellFileOperation(op, sources, target, flags.flags, flags.showErrors);
}

void SetDate(Statement& s, const std::string& file) {
  const std::string timeText = NextArg(s.args);
  const std::string dateText = NextArg(s.args);
  double stamp = 0;
  if (!Files().FileWriteTime(file, stamp)) {
    TheRuntime().okFlag = false;
    return;
  }
  double day = static_cast<double>(static_cast<long long>(stamp));
  double time = stamp - day;
  const Settings& settings = CurrentSettings();
  if (auto t = ParseTime(timeText, settings)) time = *t;
  if (auto d = ParseDate(dateText, settings, CurrentYear())) day = *d;
  TheRuntime().okFlag = Files().SetFileWriteTime(file, TwoSecondStamp(day + time));
}

void SetAttr(Statement& s, const std::string& file) {
  const std::string letters = NextArg(s.args);
  std::uint32_t attributes = 0;
  if (!Files().ReadAttributes(file, attributes)) {
    TheRuntime().okFlag = false;
    return;
  }
  bool bad = false;
  attributes = ApplyAttributeLetters(attributes, letters, bad);
  if (bad) SetError(kErrBadFunctionArg);
  TheRuntime().okFlag = Files().WriteAttributes(file, attributes);
}

// Tries the folder, and when that fails its parent first and then the folder again.
bool CreateFolderTree(const std::string& path, int depth) {
  if (Files().CreateFolder(path)) return true;
  const std::size_t cut = path.find_last_of('\\');
  if (cut == std::string::npos || cut == 0 || depth > 255) return false;
  CreateFolderTree(path.substr(0, cut), depth + 1);
  return Files().CreateFolder(path);
}

void BinOpen(int handle, const std::string& file, const std::string& modeWord) {
  if (file.empty()) {
    SetError(kErrMissingArgument);
    return;
  }
  ByteOpenMode mode;
  switch (kModes.Find(Upper(modeWord))) {
    case 0:
      if (!modeWord.empty()) {
        SetError(kErrBadCommandArg);
        return;
      }
      mode = ByteOpenMode::Read;
      break;
    case kModes["READ"]: mode = ByteOpenMode::Read; break;
    case kModes["WRITE"]: mode = ByteOpenMode::Write; break;
    case kModes["CREATE"]: mode = ByteOpenMode::Create; break;
    case kModes["APPEND"]: mode = ByteOpenMode::Append; break;
    default: SetError(kErrBadCommandArg); return;
  }
  // The slot's earlier file is closed first, so nothing written to it is lost with its handle.
  SetByteSlot(handle, nullptr);
  auto opened = Files().OpenByteFile(file, mode);
  TheRuntime().okFlag = opened != nullptr;
  SetByteSlot(handle, std::move(opened));
}

void BinSeek(ByteFile* f, const std::string& where) {
  std::uint64_t position = 0;
  bool ok = f != nullptr;
  if (ok && Upper(Trimmed(where)) == "END") {
    ok = f->Size(position);
  } else {
    const std::optional<std::uint64_t> at = SeekPosition(where);
    ok = ok && at.has_value();
    position = at.value_or(0);
  }
  TheRuntime().okFlag = ok && f->Seek(position);
}

void BinWrite(ByteFile* f, const std::string& formatWord, const std::string& data) {
  if (data.empty()) {
    SetError(kErrMissingArgument);
    return;
  }
  std::string bytes;
  switch (kFormats.Find(Upper(formatWord))) {
    case kFormats["TEXT"]: bytes = data; break;
    case kFormats["BINARY"]:
    case kFormats["HEX"]: {
      bool bad = false;
      bytes = BytesFromNumbers(data, kFormats.Find(Upper(formatWord)) == kFormats["HEX"],
                               CurrentSettings().fieldSep, bad);
      if (bad) SetError(kErrNumberConversion);
      break;
    }
    default: SetError(kErrBadCommandArg); return;
  }
  TheRuntime().okFlag = f != nullptr && f->Write(bytes);
}

ResourceRef ResourceOf(const std::string& text) {
  const std::int32_t n = ReadInt(text);
  if (!Trimmed(text).empty() && n != kNotANumber && n >= 0 && n <= 0xFFFF)
    return {true, static_cast<unsigned>(n), {}};
  return {false, 0, text};
}

void SaveResource(const std::string& type, const std::string& name, const std::string& file) {
  if (name.empty() || file.empty()) {
    SetError(kErrMissingArgument);
    return;
  }
  std::string bytes;
  if (!Files().ReadResource(ResourceOf(type), ResourceOf(name), bytes)) {
    SetError(kErrResource);
    return;
  }
  // Written beside and renamed over the target: a failed write never leaves half a file.
  if (!Files().WriteFileReplacing(file, bytes)) SetError(kErrBadCommandArg);
}

// A resource key as talpack and the system's loader read it: a number when all digits.
ResourceKey KeyOf(const std::string& text) {
  const ResourceRef r = ResourceOf(text);
  return r.isId ? ResourceKey{false, static_cast<std::uint16_t>(r.id), {}} : KeyFromText(r.name);
}

// The same file, as far as its names tell: both made full and short, compared without case.
bool SameFile(const std::string& a, const std::string& b) {
  auto canonical = [](const std::string& path) {
    const bool full = (path.size() > 1 && path[1] == ':') || path.starts_with("\\");
    const std::string whole = full ? path : Files().CurrentFolder('@') + "\\" + path;
    const std::string shortName = Files().ShortPathName(whole);
    return Upper(shortName.empty() ? whole : shortName);
  };
  return canonical(a) == canonical(b);
}

// PUTRES: the bytes of `file` become resource type/name of another program file, or that resource
// goes when no file is given; a signature goes too, as it would no longer hold. How an installer
// makes a smaller program of a copy of itself. A program that is running (this one above all) is
// never rewritten: it cannot be opened for writing.
void PutResource(const std::string& type, const std::string& name, const std::string& program,
                 const std::string& file) {
  if (name.empty() || program.empty()) {
    SetError(kErrMissingArgument);
    return;
  }
  TheRuntime().okFlag = false;
  std::string image, bytes;
  if (SameFile(program, TheRuntime().program.path) || !Files().ReadWholeFile(program, 0, image) ||
      !Files().OpenByteFile(program, ByteOpenMode::Write))
    return;
  if (!file.empty() && !Files().ReadWholeFile(file, 0, bytes)) return;
  // Every language of it goes first: a version resource in another language would still be found.
  std::vector<ResourceEntry> entries{{KeyOf(type), KeyOf(name), 0, {}, true}};
  if (!file.empty()) entries.push_back({KeyOf(type), KeyOf(name), 0, {bytes.begin(), bytes.end()}, false});
  const auto* at = reinterpret_cast<const std::uint8_t*>(image.data());
  const BindResult bound = SetResources(std::span(at, image.size()), entries, Signature::Drop);
  if (!bound.error.empty()) return;
  TheRuntime().okFlag = Files().WriteFileReplacing(program, std::string(bound.image.begin(), bound.image.end()));
}

}  // namespace

ByteFile* ByteSlot(int handle) {
  return handle >= 1 && handle <= kByteSlots ? Slots()[static_cast<std::size_t>(handle - 1)].get() : nullptr;
}

void SetByteSlot(int handle, std::unique_ptr<ByteFile> file) {
  if (handle >= 1 && handle <= kByteSlots) Slots()[static_cast<std::size_t>(handle - 1)] = std::move(file);
}

void CloseAllByteSlots() {
  for (auto& slot : Slots()) slot.reset();
}

std::span<const KeywordFamily> FileKeywordFamilies() { return kFamilies; }

void FileCommand(Statement& s) {
  const std::string op = Upper(RequiredArg(s.args));
  if (HasError()) return;
  const std::string source = RequiredArg(s.args);
  if (HasError()) return;
  constexpr PackedWords kOps = kFileOps;
  switch (kOps.Find(op)) {
    case kOps["COPY"]:
    case kOps["RENAME"]: {
      std::string target = RequiredArg(s.args);
      if (HasError()) return;
      const bool copy = kOps.Find(op) == kOps["COPY"];
      if (!copy) target = RenameTarget(source, target);
      RunShell(s, copy ? ShellOp::Copy : ShellOp::Move, SourceNames(source), target, kFileOpFlags);
      return;
    }
    case kOps["DELETE"]: RunShell(s, ShellOp::Delete, SourceNames(source), {}, kFileOpFlags); return;
    case kOps["SETDATE"]: SetDate(s, source); return;
    case kOps["SETATTR"]: SetAttr(s, source); return;
    default: SetError(kErrBadCommandArg); return;
  }
}

void DirectoryCommand(Statement& s) {
  const std::string op = Upper(RequiredArg(s.args));
  if (HasError()) return;
  const std::string folder = RequiredArg(s.args);
  if (HasError()) return;
  constexpr PackedWords kOps = kFolderOps;
  switch (kOps.Find(op)) {
    case kOps["CREATE"]: TheRuntime().okFlag = CreateFolderTree(folder, 0); return;
    case kOps["CHANGE"]: TheRuntime().okFlag = Files().ChangeFolder(folder); return;
    case kOps["DELETE"]: RunShell(s, ShellOp::Delete, {folder}, {}, kDirOpFlags); return;
    case kOps["RENAME"]: {
      const std::string target = RequiredArg(s.args);
      if (HasError()) return;
      // A folder cannot move into itself; the shell may report that as done and move nothing.
      FilePlatform& files = Files();
      RunShell(s, ShellOp::Move, {folder}, target, kDirOpFlags,
               PathInside(files.FullPathName(folder), files.FullPathName(target)));
      return;
    }
    default: SetError(kErrBadCommandArg); return;
  }
}

void BinfileCommand(Statement& s) {
  const std::string op = Upper(RequiredArg(s.args));
  if (HasError()) return;
  const std::string handleText = RequiredArg(s.args);
  if (HasError()) return;
  const std::string third = NextArg(s.args);
  const std::string fourth = NextArg(s.args);
  constexpr PackedWords kOps = kBinfileOps;
  const std::size_t which = kOps.Find(op);
  if (which == kOps["SAVERES"]) {
    SaveResource(handleText, third, fourth);
    return;
  }
  if (which == kOps["PUTRES"]) {
    PutResource(handleText, third, fourth, NextArg(s.args));
    return;
  }
  const std::int32_t handle = ReadInt(handleText);
  if (handle < 1 || handle > kByteSlots) {
    SetError(kErrBadCommandArg);
    return;
  }
  switch (which) {
    case kOps["OPEN"]: BinOpen(handle, third, fourth); return;
    case kOps["CLOSE"]: SetByteSlot(handle, nullptr); return;
    case kOps["SEEK"]: BinSeek(ByteSlot(handle), third); return;
    case kOps["WRITE"]: BinWrite(ByteSlot(handle), third, fourth); return;
    default: SetError(kErrBadCommandArg); return;
  }
}

}  // namespace taluma
