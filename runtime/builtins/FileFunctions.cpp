// The file-system and system-information functions: directory entries, file-name parts, volumes,
// version resources, folders, the environment, the command line and the binary file slots.
#include "builtins/ByteSlots.h"
#include "builtins/Dispatch.h"
#include "builtins/FileText.h"
#include "language/DateTime.h"
#include "language/Lookups.h"
#include "language/Numbers.h"
#include "language/Platform.h"
#include "language/Runtime.h"
#include "language/Settings.h"
#include "language/SystemInfoPlatform.h"
#include "language/Values.h"

namespace taluma {
namespace {

char Sep() { return CurrentSettings().fieldSep; }

// The join rule of letter functions: an empty result takes the field as it is.
void Join(std::string& out, const std::string& field) {
  // The test looks at the text built so far, not at a count of fields, so empty fields at the
  // front leave no separator: with '|' as separator, the fields "", "A", "" give "A|".
  if (!out.empty()) out += Sep();
  out += field;
}

// Answers from the first entry that the mask lets through. An empty result means that no entry
// qualified or that the filter letters refused the first one that did; okFlag is not touched in
// either case. The fields come in the fixed order of the tests below, whatever the order of the
// option letters.
std::string FileFunction(ArgCursor& c) {
  const std::string pattern = NextFuncArg(c);
  // Y is left out of this test on purpose of the result's shape: asking for attributes alone still
  // gives the full name first, then the attribute letters. T, Z or L without F drops the name.
  const FileSearchLetters rq = [&] {
    FileSearchLetters r = ParseFileSearchLetters(NextFuncArg(c));
    if (!r.time && !r.size && !r.target) r.full = true;
    return r;
  }();
  // Without filter letters, hidden and system entries qualify but directories do not. With
  // letters, only what they name is let in: filter A alone passes over a hidden file.
  const std::uint32_t mask = rq.filter == 0 ? (kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive) : rq.filter;
  FilePlatform& files = Files();
  for (const DirEntry& e : files.FindFiles(pattern)) {
    // An ineligible entry is passed over and the loop goes on, while an eligible one that the
    // filter refuses ends the search.
    if (e.name == "." || e.name == ".." || !SearchEligible(e.attributes, mask)) continue;
    // Only the first eligible entry counts.
    if (!SearchAccepts(e.attributes, rq)) return {};
    // The folder part of the pattern goes in front of the entry's name: C:\a\*.txt and b.txt give
    // C:\a\b.txt. A pattern without a folder leaves the name bare.
    const std::string full = PathPart(pattern) + e.name;
    std::string out;
    // Unlike Join, this writes a separator after every field, so an empty field in the middle
    // keeps its place.
    auto field = [&](const std::string& v) {
      out += v;
      out += Sep();
    };
    if (rq.full) field(full);
    if (rq.target) {
      // The target's short form; a target that is gone has none, and is given as the link holds it.
      const std::string target = files.ShortcutTarget(full);
      const std::string shortName = target.empty() ? std::string() : files.ShortPathName(target);
      field(shortName.empty() ? target : shortName);
    }
    if (rq.size) field(IntText(static_cast<long long>(e.size)));
    if (rq.time) field(FloatText(e.modified));
    if (rq.attrs) field(AttributeLetters(e.attributes));
    // Takes off the separator that follows the last field.
    if (!out.empty()) out.pop_back();
    return out;
  }
  return {};
}

std::string PathFunction(ArgCursor& c) { return PathPart(NextFuncArg(c)); }
std::string NameFunction(ArgCursor& c) { return NamePart(NextFuncArg(c)); }
std::string ExtFunction(ArgCursor& c) { return ExtPart(NextFuncArg(c)); }
std::string ShortNameFunction(ArgCursor& c) { return Files().ShortPathName(NextFuncArg(c)); }

// Only the first character of the argument counts, so "c:\temp" and "C" ask for the same drive. An
// empty drive becomes '@', the value VolInfoFunction also passes when it needs the current folder.
std::string CurDirFunction(ArgCursor& c) {
  const std::string drive = NextFuncArgOr("@", c);
  return Files().CurrentFolder(drive.empty() ? '@' : UpperAscii(drive[0]));
}

// Works through the letters from left to right and joins their fields in that order. okFlag starts
// as true and turns false as soon as one requested value cannot be read; that field is left out
// altogether, so the ones after it move up.
std::string VolInfoFunction(ArgCursor& c) {
  std::string drive = Upper(NextFuncArg(c));
  const std::string letters = Upper(NextFuncArgOr("N", c));
  if (drive.empty()) drive = Upper(Files().CurrentFolder('@'));
  if (drive.empty()) {
    TheRuntime().okFlag = false;
    return {};
  }
  // Only the first character of the argument or of the current folder is used: "d:\data",
  // upper-cased above, gives "D:\".
  const std::string root = std::string(1, drive[0]) + ":\\";
  SystemInfoPlatform& sys = SysInfo();
  TheRuntime().okFlag = true;
  // N, Y and Z share one VolumeNames call. It is made at the first of these letters, and its
  // outcome, good or bad, is kept for the others.
  bool namesRead = false, haveNames = false;
  std::string label, fileSystem;
  std::uint32_t serial = 0;
  std::string out;
  for (char letter : letters) {
    std::string field;
    bool have = false;
    switch (letter) {
      case 'F':
      case 'S': {
        std::uint64_t freeBytes = 0, total = 0;
        // The assignment inside the condition is intended, because `have` is read again after the
        // switch. Space is given in units of 1024 bytes: 1048576 bytes give 1024.
        if ((have = sys.VolumeSpace(root, freeBytes, total)))
          field = IntText(static_cast<std::uint32_t>((letter == 'F' ? freeBytes : total) / 1024));
        break;
      }
      case 'N':
      case 'Y':
      case 'Z':
        if (!namesRead) {
          haveNames = sys.VolumeNames(root, label, fileSystem, serial);
          namesRead = true;
        }
        // The serial number is written as a signed 32-bit number, so one with its top bit set
        // comes out negative: 0xFFFFFFFF gives -1.
        if ((have = haveNames))
          field = letter == 'N' ? label : letter == 'Y' ? fileSystem : IntText(static_cast<std::int32_t>(serial));
        break;
      case 'T': {
        static const char* const kTypes[] = {"Removable", "Fixed", "Network", "CD-ROM", "RAM"};
        const int type = sys.DriveType(root);
        // The table starts at drive type 2, so type 3 reads kTypes[1], "Fixed". Types 0 and 1
        // (unknown, and no such root) count as a failed field.
        if ((have = type >= 2 && type <= 6)) field = kTypes[type - 2];
        break;
      }
      // Goes straight to the next letter of the loop, so an unknown letter neither adds a field
      // nor clears okFlag.
      default: continue;
    }
    if (!have) {
      TheRuntime().okFlag = false;
      continue;
    }
    Join(out, field);
  }
  return out;
}

std::string ExecutableTypeOf(const std::string& file) {
  auto f = Files().OpenByteFile(file, ByteOpenMode::Read);
  if (!f) return "**";
  std::string head, at;
  const auto offset = f->Read(64, head) ? HeaderOffset(head) : std::nullopt;
  // The emptiness test must stay in front of at[0] below, in case a read succeeds but brings no
  // byte.
  if (!offset || !f->Seek(*offset) || !f->Read(1, at) || at.empty()) return "??";
  return ExecutableType(at[0]);
}

// The type is worked out whether or not T is asked for, because it decides if version strings are
// read at all: only PE and NE files are asked for them. Unknown letters are ignored, and a missing
// file name is an error.
std::string VerInfoFunction(ArgCursor& c) {
  const std::string file = NextFuncArg(c);
  const std::string letters = Upper(NextFuncArgOr("T", c));
  if (file.empty()) {
    SetError(kErrFunctionArgMissing);
    return {};
  }
  const std::string type = ExecutableTypeOf(file);
  VersionStrings strings;
  if (type == "PE" || type == "NE") SysInfo().ReadVersionStrings(file, strings);
  std::string out;
  for (char letter : letters) {
    switch (letter) {
      case 'T': Join(out, type); break;
      case 'C': Join(out, strings[kCompanyName]); break;
      case 'D': Join(out, strings[kFileDescription]); break;
      case 'N': Join(out, strings[kOriginalFilename]); break;
      case 'P': Join(out, strings[kProductName]); break;
      case 'V': Join(out, strings[kFileVersion]); break;
      case 'X': Join(out, strings[kProductVersion]); break;
      case 'Y': Join(out, strings[kLegalCopyright]); break;
      default: break;
    }
  }
  return out;
}

std::string WinDirFunction(ArgCursor& c) {
  const std::string word = NextFuncArgOr("W", c);
  // The words overlap in the packed text: the last S of WINDOWS begins SYSTEM, and the TEM of
  // SYSTEM begins TEMP. Changing one letter here can break two words.
  constexpr PackedWords kFolders{"WINDOWSYSTEMP"};
  SystemInfoPlatform& sys = SysInfo();
  switch (kFolders.Find(Upper(word))) {
    case kFolders["WINDOWS"]: return sys.WindowsFolder();
    case kFolders["SYSTEM"]: return sys.SystemFolder();
    case kFolders["TEMP"]: {
      std::string temp = sys.TempFolder();
      if (!temp.empty() && (temp.back() == '\\' || temp.back() == '/')) temp.pop_back();
      return temp;
    }
    default: {
      std::string value;
      // Any other word is taken as the name of one of the user's shell folders and passed on as
      // written, not upper-cased. The outcome of the read is not looked at; `value` starts out
      // empty.
      Registry().ReadRegistryString(kHkeyCurrentUser, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                                    word, value);
      return value;
    }
  }
}

// Uses two switches over the same word. The first answers what needs no system facts and rejects
// unknown words; the second serves the rest after a single Facts() call. A new word that needs
// facts must therefore be added to the packed text and to both switches, or it ends as an argument
// error.
std::string SysInfoFunction(ArgCursor& c) {
  const std::string keyword = Upper(NextFuncArg(c));
  const std::string option = Upper(NextFuncArg(c));
  constexpr PackedWords kWords{
      "WINVERSCREENWIDTHSCREENHEIGHTWIN32PIXPERINFREEMEMTLVERWINBOOTHEMEDLANGUAGEISNTWININFOSCREENRECTDESKTOPRECT"};
  const std::size_t which = kWords.Find(keyword);
  switch (which) {
    case kWords["WIN32"]: return "1";
    case kWords["TLVER"]: return "5.0";
    case kWords["LANGUAGE"]: {
      static constexpr char kHex[] = "0123456789ABCDEF";
      // Only the low byte of the language number is shown, as two hexadecimal digits: 1033 is
      // 0x409, which gives "$09".
      const int n = CurrentSettings().language & 0xFF;
      return std::string{'$', kHex[n >> 4], kHex[n & 15]};
    }
    case kWords["DESKTOPRECT"]: {
      const Rect r = WorkArea();
      return IntText(r.top) + Sep() + IntText(r.left) + Sep() + IntText(r.right) + Sep() + IntText(r.bottom);
    }
    case kWords["WINVER"]:
    case kWords["SCREENWIDTH"]:
    case kWords["SCREENHEIGHT"]:
    case kWords["PIXPERIN"]:
    case kWords["FREEMEM"]:
    case kWords["WINBOOT"]:
    case kWords["THEMED"]:
    case kWords["ISNT"]:
    case kWords["WININFO"]:
    case kWords["SCREENRECT"]: break;
    default: SetError(kErrBadFunctionArg); return {};
  }
  const SystemFacts f = SysInfo().Facts();
  switch (which) {
    case kWords["WINVER"]: {
      std::string out = IntText(f.major) + "." + IntText(f.minor);
      // On systems outside the NT line the high word of the build number repeats the version, so
      // only the low 16 bits are kept: 0x040A08AE gives 2222.
      if (option == "B") out += Sep() + IntText(f.isNt ? f.build : (f.build & 0xFFFF));
      return out;
    }
    case kWords["SCREENWIDTH"]: return IntText(f.screenWidth);
    case kWords["SCREENHEIGHT"]: return IntText(f.screenHeight);
    case kWords["PIXPERIN"]: return IntText(f.pixelsPerInch);
    case kWords["FREEMEM"]: return IntText(f.freeMemoryBytes / 1024);
    case kWords["WINBOOT"]: {
      // A day has 86400000 milliseconds. An uptime of 90000000 gives 1 day and a rest of 3600000,
      // which is 1/24 of a day and is formatted as a time of one hour.
      const std::uint64_t days = f.upMilliseconds / 86400000;
      const double rest = static_cast<double>(f.upMilliseconds % 86400000) / 86400000.0;
      return IntText(static_cast<long long>(days)) + ":" + FormatDateTime("tt", rest, CurrentSettings()).value_or("");
    }
    // Yes is "1" and no is the empty text, as for ISNT and for the EOF test of BINFILE.
    case kWords["THEMED"]: return f.themed ? "1" : "";
    case kWords["ISNT"]: return f.isNt ? "1" : "";
    case kWords["WININFO"]: return f.servicePack;
    case kWords["SCREENRECT"]:
      return std::string("0") + Sep() + "0" + Sep() + IntText(f.screenWidth) + Sep() + IntText(f.screenHeight);
    default: return {};
  }
}

// A failed lookup gives the empty text and leaves okFlag alone, so a script cannot tell it from an
// empty variable.
std::string EnvFunction(ArgCursor& c) {
  std::string value;
  if (!SysInfo().Environment(NextFuncArg(c), value)) return {};
  // Whole, however long (search paths often pass 255 characters), up to a NUL.
  return value.substr(0, value.find('\0'));
}

// On failure the text comes back unexpanded and okFlag is cleared; success leaves okFlag as it
// was.
std::string ExpandFunction(ArgCursor& c) {
  const std::string text = NextFuncArg(c);
  std::string out;
  if (!SysInfo().ExpandEnvironment(text, out)) {
    TheRuntime().okFlag = false;
    return text;
  }
  return out;
}

// A bound that is empty or no number falls back to its default, so without arguments the result is
// characters 1 to 512. CharRange then fits both bounds to the actual length.
std::string CmdLineFunction(ArgCursor& c) {
  auto bound = [](const std::string& text, int fallback) {
    const std::int32_t n = ReadInt(text);
    return (Trimmed(text).empty() || n == kNotANumber) ? fallback : n;
  };
  // Each call moves the cursor on, so the two bounds must be read in this order.
  const int from = bound(NextFuncArg(c), 1);
  const int to = bound(NextFuncArg(c), 512);
  return CharRange(SysInfo().CommandLine(), from, to);
}

// Checks the operation and the slot number before it touches a slot. A bad word or number is an
// error, while a slot without a file only clears okFlag. The further arguments of READ are taken
// in its own case, since the other operations have none.
std::string BinFileFunction(ArgCursor& c) {
  const std::string op = Upper(NextFuncArg(c));
  const std::int32_t handle = ReadInt(NextFuncArg(c));
  constexpr PackedWords kOps{"READPOSIZEOF"};
  const std::size_t which = kOps.Find(op);
  // After this check just the four words remain, which is what lets the switch below treat its
  // default as EOF.
  if (which != kOps["READ"] && which != kOps["POS"] && which != kOps["SIZE"] && which != kOps["EOF"]) {
    SetError(kErrBadFunctionArg);
    return {};
  }
  if (handle < 1 || handle > kByteSlots) {
    SetError(kErrBadFunctionArg);
    return {};
  }
  ByteFile* f = ByteSlot(handle);
  std::uint64_t position = 0, size = 0;
  switch (which) {
    case kOps["READ"]: {
      const std::string formatWord = Upper(NextFuncArg(c));
      const std::int32_t count = ReadInt(NextFuncArg(c));
      constexpr PackedWords kFormats{"TEXTBINARYHEX"};
      ByteFormat format = ByteFormat::Raw;
      switch (kFormats.Find(formatWord)) {
        // A lookup result of 0 keeps the raw format; any other result that is not one of the three
        // words is an error.
        case 0: break;
        case kFormats["TEXT"]: format = ByteFormat::Text; break;
        case kFormats["BINARY"]: format = ByteFormat::Binary; break;
        case kFormats["HEX"]: format = ByteFormat::Hex; break;
        default: SetError(kErrBadFunctionArg); return {};
      }
      // Leaves without reading and without changing okFlag.
      if (count == kNotANumber || count <= 0) return {};
      // Never more than the file holds: a huge count must not allocate for nothing.
      std::string bytes;
      // The order of the chain matters: the null test protects the calls, and position and size
      // must be filled before the length is worked out from them. With position 90, size 100 and
      // count 50, 10 bytes are requested. At or past the end it is 0, because the unsigned
      // subtraction would otherwise wrap to a huge number.
      const bool ok = f && f->Position(position) && f->Size(size) &&
                      f->Read(static_cast<std::size_t>(std::min<std::uint64_t>(
                                  static_cast<std::uint64_t>(count), size > position ? size - position : 0)),
                              bytes);
      TheRuntime().okFlag = ok;
      return ok ? FormatBytes(bytes, format, Sep()) : std::string();
    }
    case kOps["POS"]:
    case kOps["SIZE"]: {
      // `position` receives the answer of either call, so for SIZE it holds the size.
      const bool ok = f && (which == kOps["POS"] ? f->Position(position) : f->Size(position));
      TheRuntime().okFlag = ok;
      return ok ? IntText(static_cast<long long>(position)) : std::string();
    }
    default: {  // EOF
      const bool ok = f && f->Position(position) && f->Size(size);
      // A failure returns the same empty text as "not at the end yet"; the cleared okFlag is its
      // only sign.
      if (!ok) TheRuntime().okFlag = false;
      return ok && position >= size ? "1" : "";
    }
  }
}

constexpr FunctionEntry kFileFunctions[] = {
    {"FILE", FileFunction},  // the first matching directory entry
    {"PATH", PathFunction},  // folder part of a file name
    {"NAME", NameFunction},  // name without folder and extension
    {"EXT", ExtFunction},  // extension without its dot
    {"SHORTNAME", ShortNameFunction},  // 8.3 form of an existing path
    {"CURDIR", CurDirFunction},  // current folder of a drive
    {"VOLINFO", VolInfoFunction},  // volume fields
    {"VERINFO", VerInfoFunction},  // executable type and version strings
    {"WINDIR", WinDirFunction},  // system and shell folders
    {"SYSINFO", SysInfoFunction},  // facts about the running system
    {"ENV", EnvFunction},  // an environment variable
    {"EXPAND", ExpandFunction},  // %NAME% references expanded
    {"CMDLINE", CmdLineFunction},  // a range of the full command line
    {"BINFILE", BinFileFunction},  // reads from a binary file slot
};
static_assert(FunctionRowsMatch(kFileFunctions));

}  // namespace

// The span points at a table with static storage, so it stays valid for the whole run.
std::span<const FunctionEntry> FileFunctions() { return kFileFunctions; }

}  // namespace taluma
