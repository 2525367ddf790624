// talpack's packer: the stored form of lines, its refusals, and binding into a program image.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "loader/Container.h"
#include "loader/Decompress.h"
#include "Packer.h"
#include "loader/PeResources.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace talpack {
using namespace taluma;
namespace {

// The runtime's reading of a global-slot reference (the byte(s) after '%').
int SlotOf(const std::string& ref) {
  // Where char is signed, these bytes would be negative and match neither range without the cast.
  const auto b = static_cast<unsigned char>(ref[0]);
  if (b >= 128 && b <= 191) return b - 128;
  // Two-byte references carry on where one byte ends: 192 followed by 128 gives 12288 + 128 -
  // 12352 = 64, the slot after 63, and 194 followed by 191 gives 255.
  if (b >= 192 && b <= 222 && ref.size() == 2) return 64 * b + static_cast<unsigned char>(ref[1]) - 12352;
  return -1;
}

TEST(Packer, SlotReferencesReadBackAsTheirSlot) {
  for (std::size_t slot = 0; slot < kMaxNamedVariables; ++slot) {
    const std::string ref = SlotReference(slot);
    EXPECT_EQ(SlotOf(ref), static_cast<int>(slot));
    for (char c : ref) EXPECT_GE(static_cast<unsigned char>(c), 128) << slot;  // safe from upper-casing
  }
}

TEST(Packer, ByteOrderMarkIsDropped) {
  // Only at the very start: elsewhere the bytes are the script's own.
  const PrepareResult r = PrepareLines("\xEF\xBB\xBF:START\nINFO \xEF\xBB\xBF\n");
  ASSERT_FALSE(r.error);
  EXPECT_EQ(r.stored.lines, (std::vector<std::string>{":START", "INFO \xEF\xBB\xBF"}));
  // A source that is nothing but the mark is stored like an empty one.
  EXPECT_EQ(PrepareLines("\xEF\xBB\xBF").stored.lines, PrepareLines("").stored.lines);
}

// Shows what storing changes and what it keeps. Leading blanks and the carriage return go, while
// trailing blanks and the empty line stay, so stored lines keep their numbers. %%first and %%First
// share one slot, as case does not count in names.
TEST(Packer, StoredForm) {
  const PrepareResult r = PrepareLines(
      "  \tIF %%first\r\n"
      "\n"
      "PARSE \"%%First;%%last_2\", a|b\n"
      "REM 100%% sure, %%, %A %%\n"
      "  :label   \n");
  ASSERT_FALSE(r.error);
  // Slots are given out in order of first appearance, so FIRST has 0 and LAST_2 has 1; the list of
  // names below follows the same order.
  const std::string first = "%" + SlotReference(0), last = "%" + SlotReference(1);
  EXPECT_EQ(r.stored.lines, (std::vector<std::string>{
                                "IF " + first,
                                "",
                                "PARSE \"" + first + ";" + last + "\", a|b",
                                "REM 100%% sure, %%, %A %%",  // no name after %%: left alone
                                ":label   ",
                            }));
  EXPECT_EQ(r.stored.names, (std::vector<std::string>{"FIRST", "LAST_2"}));
}

TEST(Packer, TwoHundredFiftySixNamesAndNoMore) {
  std::string source;
  // One new name per line, so v0 to v255 take the slots 0 to 255 in line order.
  for (int i = 0; i < 256; ++i) source += "%%v" + std::to_string(i) + " = 1\n";
  // The header line handed in is 32 characters long, 4 + 28, the same length that MakeHeaderLine
  // produces.
  const PackResult ok = PackScript(source, "0500" + std::string(28, '1'));
  ASSERT_FALSE(ok.error);
  EXPECT_EQ(ok.namedVariables, 256u);
  taluma::Rng rng;
  const auto loaded = taluma::LoadContainer(ok.container, rng);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(SlotOf(loaded->lines[255].substr(1, 2)), 255);

  const PackResult refused = PackScript(source + "REM fine %%v3\nINFO %%v256\n", "0500" + std::string(28, '1'));
  ASSERT_TRUE(refused.error);
  EXPECT_EQ(refused.error->line, 258u);
}

TEST(Packer, Refusals) {
  struct Case {
    std::string source;
    std::size_t line;
  };
  // The count of 16 keeps the NUL and what follows it; without a count the string would end after
  // 13 characters. In the second source the REM and the empty line both count, which puts the
  // overlong line at 3.
  const Case cases[] = {
      {std::string("INFO a\nINFO b\0c\n", 16), 2},
      {"REM\n\n" + std::string(taluma::kMaxPackedLine + 1, 'x') + "\n", 3},
  };
  for (const Case& c : cases) {
    const PackResult r = PackScript(c.source, "0500" + std::string(28, '1'));
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->line, c.line) << r.error->message;
    EXPECT_TRUE(r.container.empty());
  }
  // The longest line that fits is fine, also after leading blanks are stripped.
  EXPECT_FALSE(PackScript("   " + std::string(taluma::kMaxPackedLine, 'x'), "0500" + std::string(28, '1')).error);
}

