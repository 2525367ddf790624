// REGISTRY and INIFILE, and the functions that read back what they write: @REGREAD, @REGTYPE,
// @REGEXISTS and @INIREAD.
#include <cstdint>

#include "builtins/Commands.h"
#include "builtins/Dispatch.h"
#include "builtins/RegistryValues.h"
#include "language/Lookups.h"
#include "language/Platform.h"
#include "language/Runtime.h"
#include "language/Settings.h"
#include "language/Values.h"

namespace taluma {
namespace {

constexpr PackedWords kRegistryOps{"WRITEDELETERENAMECOPYMOVE"};
constexpr PackedWords kIniOps{"OPENWRITECLOSE"};
constexpr KeywordList kRegistryOpWords{kRegistryOps.Text(), "WRITE DELETE RENAME COPY MOVE"};
constexpr KeywordList kIniOpWords{kIniOps.Text(), "OPEN WRITE CLOSE"};
static_assert(kRegistryOpWords.Consistent() && kIniOpWords.Consistent());
constexpr KeywordFamily kFamilies[] = {
    {"REGISTRY", "subcommand", kRegistryOpWords},
    {"INIFILE", "subcommand", kIniOpWords},
};

// The section INIFILE WRITE and @INIREAD use. In default mode it is always the program's own
// "...\Default" section, whatever the script names, so that what was written reads back with the
// same words and files written that way keep reading.
std::string IniSection(const std::string& named) {
  const Settings& settings = CurrentSettings();
  if (settings.iniDefaultInUse) return settings.iniSection + "\\Default";
  return named.empty() ? std::string("Default") : named;
}

// The longest text the system's profile routines store intact (longer ones come back empty or
// garbled), and no line breaks: they would end the entry's line and start another in the file.
constexpr std::size_t kMaxIniText = 32766;
bool IniStorable(const std::string& text) {
  return text.size() <= kMaxIniText && text.find_first_of("\r\n") == std::string::npos;
}

std::size_t RegBufSize() {
  const int size = CurrentSettings().regBufSize;
  return size > 0 ? static_cast<std::size_t>(size) : 0;
}

void RegistryWrite(std::int64_t root, const std::string& path, ArgCursor& c) {
  RegistryPlatform& reg = Registry();
  const std::string name = NextArg(c);
  const std::string data = NextArg(c);
  const std::string typeWord = NextArg(c);
  int error = 0;
  const auto value = ValueFromText(typeWord, data, CurrentSettings().fieldSep, RegBufSize(), error);
  // One open of the key does the write; bad data is an error only where the key could be opened.
  if (!value) {
    TheRuntime().okFlag = reg.CreateRegistryKey(root, path);
    if (TheRuntime().okFlag) SetError(error);
    return;
  }
  const RegOutcome r = reg.WriteRegistryValue(root, path, name, value->type, value->bytes);
  TheRuntime().okFlag = r != RegOutcome::NoKey;
  if (r == RegOutcome::Failed) throw ScriptFault("The registry refused the value " + name);
}

// A root with no key path is a whole hive: never deleted, copied or moved as a tree.
bool WholeHive(const std::string& path) { return path.find_first_not_of("\\ ") == std::string::npos; }

void RegistryDelete(std::int64_t root, const std::string& path, ArgCursor& c) {
  const std::string name = NextArg(c);
  RegistryPlatform& reg = Registry();
  if (!name.empty()) {
    const RegOutcome r = reg.DeleteRegistryValue(root, path, name);
    if (r != RegOutcome::NoKey) TheRuntime().okFlag = r == RegOutcome::Done;
    return;
  }
  if (WholeHive(path)) {
    SetError(kErrMissingArgument);
    return;
  }
  TheRuntime().okFlag = reg.DeleteRegistryTree(root, path);
}

void RegistryRename(std::int64_t root, const std::string& path, ArgCursor& c) {
  const std::string oldName = RequiredArg(c);
  const std::string newName = RequiredArg(c);
  if (HasError()) return;
  RegistryPlatform& reg = Registry();
  if (!reg.CreateRegistryKey(root, path)) return;
  std::uint32_t type = 0, ignoredType = 0;
  std::string data, ignored;
  if (reg.ReadRegistryValue(root, path, oldName, type, data) != RegOutcome::Done) return;
  if (reg.ReadRegistryValue(root, path, newName, ignoredType, ignored) != RegOutcome::Failed) return;
  // Written under the new name before the old one goes, so a refusal loses nothing. The OK flag is
  // not this command's: a value the registry refuses is a fault, as for REGISTRY WRITE.
  if (reg.WriteRegistryValue(root, path, newName, type, data) != RegOutcome::Done)
    throw ScriptFault("The registry refused the value " + newName);
  reg.DeleteRegistryValue(root, path, oldName);
}

}  // namespace

std::span<const KeywordFamily> RegistryKeywordFamilies() { return kFamilies; }

void RegistryCommand(Statement& s) {
  ArgCursor& c = s.args;
  const std::string op = Upper(Trimmed(NextArg(c)));
  const std::int64_t root = RegistryRoot(Trimmed(NextArg(c)));
  if (root < 0) {
    SetError(kErrBadCommandArg);
    return;
  }
  const std::string path = RegistryPath(NextArg(c));
  const std::size_t at = op.empty() ? 0 : kRegistryOps.Find(op);
  if (at != kRegistryOps["WRITE"] && at != kRegistryOps["DELETE"] && at != kRegistryOps["RENAME"] &&
      at != kRegistryOps["COPY"] && at != kRegistryOps["MOVE"]) {
    SetError(kErrBadCommandArg);
    return;
  }
  switch (at) {
    case kRegistryOps["WRITE"]:
      RegistryWrite(root, path, c);
      break;
    case kRegistryOps["DELETE"]:
      RegistryDelete(root, path, c);
      break;
    case kRegistryOps["RENAME"]:
      RegistryRename(root, path, c);
      break;
    default: {
      const std::string newPath = RequiredArg(c);
      if (HasError()) return;
      if (WholeHive(path)) {
        SetError(kErrMissingArgument);
        return;
      }
      // The OK flag is left alone; a copy the registry refused half-way (and took back) is a fault.
      if (CopyRegistryTree(root, path, newPath, at == kRegistryOps["MOVE"]) == TreeCopy::Failed)
        throw ScriptFault("The registry refused the copy of " + path);
    }
  }
}

void IniFileCommand(Statement& s) {
  ArgCursor& c = s.args;
  const std::string op = Upper(Trimmed(RequiredArg(c)));
  if (HasError()) return;
  Settings& settings = CurrentSettings();
  switch (kIniOps.Find(op)) {
    case kIniOps["OPEN"]: {
      const std::string file = RequiredArg(c);
      if (HasError()) return;
      settings.iniFile = file;
      settings.iniDefaultInUse = false;
      break;
    }
    case kIniOps["WRITE"]: {
      const std::string section = NextArg(c);
      const std::string key = NextArg(c);
      const std::string value = NextArg(c);
      const std::string written = IniSection(section);
      // What the file cannot hold is refused whole rather than stored broken.
      TheRuntime().okFlag = IniStorable(written) && IniStorable(key) && IniStorable(value) &&
                    Registry().WriteIniString(settings.iniFile, written, key, value);
      break;
    }
    case kIniOps["CLOSE"]:
      settings.iniDefaultInUse = true;
      break;
    default:
      SetError(kErrBadCommandArg);
  }
}

namespace {

// The root, key and value name every registry function starts with; false (error 13) for an
// unknown root.
struct RegistryArgs {
  std::int64_t root = -1;
  std::string path, name;
};

bool ReadRegistryArgs(ArgCursor& c, RegistryArgs& a) {
  const std::string rootWord = NextFuncArg(c);
  a.root = RegistryRoot(Trimmed(rootWord));
  a.path = RegistryPath(NextFuncArg(c));
  a.name = NextFuncArg(c);
  if (a.root < 0) {
    SetError(kErrBadFunctionArg);
    return false;
  }
  return true;
}

std::string RegReadFunction(ArgCursor& c) {
  RegistryArgs a;
  const bool rootOk = ReadRegistryArgs(c, a);
  std::string result = NextFuncArg(c);
  if (!rootOk) return {};
  std::uint32_t type = 0;
  std::string data;
  const RegOutcome r = Registry().ReadRegistryValue(a.root, a.path, a.name, type, data);
  TheRuntime().okFlag = r != RegOutcome::NoKey;
  if (r != RegOutcome::Done) {
    TheRuntime().okFlag = false;
    return result;
  }
  int error = 0;
  const auto text = TextFromValue(type, data, CurrentSettings().fieldSep, RegBufSize(), error);
  if (error) SetError(error);
  if (!text) {
    TheRuntime().okFlag = false;
    return result;
  }
  return *text;
}

std::string RegTypeFunction(ArgCursor& c) {
  RegistryArgs a;
  if (!ReadRegistryArgs(c, a)) return {};
  std::uint32_t type = 0;
  std::string data;
  const RegOutcome r = Registry().ReadRegistryValue(a.root, a.path, a.name, type, data);
  TheRuntime().okFlag = r != RegOutcome::NoKey;
  return std::string(TypeName(r == RegOutcome::Done ? type : 0));
}

std::string RegExistsFunction(ArgCursor& c) {
  RegistryArgs a;
  if (!ReadRegistryArgs(c, a)) return {};
  RegistryPlatform& reg = Registry();
  const bool keyExists = reg.RegistryKeyExists(a.root, a.path);
  TheRuntime().okFlag = keyExists;
  if (!keyExists) return {};
  if (a.name.empty()) return "1";
  std::uint32_t type = 0;
  std::string data;
  return reg.ReadRegistryValue(a.root, a.path, a.name, type, data) == RegOutcome::Done ? "1" : "";
}

std::string IniReadFunction(ArgCursor& c) {
  const std::string section = NextFuncArg(c);
  const std::string key = NextFuncArg(c);
  const std::string fallback = NextFuncArg(c);
  if (key.empty()) {
    SetError(kErrFunctionArgMissing);
    return {};
  }
  return Registry().ReadIniString(CurrentSettings().iniFile, IniSection(section), key, fallback, RegBufSize());
}

constexpr FunctionEntry kRegistryFunctions[] = {
    {"REGREAD", RegReadFunction},
    {"REGTYPE", RegTypeFunction},
    {"REGEXISTS", RegExistsFunction},
    {"INIREAD", IniReadFunction},
};
static_assert(FunctionRowsMatch(kRegistryFunctions));

}  // namespace

std::span<const FunctionEntry> RegistryFunctions() { return kRegistryFunctions; }

}  // namespace taluma
