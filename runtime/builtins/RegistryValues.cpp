/*
 * Converts script text to the typed bytes a registry value holds and back, and copies whole key
 * trees. The two conversions mirror each other and work only on their arguments; they report bad
 * input through an unset result, sometimes with an error code, and leave the OK flag to the
 * caller. The tree half does go to the registry: CopyRegistryTree vets the paths, CopyKey
 * duplicates the tree recursively, and SameTree walks both trees again before the copy counts as
 * done.
 */
#include "builtins/RegistryValues.h"

#include <vector>

#include "language/ErrorCodes.h"
#include "language/Keywords.h"
#include "language/Platform.h"
#include "language/Values.h"

namespace taluma {
namespace {

constexpr PackedWords kTypes{"EXPANDSTRINGINTEGERBINARYDWORDMULTI"};

// Turns lines into NUL-ended strings plus one closing NUL. Line ends are first reduced to CR, then
// each CR becomes a NUL unless one was just written: "a", CR LF, CR LF, "b" becomes a NUL b NUL
// NUL, the blank line gone.
std::string MultiBytes(std::string text) {
  text += '\0';
  // CR LF, a lone CR and a lone LF each end a line.
  std::string noLf;
  noLf.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && i > 0 && text[i - 1] == '\r') continue;
    noLf += text[i] == '\n' ? '\r' : text[i];
  }
  // Collapsing CR CR pairs until none is left is what drops empty lines; leading ones go too, or the
  // value would start with the empty string that ends the list and read back empty.
  std::string out;
  out.reserve(noLf.size() + 1);
  for (char ch : noLf) {
    if (ch == '\r' && (out.empty() || out.back() == '\0')) continue;
    out += ch == '\r' ? '\0' : ch;
  }
  return out + '\0';
}

}  // namespace

std::optional<RegData> ValueFromText(std::string_view typeWord, const std::string& text, char fieldSep,
                                     std::size_t maxBytes, int& error) {
  const std::string word = Upper(Trimmed(typeWord));
  // An empty type word takes position 0 and is stored as a plain string. The case labels are
  // looked up in the same packed list, so they follow it if its words change.
  const std::size_t at = word.empty() ? 0 : kTypes.Find(word);
  switch (at) {
    case 0:
    case kTypes["STRING"]:
      return RegData{kRegSz, text + '\0'};
    case kTypes["EXPAND"]:
      return RegData{kRegExpandSz, text + '\0'};
    case kTypes["INTEGER"]:
    case kTypes["DWORD"]: {
      const std::int32_t v = ReadInt(text);
      if (v == kNotANumber) {
        error = kErrBadCommandArg;
        return std::nullopt;
      }
      // Stored low byte first, whatever the host's byte order: 258 becomes 02 01 00 00. Going
      // through unsigned keeps a negative number's bit pattern, so -1 is four FF bytes.
      const auto u = static_cast<std::uint32_t>(v);
      std::string bytes(4, '\0');
      for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<char>((u >> (8 * i)) & 0xFF);
      return RegData{kRegDword, bytes};
    }
    case kTypes["BINARY"]: {
      std::string bytes;
      // Empty text has to leave here, because the loop below appends a byte before it looks for
      // the end and would store one byte instead of none.
      if (text.empty()) return RegData{kRegBinary, bytes};
      std::size_t start = 0;
      // One byte per field, and fields beyond maxBytes are dropped without an error. With a comma
      // as separator, "1,x,300" gives 01 00 2C: a field that is no number still takes its place as
      // 0, and larger numbers keep only their low 8 bits.
      while (bytes.size() < maxBytes) {
        const std::size_t sep = text.find(fieldSep, start);
        const std::string_view piece =
            Trimmed(std::string_view(text).substr(start, sep == std::string::npos ? std::string::npos : sep - start));
        const std::int32_t v = ReadInt(piece);
        bytes += static_cast<char>(v == kNotANumber ? 0 : (static_cast<std::uint32_t>(v) & 0xFF));
        if (sep == std::string::npos) break;
        start = sep + 1;
      }
      return RegData{kRegBinary, bytes};
    }
    case kTypes["MULTI"]:
      return RegData{kRegMultiSz, MultiBytes(text)};
    default:
      error = kErrBadCommandArg;
      return std::nullopt;
  }
}

