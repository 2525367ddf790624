// The registry and INI family against an in-memory registry: value texts both ways, the errors, and
// copies and moves that fail half-way.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "FunctionCase.h"
#include "builtins/RegistryValues.h"
#include "language/Lookups.h"
#include "language/Platform.h"
#include "language/Values.h"

namespace taluma::test {
namespace {

// Keys by upper-cased full path ("root\path"); a value write can be made to fail after a number of
// successful ones.
class MemoryRegistry : public RegistryPlatform {
 public:
  // The data holds the raw stored bytes, embedded and closing NULs included, which is why it goes
  // with a type.
  struct Value {
    std::uint32_t type;
    std::string data;
  };
  // The map key is upper-cased, so the spelling given at creation is kept here for RegistryNames
  // to return. Value names are not folded: in this registry "A" and "a" are two values.
  struct Key {
    std::string name;  // as created
    std::map<std::string, Value> values;
  };
  std::map<std::string, Key> keys;
  // A positive number counts down with each successful write, and at 0 every further write is
  // refused until a test sets it again.
  int writesBeforeFailure = -1;  // -1: never fail
  std::map<std::string, std::map<std::string, std::string>> ini;  // "file|section" -> key -> value

  // The root goes in front as a decimal number, so equal paths under different roots stay apart.
  static std::string Full(std::int64_t root, const std::string& path) {
    return std::to_string(root) + "\\" + Upper(path);
  }
  bool RegistryKeyExists(std::int64_t root, const std::string& path) override {
    return keys.count(Full(root, path)) > 0;
  }
  // Creates every ancestor as well as the key itself. For S\A\Sub the loop stores S, then S\A,
  // then the whole path, where find returns npos and ends it. An empty path makes one pass and
  // stores the root's own entry. Creating an existing key keeps its values but takes over the new
  // spelling of the name.
  bool CreateRegistryKey(std::int64_t root, const std::string& path) override {
    std::size_t at = 0;
    do {
      at = path.find('\\', at + 1);
      const std::string part = path.substr(0, at);
      keys[Full(root, part)].name = part.substr(part.rfind('\\') + 1);
    } while (at != std::string::npos);
    return true;
  }
  // Names are appended to out, which is not cleared first. A missing key returns false, while an
  // existing key with nothing in it returns true and adds nothing.
  bool RegistryNames(std::int64_t root, const std::string& path, bool values, std::vector<std::string>& out) override {
    auto it = keys.find(Full(root, path));
    if (it == keys.end()) return false;
    if (values) {
      for (const auto& [name, v] : it->second.values) out.push_back(name);
      return true;
    }
    // The closing backslash keeps S\AB from passing as a child of S\A. Refusing any further
    // backslash after the prefix leaves direct children only, so a caller has to descend level by
    // level.
    const std::string prefix = it->first + "\\";
    for (const auto& [full, key] : keys)
      if (full.starts_with(prefix) && full.find('\\', prefix.size()) == std::string::npos) out.push_back(key.name);
    return true;
  }
  RegOutcome WriteRegistryValue(std::int64_t root, const std::string& path, const std::string& name,
                                std::uint32_t type, const std::string& data) override {
    // The key is created before the failure check, so a refused write can still leave a new, empty
    // key behind. A failed copy therefore has something to remove even when no value was stored.
    CreateRegistryKey(root, path);
    if (writesBeforeFailure == 0) return RegOutcome::Failed;
    if (writesBeforeFailure > 0) --writesBeforeFailure;
    keys[Full(root, path)].values[name] = {type, data};
    return RegOutcome::Done;
  }
  // A missing key and a missing value are told apart as NoKey and Failed. The type and data
  // arguments are written only when the outcome is Done.
  RegOutcome ReadRegistryValue(std::int64_t root, const std::string& path, const std::string& name,
                               std::uint32_t& type, std::string& data) override {
    auto it = keys.find(Full(root, path));
    if (it == keys.end()) return RegOutcome::NoKey;
    auto v = it->second.values.find(name);
    if (v == it->second.values.end()) return RegOutcome::Failed;
    type = v->second.type;
    data = v->second.data;
    return RegOutcome::Done;
  }
  RegOutcome DeleteRegistryValue(std::int64_t root, const std::string& path, const std::string& name) override {
    auto it = keys.find(Full(root, path));
    if (it == keys.end()) return RegOutcome::NoKey;
    return it->second.values.erase(name) ? RegOutcome::Done : RegOutcome::Failed;
  }
  bool DeleteRegistryTree(std::int64_t root, const std::string& path) override {
    const std::string full = Full(root, path);
    if (!keys.count(full)) return false;
    // The backslash in the prefix test limits the removal to the key and its descendants; a
    // sibling whose name merely begins the same way survives.
    std::erase_if(keys, [&](const auto& k) { return k.first == full || k.first.starts_with(full + "\\"); });
    return true;
  }
  bool WriteIniString(const std::string& file, const std::string& section, const std::string& key,
                      const std::string& value) override {
    ini[file + "|" + section][key] = value;
    return true;
  }
  // maxChars counts the terminating NUL, so at most maxChars - 1 characters come back: a size of
  // 256 yields 255. The fallback is returned whole, without that cut.
  std::string ReadIniString(const std::string& file, const std::string& section, const std::string& key,
                            const std::string& fallback, std::size_t maxChars) override {
    auto s = ini.find(file + "|" + section);
    if (s == ini.end() || !s->second.count(key)) return fallback;
    return s->second[key].substr(0, maxChars - 1);
  }
};

class RegistryFamily : public ::testing::Test {
 protected:
  MemoryRegistry reg;
  void SetUp() override { Install(&reg); }
  // Install is overloaded for several platform types, so a bare nullptr would not say which one to
  // remove.
  void TearDown() override { Install(static_cast<RegistryPlatform*>(nullptr)); }
  std::string Value(const std::string& path, const std::string& name) {
    std::uint32_t type = 0;
    std::string data;
    return reg.ReadRegistryValue(kHkeyCurrentUser, path, name, type, data) == RegOutcome::Done ? data : "<none>";
  }
};

TEST(RegistryValues, TextsBecomeTheirStoredBytesAndBack) {
  struct Row {
    const char* type;
    std::string text;
    std::uint32_t stored;
    std::string bytes;
    std::string readBack;
  };
  // Byte strings containing a NUL are built with an explicit length, since a plain literal would
  // end at the first NUL. The text read back may differ from the text given: 256 keeps only its
  // low byte and becomes 0, and the non-number x becomes 0 too. In a MULTI value empty lines are
  // dropped, each line ends in a NUL and one more closes the list, so a, an empty line and b take
  // five bytes.
  const Row rows[] = {
      {"", "abc", kRegSz, std::string("abc\0", 4), "abc"},
      {"string", "", kRegSz, std::string("\0", 1), ""},
      {"NOPE", "x", kRegSz, std::string("x\0", 2), "x"},  // a word not in the string: a plain string
      {"EXPAND", "%P%\\x", kRegExpandSz, std::string("%P%\\x\0", 6), "%P%\\x"},
      {"DWORD", "12", kRegDword, std::string("\x0c\0\0\0", 4), "12"},
      {"integer", "-1", kRegDword, "\xff\xff\xff\xff", "-1"},
      {"BINARY", "1|2| 255 |256", kRegBinary, std::string("\x01\x02\xff\0", 4), "1|2|255|0"},
      {"BINARY", "x|7", kRegBinary, std::string("\0\x07", 2), "0|7"},
      {"MULTI", "a\r\n\r\nb", kRegMultiSz, std::string("a\0b\0\0", 5), "a\r\nb\r\n"},
      {"MULTI", "a\nb\rc", kRegMultiSz, std::string("a\0b\0c\0\0", 7), "a\r\nb\r\nc\r\n"},
      {"MULTI", "\r\n\na\r\n", kRegMultiSz, std::string("a\0\0\0", 4), "a\r\n"},  // leading empty lines go too
      {"MULTI", "\r\n", kRegMultiSz, std::string("\0\0", 2), ""},
  };
  for (const Row& r : rows) {
    int error = 0;
    const auto v = ValueFromText(r.type, r.text, '|', 256, error);
    // This has to stop the test on failure, because the next lines dereference the value.
    ASSERT_TRUE(v) << r.type << " " << r.text;
    EXPECT_EQ(v->type, r.stored) << r.text;
    EXPECT_EQ(v->bytes, r.bytes) << r.text;
    EXPECT_EQ(TextFromValue(v->type, v->bytes, '|', 256, error).value_or("<none>"), r.readBack);
    EXPECT_EQ(error, 0);
  }
  int error = 0;
  EXPECT_FALSE(ValueFromText("DWORD", "12a", '|', 256, error));
  EXPECT_EQ(error, 14);
  error = 0;
  EXPECT_FALSE(ValueFromText("ING", "x", '|', 256, error));  // inside a word: no listed position
  EXPECT_EQ(error, 14);
  // The buffer bounds a binary value both ways.
  error = 0;
  // With a limit of 2 the two directions differ: writing four numbers keeps the first two bytes,
  // while reading three bytes gives no text and sets error 29.
  EXPECT_EQ(ValueFromText("BINARY", "1|2|3|4", '|', 2, error)->bytes, std::string("\x01\x02"));
  EXPECT_FALSE(TextFromValue(kRegBinary, "\x01\x02\x03", '|', 2, error));
  EXPECT_EQ(error, 29);
}

TEST_F(RegistryFamily, MoveThatFailsHalfWayRemovesThePartialCopyAndKeepsTheSource) {
  // Three nested keys with two values each make six writes for a full copy.
  for (const char* path : {"S\\A", "S\\A\\Sub", "S\\A\\Sub\\Deep"}) {
    reg.WriteRegistryValue(kHkeyCurrentUser, path, "v1", kRegSz, "one");
    reg.WriteRegistryValue(kHkeyCurrentUser, path, "v2", kRegSz, "two");
  }
  // Set only after the source is complete. The copy stores three values and the fourth is refused,
  // so it stops with part of the tree already under S\B.
  reg.writesBeforeFailure = 3;
  EXPECT_EQ(CopyRegistryTree(kHkeyCurrentUser, "S\\A", "S\\B", true), TreeCopy::Failed);
  EXPECT_FALSE(reg.RegistryKeyExists(kHkeyCurrentUser, "S\\B"));
  EXPECT_EQ(Value("S\\A\\Sub\\Deep", "v2"), "two");

  reg.writesBeforeFailure = -1;
  // The target lies inside the source, so the copy is turned down as NotDone, which is a different
  // outcome from a failed write. The move after it shows that the source is still usable.
  EXPECT_EQ(CopyRegistryTree(kHkeyCurrentUser, "S\\A", "S\\A\\Sub\\In", false), TreeCopy::NotDone);
  EXPECT_EQ(CopyRegistryTree(kHkeyCurrentUser, "S\\A", "S\\B", true), TreeCopy::Done);
  EXPECT_FALSE(reg.RegistryKeyExists(kHkeyCurrentUser, "S\\A"));
  EXPECT_EQ(Value("S\\B\\Sub\\Deep", "v1"), "one");

  // The script sees a refused store as a fault; the OK flag is not the command's to change.
  reg.writesBeforeFailure = 1;
  // One write is allowed and the second refused. The OK flag is empty before this move and set
  // before the rename further down; both scripts read it back unchanged, as "33/" and "33/1".
  const Outcome o = RunExpression("OPTION ERRORTRAP, T\nERROR -1\nREGISTRY MOVE, HCU, S\\B, S\\C\n:T",
                                  "@error(E)/@ok()");
  EXPECT_EQ(o.result, "33/");
  EXPECT_TRUE(reg.RegistryKeyExists(kHkeyCurrentUser, "S\\B"));
  EXPECT_FALSE(reg.RegistryKeyExists(kHkeyCurrentUser, "S\\C"));
  // At 0 even the first write is refused, so the renamed value is never stored and v1 must still
  // hold "one".
  reg.writesBeforeFailure = 0;
  const Outcome rename = RunExpression("OPTION ERRORTRAP, T\nREGISTRY RENAME, HCU, S\\B, v1, w\n:T",
                                       "@error(E)/@ok()/@regread(HCU,S\\B,v1,gone)");
  EXPECT_EQ(rename.result, "33/1/one");
}

TEST_F(RegistryFamily, ScriptsReachTheRegistryAndIniFiles) {
  struct Row {
    const char* script;
    const char* expression;
    const char* result;
    int error;
  };
  // Pairs of rows mark the limits. A text of 32766 characters is stored, though only 255 are read
  // back, while 32767 is refused and clears the OK flag. A missing value makes @regread return its
  // default and clear the flag, but @regtype answers Unsupported and leaves it set. Renaming A to
  // an existing B changes neither, hence "12".
  const Row rows[] = {
      {"REGISTRY WRITE, HCU, K, N, 12, DWORD", "@regread(HCU,K,N,d)@regtype(hcu,K,N)", "12Integer", 0},
      {"REGISTRY WRITE, HCU, K, N, 12a, DWORD", "@regexists(HCU,K,N)", "", 14},
      {"REGISTRY WRITE, NOWHERE, a, b, c", "1", "1", 14},
      {"REGISTRY SPIN, HCU, K", "1", "1", 14},
      {"REGISTRY DELETE, HCU,", "1", "1", 2},                  // never a whole hive
      {"REGISTRY MOVE, HCU, , Software\\X", "1", "1", 2},
      {"REGISTRY WRITE, HCU, , A, 1", "@regread(HCU,,A,)", "1", 0},
      {"REGISTRY RENAME, HCU, K, A", "1", "1", 2},
      {"REGISTRY COPY, HCU, K", "1", "1", 2},
      {"", "@regread(NOWHERE,K,N,d)", "", 13},
      {"", "@regread(HCU,K,none,d)[@ok()]", "d[]", 0},
      {"REGISTRY WRITE, HCU, K, x, 1", "@regtype(HCU,K,none)[@ok()]", "Unsupported[1]", 0},
      {"REGISTRY WRITE, HCU, K, A, 1\nREGISTRY WRITE, HCU, K, B, 2\nREGISTRY RENAME, HCU, K, A, B",
       "@regread(HCU,K,A,)@regread(HCU,K,B,)", "12", 0},
      {"REGISTRY WRITE, HCU, K, A, 1\nREGISTRY RENAME, HCU, K, A, C", "[@regread(HCU,K,A,)]@regread(HCU,K,C,)", "[]1", 0},
      {"REGISTRY WRITE, HCU, K\\S\\T, A, 1\nREGISTRY DELETE, HCU, K", "[@regexists(HCU,K)][@regexists(HCU,K\\S\\T)]",
       "[][]", 0},
      {"REGISTRY WRITE, DEFAULT, , A, mine", "@regread(HCU,Software\\Norvane\\TLM\\5.0\\UserScripts\\setup,A,)",
       "mine", 0},
      // Default mode writes and reads the program's own section whatever section is named.
      {"INIFILE WRITE, Options, K, V", "@iniread(,K,d)|@iniread(Options,K,d)|@iniread(Other,K,d)", "V|V|V", 0},
      {"INIFILE WRITE, S, K, @fill(32766,x)", "@ok()|@len(@iniread(S,K,d))", "1|255", 0},
      {"INIFILE WRITE, S, K, @fill(32767,x)", "@ok()|@iniread(S,K,d)", "|d", 0},
      {"INIFILE WRITE, S, K, a@chr(13)@chr(10)[Other]", "@ok()|@iniread(S,K,d)", "|d", 0},
      {"INIFILE WRITE, S, K@chr(10)X, V", "@ok()|@iniread(S,K,d)", "|d", 0},
      {"INIFILE OPEN, C:\\x.ini\nINIFILE WRITE, , K, V\nINIFILE WRITE, Sec, K, W",
       "@iniread(,K,d)|@iniread(Sec,K,d)", "V|W", 0},
      {"INIFILE OPEN, C:\\x.ini\nINIFILE CLOSE\nINIFILE WRITE, Sec, K, V", "@iniread(,K,d)", "V", 0},
      {"INIFILE", "1", "1", 2},
      {"INIFILE OPEN", "1", "1", 2},
      {"INIFILE SHUT", "1", "1", 14},
      {"", "@iniread(Sec)", "", 11},
  };
  for (const Row& r : rows) {
    // The fixture's registry lasts for the whole table, so without clearing, key K from one row
    // would show up in the next.
    reg.keys.clear();
    reg.ini.clear();
    const Outcome o = RunExpression(r.script, r.expression);
    EXPECT_EQ(o.error, r.error) << r.script;
    // A row expecting an error is checked for its number alone, so the "1" in such rows is just a
    // harmless expression to evaluate.
    if (r.error == 0) {
      EXPECT_EQ(o.result, r.result) << r.script;
    }
  }
  // Default mode writes into "Program\<name>\Default" of the default file.
  reg.ini.clear();
  RunExpression("INIFILE WRITE, Options, K, V", "1");
  // Exactly one section may exist, which shows that nothing was written under Options, and the
  // entry read on the next line is then known to be there.
  ASSERT_EQ(reg.ini.size(), 1u);
  EXPECT_TRUE(reg.ini.begin()->first.ends_with("|Program\\setup\\Default")) << reg.ini.begin()->first;
}

}  // namespace
}  // namespace taluma::test