TEST(Packer, ContainerSizeLimit) {
  // Bytes that pack badly (high codes, long runs), line after line, until the limit is passed.
  std::string line;
  // 37 and 128 have no common factor, so the codes run through all of 128 to 255 before any
  // repeats.
  for (int i = 0; i < 2000; ++i) line += static_cast<char>(128 + (i * 37) % 128);
  std::string source;
  for (int i = 0; i < 700; ++i) source += line + "\n";
  const PackResult r = PackScript(source, "0500" + std::string(28, '1'));
  ASSERT_TRUE(r.error);
  // The exact line depends on how well the text packs, so the test only asks that it falls well
  // inside the script.
  EXPECT_GT(r.error->line, 100u);
  EXPECT_LT(r.error->line, 700u);
  // Everything before the refused line fits.
  std::string fits;
  for (std::size_t i = 1; i < r.error->line; ++i) fits += line + "\n";
  const PackResult ok = PackScript(fits, "0500" + std::string(28, '1'));
  ASSERT_FALSE(ok.error);
  EXPECT_LE(ok.container.size(), 12u + 999000u);
}

TEST(Packer, FreshHeaderLines) {
  // Fixed seeds make the two header lines the same in every run, so the comparison below cannot
  // fail by chance.
  std::mt19937_64 a(1), b(2);
  const std::string h1 = MakeHeaderLine(a), h2 = MakeHeaderLine(b);
  EXPECT_TRUE(taluma::HeaderLineValid(h1));
  EXPECT_EQ(h1.size(), 32u);
  EXPECT_NE(h1, h2);
}

TEST(PeResources, RefusesWhatIsNoProgram) {
  const std::vector<std::uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
  EXPECT_NE(SetResource(text, "TEXT", "Script", text).error, "");
  std::vector<std::uint8_t> fakeMz(512, 0);
  fakeMz[0] = 'M';
  fakeMz[1] = 'Z';
  // The offset reads as 240, within the 512 bytes, but there are only zeros there and no PE
  // signature.
  fakeMz[0x3C] = 0xF0;  // e_lfanew past the end... of what a PE header needs
  EXPECT_NE(SetResource(fakeMz, "TEXT", "Script", text).error, "");
}

#ifdef _WIN32
// The system's own loader finds what was bound, and binding again reuses the section.
TEST(PeResources, TheSystemLoaderFindsTheBoundResource) {
  // The running test program serves as the image, as it is a valid program file that is sure to
  // exist.
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::ifstream in(self, std::ios::binary);
  const std::vector<std::uint8_t> image(std::istreambuf_iterator<char>(in), {});
  const std::vector<std::uint8_t> data = {1, 2, 3, 0, 255, 'x'};
  const BindResult once = SetResource(image, "TEXT", "Script", data);
  ASSERT_EQ(once.error, "");
  const std::vector<std::uint8_t> other(5000, 7);
  // The type is given in lower case on purpose: it has to join the existing TEXT entry, and both
  // resources are looked up under "TEXT" below.
  const BindResult twice = SetResource(once.image, "text", "Other", other);
  ASSERT_EQ(twice.error, "");
  EXPECT_LT(twice.image.size(), once.image.size() + 5000 + 1024);

  char tmp[MAX_PATH];
  GetTempPathA(MAX_PATH, tmp);
  const std::string copy = std::string(tmp) + "pe_bind_" + std::to_string(GetCurrentProcessId()) + ".exe";
  // The unnamed stream is closed at the end of this statement, so the file is complete before the
  // loader opens it.
  std::ofstream(copy, std::ios::binary)
      .write(reinterpret_cast<const char*>(twice.image.data()), static_cast<std::streamsize>(twice.image.size()));
  // Mapped as data, the copy offers its resources without any of its code being run.
  HMODULE mod = LoadLibraryExA(copy.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(mod, nullptr);
  for (const auto& [name, want] : {std::pair{"Script", data}, std::pair{"other", other}}) {
    HRSRC res = FindResourceA(mod, name, "TEXT");
    ASSERT_NE(res, nullptr) << name;
    const auto* bytes = static_cast<const std::uint8_t*>(LockResource(LoadResource(mod, res)));
    EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + SizeofResource(mod, res)), want) << name;
  }
  // The file cannot be deleted while it is still mapped.
  FreeLibrary(mod);
  DeleteFileA(copy.c_str());
  bool found = false;
  EXPECT_EQ(GetResource(twice.image, "TEXT", "SCRIPT", &found), data);
  EXPECT_TRUE(found);
}
#endif

}  // namespace
}  // namespace talpack