std::optional<std::string> TextFromValue(std::uint32_t type, const std::string& bytes, char fieldSep,
                                         std::size_t maxBytes, int& error) {
  switch (type) {
    case kRegSz:
    case kRegExpandSz:
      // Stops at the first NUL; data stored without one is returned whole, since substr accepts
      // npos as a length.
      return bytes.substr(0, bytes.find('\0'));
    case kRegMultiSz: {
      std::string out;
      std::size_t start = 0;
      while (start < bytes.size()) {
        std::size_t end = bytes.find('\0', start);
        // A last string without its NUL is still returned; start then passes the end of the data
        // and the loop stops. Every string gets a CR LF, the last one included.
        if (end == std::string::npos) end = bytes.size();
        if (end == start) break;  // the empty string that ends the list
        out.append(bytes, start, end - start);
        out += "\r\n";
        start = end + 1;
      }
      return out;
    }
    case kRegDword: {
      // Short data is unset with `error` untouched, so REGREAD returns its fallback without
      // raising an error.
      if (bytes.size() < 4) return std::nullopt;
      std::uint32_t u = 0;
      for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
      return IntText(static_cast<std::int32_t>(u));
    }
    case kRegBinary: {
      if (bytes.size() > maxBytes) {
        error = kErrCapacity;
        return std::nullopt;
      }
      std::string out;
      for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0) out += fieldSep;
        // The unsigned cast keeps bytes in 0 to 255; where char is signed, C8 would otherwise read
        // as -56 instead of 200.
        out += IntText(static_cast<unsigned char>(bytes[i]));
      }
      return out;
    }
    default:
      return std::nullopt;
  }
}

std::string_view TypeName(std::uint32_t type) {
  switch (type) {
    case kRegSz: return "String";
    case kRegExpandSz: return "ExpandString";
    case kRegBinary: return "Binary";
    case kRegDword: return "Integer";
    case kRegMultiSz: return "Multi";
    default: return "Unsupported";
  }
}

namespace {

// Type and bytes are passed on raw, not through the text conversions, so values of types the
// script cannot read are copied too. The first failure stops the walk and leaves a partial tree
// for CopyRegistryTree to remove.
bool CopyKey(std::int64_t root, const std::string& from, const std::string& to) {
  RegistryPlatform& reg = Registry();
  if (!reg.CreateRegistryKey(root, to)) return false;
  std::vector<std::string> values, keys;
  if (!reg.RegistryNames(root, from, true, values) || !reg.RegistryNames(root, from, false, keys)) return false;
  for (const std::string& name : values) {
    std::uint32_t type = 0;
    std::string data;
    if (reg.ReadRegistryValue(root, from, name, type, data) != RegOutcome::Done) return false;
    if (reg.WriteRegistryValue(root, to, name, type, data) != RegOutcome::Done) return false;
  }
  for (const std::string& key : keys)
    if (!CopyKey(root, from + "\\" + key, to + "\\" + key)) return false;
  return true;
}

bool SameTree(std::int64_t root, const std::string& a, const std::string& b) {
  RegistryPlatform& reg = Registry();
  std::vector<std::string> valuesA, valuesB, keysA, keysB;
  if (!reg.RegistryNames(root, a, true, valuesA) || !reg.RegistryNames(root, b, true, valuesB) ||
      !reg.RegistryNames(root, a, false, keysA) || !reg.RegistryNames(root, b, false, keysB))
    return false;
  // With equal counts, finding each name of `a` in `b` is enough to show that neither side has
  // extras, and the order in which names are listed does not matter.
  if (valuesA.size() != valuesB.size() || keysA.size() != keysB.size()) return false;
  for (const std::string& name : valuesA) {
    std::uint32_t typeA = 0, typeB = 0;
    std::string dataA, dataB;
    if (reg.ReadRegistryValue(root, a, name, typeA, dataA) != RegOutcome::Done ||
        reg.ReadRegistryValue(root, b, name, typeB, dataB) != RegOutcome::Done || typeA != typeB || dataA != dataB)
      return false;
  }
  for (const std::string& key : keysA)
    if (!SameTree(root, a + "\\" + key, b + "\\" + key)) return false;
  return true;
}

// The result serves only to compare paths without regard to case or outer backslashes; the
// registry calls get the paths as they were passed.
std::string TrimSlashes(std::string_view path) {
  while (!path.empty() && path.front() == '\\') path.remove_prefix(1);
  while (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  return Upper(path);
}

}  // namespace

TreeCopy CopyRegistryTree(std::int64_t root, const std::string& from, const std::string& to, bool move) {
  RegistryPlatform& reg = Registry();
  // The backslash added to `f` in the test below makes the prefix end at a key boundary: copying
  // App to app\Old is refused, while App to App2 is allowed.
  const std::string f = TrimSlashes(from), t = TrimSlashes(to);
  // A copy into itself would never end; a copy of the whole root is no key copy.
  if (f.empty() || t.empty() || t == f || t.starts_with(f + "\\")) return TreeCopy::NotDone;
  // Refusing an existing target is also what makes the clean-up below acceptable: the tree deleted
  // after a failure was not there when the copy began.
  if (!reg.RegistryKeyExists(root, from) || reg.RegistryKeyExists(root, to)) return TreeCopy::NotDone;
  if (!CopyKey(root, from, to) || !SameTree(root, from, to)) {
    reg.DeleteRegistryTree(root, to);
    return TreeCopy::Failed;
  }
  if (move && !reg.DeleteRegistryTree(root, from)) return TreeCopy::Failed;
  return TreeCopy::Done;
}

}  // namespace taluma
