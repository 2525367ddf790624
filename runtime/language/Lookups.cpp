/*
 * Turns the words scripts use for registry roots, colours, shortcut keys and windows into platform
 * values, and some of them back into text. Most lookups search a packed keyword string in which
 * neighbouring words may share letters, then map the position found to a value. RegistryRoot
 * leaves a flag in the runtime that RegistryPath reads, so the root must be resolved before the
 * path is built. The process and module lists report success through the runtime's OK flag.
 */
#include "language/Lookups.h"

#include "language/Runtime.h"
#include "language/Settings.h"
#include "language/Values.h"

namespace taluma {
namespace {

constexpr auto kRoots = MakeKeywordTable<std::int64_t>(
    "ROOTCURUSERSLOCALSTATSHCRHCUHLMHUDEFAULT",
    {
        {"ROOT", kHkeyClassesRoot},
        {"CURUSER", kHkeyCurrentUser},
        {"USERS", kHkeyUsers},
        {"LOCAL", kHkeyLocalMachine},
        {"STAT", kHkeyDynData},
        {"HCR", kHkeyClassesRoot},
        {"HCU", kHkeyCurrentUser},
        {"HLM", kHkeyLocalMachine},
        {"HU", kHkeyUsers},
        {"DEFAULT", kHkeyCurrentUser},  // with the script's key as prefix
    });
static_assert(kRoots.Consistent());

// Four characters per slot; a name is looked up by its first four letters anywhere in the string.
constexpr std::string_view kColourNames =
    "BACKFOREBLACRED_DKREDKGRBROWDKBLMAGEGRAYSILVLTGRYELLLTBLCYANWHITMAROOLIVGREENAVYPURPLIMETEALFUCHAQUABLUESYSTEM";
// Indexed by slot and parallel to the names: "RED" is found at 12, slot 3, giving 0x0000FF, with
// red in the low byte. The last entry belongs to the "EM" left over from "SYSTEM" and keeps every
// possible match inside the array.
constexpr std::int64_t kColourValues[] = {
    kSysColourBtnFace, kSysColourWindowText, 0x000000, 0x0000FF, 0x000080, 0x008000, 0x008080,
    0x800000,          0x800080,             0x808080, 0xC0C0C0, 0x00FF00, 0x00FFFF, 0xFF0000,
    0xFFFF00,          0xFFFFFF,             0x000080, 0x008080, 0x008000, 0x800000, 0x800080,
    0x00FF00,          0x808000,             0xFF00FF, 0xFFFF00, 0xFF0000, kSysColourBtnFace, 0x000000,
};

// Digits and letters stand for themselves (positions 1 to 36); the rows are the named keys, each a
// key code or a modifier bit.
constexpr auto kKeys = MakeKeywordTable<std::uint16_t>(
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZF1F2F3F4F5F6F7F8F9F10F11F12SHIFTCTRLALTESCINSDELHOMENDOWNLEFTRIGHTAB"
    "KSPACEPGUPGDNENTERCAPSCROLLNUMPRINT",
    {
    {"F1", 112},        {"F2", 113},        {"F3", 114},        {"F4", 115},        {"F5", 116},        {"F6", 117},
    {"F7", 118},        {"F8", 119},        {"F9", 120},        {"F10", 121},       {"F11", 122},       {"F12", 123},
    {"SHIFT", 0x2000},  {"CTRL", 0x4000},   {"ALT", 0x8000},    {"ESC", 27},        {"INS", 45},        {"DEL", 46},
    {"HOME", 36},       {"END", 35},        {"DOWN", 40},       {"LEFT", 37},       {"RIGHT", 39},      {"TAB", 9},
    {"BKSPACE", 8},     {"SPACE", 32},      {"PGUP", 33},       {"UP", 38},         {"PGDN", 34},       {"ENTER", 13},
    {"CAPS", 20},       {"SCROLL", 145},    {"NUM", 144},       {"PRINT", 44},
});
static_assert(kKeys.Consistent());
constexpr std::size_t kLastSingleCharacter = 36;
// These bits lie above the low byte that holds the key code, so one 16-bit value carries both.
constexpr std::uint16_t kModifiers = 0x2000 | 0x4000 | 0x8000;

std::int64_t HexColour(std::string_view text) {
  bool asIs = false;
  if (!text.empty() && (text[0] == '#' || text[0] == '$')) {
    asIs = text[0] == '$';
    text.remove_prefix(1);
  }
  // Eight digits fill the 32 bits of `v`; more would push the first ones out.
  if (text.empty() || text.size() > 8) return -1;
  std::uint32_t v = 0;
  for (char c : text) {
    unsigned d;
    if (c >= '0' && c <= '9') d = static_cast<unsigned>(c - '0');
    else if (c >= 'A' && c <= 'F') d = static_cast<unsigned>(c - 'A' + 10);
    else if (c >= 'a' && c <= 'f') d = static_cast<unsigned>(c - 'a' + 10);
    else return -1;
    v = v * 16 + d;
  }
  // Written as red-green-blue unless '$' says it is already in the system's order.
  if (!asIs) v = (v & 0xFF00FF00u) | ((v & 0xFF) << 16) | ((v >> 16) & 0xFF);
  // Widened to 64 bits, so that even FFFFFFFF stays distinct from the -1 for no colour.
  return v;
}

}  // namespace

std::vector<std::string_view> RegistryRootWords() {
  std::vector<std::string_view> words;
  for (const auto& row : kRoots.Rows()) words.push_back(row.word);
  return words;
}
std::string_view RegistryRootKeywords() { return kRoots.Packed(); }

std::int64_t RegistryRoot(std::string_view keyword) {
  // Cleared first, so an unknown word does not leave the prefix of an earlier lookup in force.
  TheRuntime().defaultRegPrefix = false;
  const auto* row = kRoots.Find(Upper(keyword));
  if (row == nullptr) return -1;
  // Told by position, because CURUSER and HCU carry the same root value as DEFAULT but take no
  // prefix.
  TheRuntime().defaultRegPrefix = row->position == kRoots["DEFAULT"];
  return row->handler;
}

// Valid for the root resolved last. After DEFAULT, with the key "K", the path "Sub" becomes
// "K\Sub" and an empty path becomes "K".
std::string RegistryPath(const std::string& path) {
  if (!TheRuntime().defaultRegPrefix) return path;
  const std::string& prefix = CurrentSettings().regKey;
  return path.empty() ? prefix : prefix + "\\" + path;
}

std::string ReadScriptValue(const std::string& subkey, const std::string& name) {
  // Must come before RegistryPath, as it turns the prefix on. The flag stays set afterwards, until
  // the next RegistryRoot call.
  const std::int64_t root = RegistryRoot("DEFAULT");
  std::string value;
  // A failed read gives an empty string, the same as a value that is empty.
  if (!Registry().ReadRegistryString(root, RegistryPath(subkey), name, value)) value.clear();
  return value;
}

std::int64_t ColourFromText(std::string_view text) {
  if (text.empty()) return -1;
  if (const std::size_t bar = text.find('|'); bar != std::string_view::npos) {
    auto part = [](std::string_view t) {
      const int v = ReadInt(t);
      // Only the low byte counts, so 300 becomes 44; a part that is no number ends up as 0.
      return v == kNotANumber ? -1 : (v & 0xFF);
    };
    const int red = std::max(part(text.substr(0, bar)), 0);
    const std::string_view rest = text.substr(bar + 1);
    const std::size_t bar2 = rest.find('|');
    if (bar2 == std::string_view::npos) return red;
    const int green = std::max(part(rest.substr(0, bar2)), 0);
    const int blue = part(rest.substr(bar2 + 1));
    // Red goes in the low byte, as in the table: "255|128|0" gives 255 + 256 * 128 = 33023, or
    // 0x0080FF.
    return red + 256 * green + (blue >= 0 ? 65536 * blue : 0);
  }
  std::string_view name = text;
  // Drops the "cl" of names such as "clRed". Only `name` is cut; the hex reading below still gets
  // the whole text.
  if (name.size() >= 2 && UpperAscii(name[0]) == 'C' && UpperAscii(name[1]) == 'L') name.remove_prefix(2);
  const std::string key = Upper(name.substr(0, 4));
  if (!key.empty()) {
    // Names are tried before hex digits. No name contains '#' or '$', so text starting with either
    // goes on to HexColour.
    const std::size_t p = kColourNames.find(key);
    if (p != std::string_view::npos) return kColourValues[p / 4];
  }
  return HexColour(text);
}

// Takes the parts between '+' signs: modifiers add up, and of several keys the last one wins.
// "Ctrl+O" gives 0x4000 | 79 = 0x404F. Unknown parts are passed over, and 0 means nothing was
// recognised.
std::uint16_t ShortcutFromText(std::string_view text) {
  std::uint16_t modifiers = 0, key = 0;
  while (!text.empty()) {
    std::string_view part = text;
    const std::size_t plus = text.find('+');
    // A '+' at the very start is no separator; the whole rest is then the last part, which also
    // ends the loop.
    if (plus != std::string_view::npos && plus >= 1) {
      part = text.substr(0, plus);
      text.remove_prefix(plus + 1);
    } else {
      text = {};
    }
    const std::size_t pos = FindKeyword(kKeys.Packed(), Upper(part));
    if (pos >= 1 && pos <= kLastSingleCharacter) {
      // Positions count from 1: "O" is found at 25, and the character at index 24 is its own key
      // code, 79.
      key = static_cast<unsigned char>(kKeys.Packed()[pos - 1]);
      continue;
    }
    if (const auto* row = kKeys.AtPosition(pos)) {
      if (row->handler & kModifiers) modifiers = static_cast<std::uint16_t>(modifiers | row->handler);
      else key = row->handler;
    }
  }
  return static_cast<std::uint16_t>(modifiers | key);
}

// The reverse of ShortcutFromText, with modifiers in the fixed order Shift, Ctrl, Alt: 0x404F
// gives "Ctrl+O". A key code without a name adds nothing.
std::string TextFromShortcut(std::uint16_t shortcut) {
  std::string out;
  for (std::uint16_t bit : {std::uint16_t{0x2000}, std::uint16_t{0x4000}, std::uint16_t{0x8000}}) {
    if (!(shortcut & bit)) continue;
    for (const auto& k : kKeys.Rows())
      if (k.handler == bit) out.append(k.word).append("+");
  }
  const std::uint16_t key = shortcut & 0xFF;
  std::string name;
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) {
    name.assign(1, static_cast<char>(key));
  } else {
    for (const auto& k : kKeys.Rows())
      if (k.handler == key && !(k.handler & kModifiers)) {
        name = k.word;
        break;
      }
  }
  // Each modifier brought its own '+', so 0x6000 would otherwise end as "Shift+Ctrl+".
  if (name.empty() && !out.empty()) out.pop_back();  // modifiers alone
  out += name;
  // Each word capitalised: "Ctrl+O", "Alt+Tab", "F5".
  for (std::size_t i = 0; i < out.size(); ++i)
    if (i > 0 && out[i - 1] != '+' && out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] - 'A' + 'a');
  return out;
}

