// The script container: decoder, header, header line, scrambling and the loader, checked against
// containers that talpack's packer makes and against hand-made bit streams.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "language/Labels.h"
#include "loader/Container.h"
#include "loader/Decompress.h"
#include "Packer.h"
#include "loader/Scramble.h"
#include "ScriptGen.h"

namespace taluma {
namespace {

using Bytes = std::vector<std::uint8_t>;

const std::string kHeader = "0500" "12345678" "87654321" "00000042" "9999";

// Bits given as a string of '0'/'1', packed MSB first and padded with zero bytes.
Bytes BitsToBytes(const std::string& bits, std::size_t pad = 8) {
  Bytes out((bits.size() + 7) / 8 + pad, 0);
  for (std::size_t i = 0; i < bits.size(); ++i)
    if (bits[i] == '1') out[i / 8] = static_cast<std::uint8_t>(out[i / 8] | (0x80u >> (i % 8)));
  return out;
}

std::string UnpackBits(const std::string& bits) {
  const Bytes packed = BitsToBytes(bits);
  std::vector<char> out(256);
  const UnpackResult r = Unpack(packed, out);
  return std::string(out.data(), r.length);
}

Bytes Pack(const std::string& source, const std::string& header = kHeader) {
  const talpack::PackResult r = talpack::PackScript(source, header);
  EXPECT_FALSE(r.error) << r.error->message;
  return r.container;
}

std::optional<LoadedScript> Load(const Bytes& container) {
  Rng rng;
  return LoadContainer(container, rng);
}

// The marker form rewritten into the plain form: the length first, data from offset 4.
Bytes PlainForm(const Bytes& marked) {
  Bytes plain(marked.begin() + 8, marked.end());
  return plain;
}

void SetPackedLength(Bytes& container, std::int32_t n) {
  const auto u = static_cast<std::uint32_t>(n);
  for (int i = 0; i < 4; ++i) container[8 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(u >> (8 * i));
}

TEST(Decoder, HandMadeStreams) {
  struct Case {
    const char* name;
    std::string bits;
    std::string text;
  };
  const Case cases[] = {
      {"no start bit at all", "0000000000000000", ""},
      {"only zeros after the start marker", "0001" "00000000000000000000", ""},
      // Line 0 with count 2 (white 2 = 0111), then "a" as run 1 (black 010).
      {"a is a run of 1", "1" "0111" "010", "a\r"},
      // "A": black "11" is makeup 64 = 63 inside a line, then black 2 (the long code) = 65.
      {"A is makeup 64 plus 2", "1" "0111" "11" "0000001111", "A\r"},
      // Black "10" is 128, inside a line 71; plus black 0 gives 'G'.
      {"black 10 is 128", "1" "0111" "10" "0000110111", "G\r"},
      // White 1 gives a count of 1: an empty line.
      {"empty line", "1" "000111", "\r"},
      // Line 1 is offset by its number: count 2 needs the value 3, in black the long code, then
      // "c" is white 3.
      {"second line offset by its number", "1" "000111" "000011001000" "1000", "\r" "c\r"},
      {"end-of-line code stops", "1" "0111" "000000000001", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(UnpackBits(c.bits), c.text) << c.name;
}

TEST(Decoder, NeverWritesPastTheBuffer) {
  const Bytes container = Pack(std::string(2000, 'a') + "\n");
  const auto header = ReadContainerHeader(container);
  ASSERT_TRUE(header);
  const auto packed = std::span(container).subspan(header->dataOffset);
  std::vector<char> out(101, '#');
  const UnpackResult r = Unpack(packed, std::span(out).first(100));
  EXPECT_TRUE(r.truncated);
  EXPECT_EQ(r.length, 99u);
  EXPECT_EQ(out[99], '\0');
  EXPECT_EQ(out[100], '#');
}

TEST(Decoder, ByteMappingCoversEveryByte) {
  for (int b = 0; b < 256; ++b) EXPECT_EQ(ByteOfRun(RunOfByte(static_cast<unsigned char>(b))), b);
  EXPECT_EQ(RunOfByte('a'), 1);
  EXPECT_EQ(RunOfByte('A'), 65);
}

TEST(ContainerHeader, MarkerAndPlainForms) {
  const Bytes marked = Pack("INFO hello\n");
  ASSERT_GE(marked.size(), 12u);
  EXPECT_EQ(marked[0], 0x0B);
  EXPECT_EQ(marked[1], 0xFE);
  EXPECT_EQ(marked[2], 0xFF);
  EXPECT_EQ(marked[3], 0xFF);
  const auto h = ReadContainerHeader(marked);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->dataOffset, 12u);
  EXPECT_EQ(static_cast<std::size_t>(h->packedLength), marked.size() - 12);

  const Bytes plain = PlainForm(marked);
  const auto hp = ReadContainerHeader(plain);
  ASSERT_TRUE(hp);
  EXPECT_EQ(hp->dataOffset, 4u);
  EXPECT_EQ(hp->packedLength, h->packedLength);

  for (const Bytes& c : {marked, plain}) {
    const auto s = Load(c);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->lines, LineStore{"INFO hello"});
    EXPECT_EQ(s->scriptId, kHeader.substr(0, 20));
  }
  EXPECT_FALSE(ReadContainerHeader(Bytes{1, 2, 3}));
  EXPECT_FALSE(ReadContainerHeader(Bytes{0x0B, 0xFE, 0xFF, 0xFF, 0, 0, 0, 0}));
}

TEST(ContainerHeader, PackedLengthBounds) {
  // 59 and 999001 are refused from the header alone: nothing follows it to unpack.
  for (std::int32_t n : {59, 999001, 0, -1, -502}) {
    Bytes c = {0x0B, 0xFE, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0};
    SetPackedLength(c, n);
    EXPECT_FALSE(Load(c)) << n;
  }
  // A valid script whose header claims 59 is refused too, although its data would unpack.
  Bytes small = Pack("INFO x\n");
  ASSERT_EQ(small.size(), 12u + 60u);  // the packer pads to the minimum
  SetPackedLength(small, 59);
  EXPECT_FALSE(Load(small));

  // 60 and 999000 are accepted: the same script padded with zero bits to that length.
  for (std::int32_t n : {60, 999000}) {
    Bytes c = Pack("INFO x\n");
    c.resize(12 + static_cast<std::size_t>(n), 0);
    SetPackedLength(c, n);
    const auto s = Load(c);
    ASSERT_TRUE(s) << n;
    EXPECT_EQ(s->lines, LineStore{"INFO x"});
    EXPECT_TRUE(Load(PlainForm(c))) << n;
  }
  // A header that promises more bytes than there are is corrupt, not read past.
  Bytes cut = Pack("INFO x\n");
  cut.pop_back();
  EXPECT_FALSE(Load(cut));
}

TEST(HeaderLine, Check) {
  struct Case {
    std::string header;
    bool valid;
  };
  const Case cases[] = {
      {"0500" "1234567812345678123456780000", true},   // 32, all digits
      {"0500" "123456781234567812345678" "WXYZ", true},  // last four not examined
      {"0500" "1234567812345678123456789" "ab!?", true},  // 33 characters
      {"0500" "123456781234567812345678" "WXY", false},   // 31 characters
      {"0501" "1234567812345678123456780000", false},   // wrong version
      {"0500" "12345678123456781234567x" "0000", false},  // non-digit before the last four
      {"0500" "12345678123456781234567" "x" "0000", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HeaderLineValid(c.header), c.valid) << c.header;
    // Through the whole loader: the packer writes whatever header line it is given.
    EXPECT_EQ(Load(Pack("INFO x\n", c.header)).has_value(), c.valid) << c.header;
  }
  EXPECT_EQ(HeaderSeed("0500" "00000001" "00000002" "00000003" "0000"), 6u);
  EXPECT_EQ(ReflectHeaderLine(ReflectHeaderLine("0500abc")), "0500abc");
}

TEST(Scramble, RoundTripAndSeedDependence) {
  Rng a;
  a.Seed(1234);
  const ScrambleTable table(a);
  const std::string original = testgen::AllBytesLine(1, 255);
  std::string line = original;
  table.Scramble(line, 7);
  EXPECT_NE(line, original);
  EXPECT_EQ(line.size(), original.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto o = static_cast<unsigned char>(original[i]), s = static_cast<unsigned char>(line[i]);
    if (o < 16) {
      EXPECT_EQ(s, o);  // control characters are stored as they are
    }
    EXPECT_EQ(s & 0xF0, o & 0xF0);
  }
  table.Descramble(line, 7);
  EXPECT_EQ(line, original);

  // Another seed draws other permutations.
  Rng b;
  b.Seed(1235);
  std::string other = original;
  ScrambleTable(b).Scramble(other, 7);
  table.Scramble(line, 7);
  EXPECT_NE(other, line);
}

TEST(Loader, SeedsTheScriptGenerator) {
  Rng rng;
  ASSERT_TRUE(LoadContainer(Pack("x\n"), rng));
  Rng expected;
  expected.Seed(12345678u + 87654321u + 42u);
  (void)ScrambleTable(expected);
  EXPECT_EQ(rng.State(), expected.State());
}

class RoundTrip : public ::testing::TestWithParam<std::size_t> {};

TEST_P(RoundTrip, GivesBackTheStoredLines) {
  const std::size_t lines = GetParam();
  testgen::GeneratedScript g = testgen::Generate(lines - 1, lines * 7919);
  // Every byte value 1..255 but CR and LF, whatever the script's size.
  g.source = testgen::AllBytesLine(1, 255) + "\n" + g.source;
  g.expected.insert(g.expected.begin(), testgen::AllBytesLine(1, 255));
  const auto s = Load(Pack(g.source));
  ASSERT_TRUE(s);
  ASSERT_EQ(s->lines.size(), g.expected.size());
  for (std::size_t i = 0; i < g.expected.size(); ++i) ASSERT_EQ(s->lines[i], g.expected[i]) << "line " << i;
}

INSTANTIATE_TEST_SUITE_P(Lines, RoundTrip, ::testing::Values(1u, 100u, 10000u));

// Any text the packer accepts comes back through the loader as the packer's stored lines.
TEST(RoundTrip, RandomScripts) {
  std::mt19937_64 rng(99);
  for (int round = 0; round < 200; ++round) {
    std::string source;
    const std::size_t len = rng() % 3000;
    for (std::size_t i = 0; i < len; ++i) {
      const auto r = rng() % 20;
      source += r == 0 ? '\n' : r == 1 ? '\r' : r == 2 ? '%' : static_cast<char>(1 + rng() % 255);
    }
    const talpack::PrepareResult prepared = talpack::PrepareLines(source);
    const talpack::PackResult packed = talpack::PackScript(source, kHeader);
    ASSERT_EQ(prepared.error.has_value(), packed.error.has_value());
    if (packed.error) continue;
    const auto s = Load(packed.container);
    ASSERT_TRUE(s) << round;
    ASSERT_EQ(s->lines, prepared.stored.lines) << round;
  }
}

// talpack draws a fresh header line, and so a fresh seed and scramble table, for every pack: the
// same script must come back whatever the header line, the reported two-line script included.
TEST(RoundTrip, AnyFreshHeaderLine) {
  std::mt19937_64 entropy(7);
  const std::vector<std::string> sources = {
      "%C = @len(" + std::string("abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefgh") + ")\r\nINFO %C\r\n",
      "%C = @len(" + std::string(60, 'Q') + ")\r\nINFO %C",
      "INFO x\n",
  };
  for (const std::string& source : sources) {
    const LineStore want = talpack::PrepareLines(source).stored.lines;
    for (int round = 0; round < 2000; ++round) {
      const std::string header = talpack::MakeHeaderLine(entropy);
      const auto s = Load(Pack(source, header));
      ASSERT_TRUE(s) << header;
      ASSERT_EQ(s->lines, want) << header;
      ASSERT_EQ(s->scriptId, header.substr(0, kScriptIdLength));
    }
  }
}

TEST(RoundTrip, LongestLineAndLineNumbersPastTheModulus) {
  std::string source;
  for (int i = 0; i < 3000; ++i) source += "L" + std::to_string(i) + "\n";
  source += std::string(kMaxPackedLine, 'q') + "\n";
  const auto s = Load(Pack(source));
  ASSERT_TRUE(s);
  ASSERT_EQ(s->lines.size(), 3001u);
  EXPECT_EQ(s->lines[2999], "L2999");
  EXPECT_EQ(s->lines[3000], std::string(kMaxPackedLine, 'q'));
}

TEST(Labels, FromALoadedScript) {
  const std::string seventy(70, 'k');
  const auto s = Load(Pack(":\n:" + seventy + "\n:twice\nINFO a\n  :TWICE\n:x\n"));
  ASSERT_TRUE(s);
  LabelTable labels;
  labels.Build(s->lines);
  ASSERT_EQ(labels.Entries().size(), 4u);  // ":" alone is no label
  EXPECT_EQ(labels.Entries()[0].name, std::string(64, 'k'));
  EXPECT_EQ(labels.Find(std::string(64, 'K')), 1u);
  EXPECT_FALSE(labels.Find(seventy));
  EXPECT_EQ(labels.Find("Twice"), 2u);  // the first of two, whatever the case
  EXPECT_EQ(labels.Find("x"), 5u);
  EXPECT_FALSE(labels.Find("nowhere"));
}

TEST(SplitLines, AllTerminators) {
  EXPECT_EQ(SplitLines("a\rb\nc\r\nd"), (LineStore{"a", "b", "c", "d"}));
  EXPECT_EQ(SplitLines("a\r\r\nb\n"), (LineStore{"a", "", "b"}));
  EXPECT_EQ(SplitLines("\n\r"), (LineStore{"", ""}));
  EXPECT_TRUE(SplitLines("").empty());
}

}  // namespace
}  // namespace taluma