// The first character picks the way: '%' a handle number, '#' a class name, '~' a dialog element,
// anything else a title. An empty text or a lone sign sets an error, while a window that is not
// found just gives 0.
WindowId FindWindowRef(std::string_view text) {
  if (text.empty() || ((text[0] == '#' || text[0] == '%' || text[0] == '~') && text.size() == 1)) {
    SetError(kErrBadCommandArg);
    return 0;
  }
  WindowPlatform& windows = Windows();
  const std::string_view rest = text.substr(1);
  switch (text[0]) {
    case '%': {
      const std::int32_t n = ReadInt(rest);
      if (n == kNotANumber || n == 0) return 0;
      // Going through 32 unsigned bits keeps a negative number from being sign-extended into a
      // wider handle.
      const auto handle = static_cast<WindowId>(static_cast<std::uint32_t>(n));
      return windows.IsWindowHandle(handle) ? handle : 0;
    }
    case '#': {
      const std::string cls = Upper(rest);
      // The first match in the platform's order wins. Class names are compared without regard to
      // case, titles further down exactly.
      for (const WindowInfo& w : windows.TopLevelWindows())
        if (Upper(w.className) == cls) return w.handle;
      return 0;
    }
    case '~':
      if (const auto finder = TheRuntime().hooks.elementWindow; TheRuntime().dialogOpen && finder) return finder(rest);
      return 0;
    default:
      break;
  }
  // Tested before the titles, so a window titled "Desktop" cannot be reached by its title.
  if (Upper(text) == "DESKTOP") return windows.DesktopWindow();
  for (const WindowInfo& w : windows.TopLevelWindows())
    if (w.title == text) return w.handle;
  return 0;
}

// Writes the '%' form that FindWindowRef reads back.
std::string WindowRefText(WindowId handle) {
  // Appended rather than joined with operator+: the release compiler warns of an overlap there.
  std::string text = "%";
  text += IntText(static_cast<long long>(handle));
  return text;
}

// One line for each process, with values in the order of `fields`: "IN" gives id, separator, name,
// and "NI" the reverse. Letters are matched as capitals.
std::vector<std::string> ProcessList(std::string_view fields) {
  std::vector<ProcessInfo> processes;
  TheRuntime().okFlag = Windows().Processes(processes);
  std::vector<std::string> lines;
  const char sep = CurrentSettings().fieldSep;
  for (const ProcessInfo& p : processes) {
    std::string line;
    bool first = true;
    for (char f : fields) {
      std::string value;
      if (f == 'I') value = IntText(p.id);
      else if (f == 'N') value = p.name;
      else continue;
      // Goes by `first` and not by an empty line, so an empty name still keeps its column.
      if (!first) line += sep;
      line += value;
      first = false;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<std::string> ModuleList(std::int64_t processId) {
  std::vector<std::string> modules;
  // The flag tells a failed query from a process with no modules to list.
  TheRuntime().okFlag = Windows().Modules(processId, modules);
  return modules;
}

Rect WorkArea() { return Ui().WorkArea(); }

}  // namespace taluma
