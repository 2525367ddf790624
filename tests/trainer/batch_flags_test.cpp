/*
 * Checks the batch command's flags for timing, envelope, band conditions and seed, first as parsed
 * settings and then through the files they produce. The parsing tests work in memory with a folder
 * name that is never created; only the seed test renders, into a temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TempDir.h"
#include "engine/Batch.h"
#include "practice/PracticeText.h"

namespace {

using batch::BatchOptions;

// Puts the required --out in front, so a test lists just the flags it is about, and fails the test
// if they are refused.
BatchOptions Parse(std::vector<std::string> args) {
  args.insert(args.begin(), {"--out", "d"});
  BatchOptions options;
  std::string error;
  EXPECT_TRUE(batch::ParseBatchOptions(args, options, error)) << error;
  return options;
}

TEST(BatchFlags, SetTheExtraSettingsAndClampThem) {
  EXPECT_EQ(Parse({}).extra, engine::ExtraSettings{});
  // Most numbers here lie beyond a limit on purpose and have to come back as that limit, not as an
  // error: a depth of 150 becomes 100.
  const BatchOptions o = Parse({"--timing", "standard", "--farnsworth", "1", "--word-space=99", "--envelope", "cosine:30",
                                "--noise", "-40", "--qsb", "150:9.5", "--qrm", "--chirp", "--seed", "4294967295",
                                "--prosigns", "--accents", "--type", "words"});
  const morse::KeyingOptions& k = o.extra.keying;
  EXPECT_TRUE(k.standardTiming);
  EXPECT_TRUE(k.farnsworth);
  EXPECT_EQ(k.effectiveWpm, morse::kMinEffectiveWpm);
  EXPECT_EQ(k.wordSpace, morse::kMaxWordSpace);
  EXPECT_EQ(k.envelope, morse::Envelope::kCosine);
  EXPECT_EQ(k.riseMs, morse::kMaxRiseMs);
  EXPECT_TRUE(k.chirp);
  EXPECT_TRUE(k.accents);
  const morse::BandSettings& b = o.extra.band;
  EXPECT_TRUE(b.noise && b.qsb && b.qrm);
  EXPECT_EQ(b.snrDb, morse::kMinSnrDb);
  EXPECT_EQ(b.qsbDepth, 100);
  EXPECT_EQ(b.qsbRateHz, morse::kMaxQsbRateHz);
  EXPECT_TRUE(o.extra.prosigns);
  EXPECT_EQ(o.seed, 4294967295u);
  EXPECT_EQ(o.type, practice::kWordType);
  EXPECT_EQ(Parse({"--envelope", "cosine"}).extra.keying.riseMs, morse::kDefaultRiseMs);
  EXPECT_EQ(Parse({"--qsb", "50:0.25"}).extra.band.qsbRateHz, 0.25);
  EXPECT_EQ(Parse({"--type", "callsigns"}).type, practice::kCallsignType);
  // A flag given twice takes its last value.
  EXPECT_FALSE(Parse({"--timing", "standard", "--timing", "trainer"}).extra.keying.standardTiming);
}

TEST(BatchFlags, BadValuesAreRefusedWithOneLine) {
  // 1e3 and nan are forms that the usual number parsers accept, so these rows hold the option to
  // plain decimals.
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"--timing", "exact"}, "unknown timing \"exact\""},
      {{"--farnsworth", "slow"}, "option --farnsworth needs a whole number"},
      {{"--envelope", "square"}, "unknown envelope \"square\""},
      {{"--envelope", "cosine:fast"}, "option --envelope cosine:MS needs"},
      {{"--envelope", "trainer:5"}, "unknown envelope"},
      {{"--qsb", "50"}, "option --qsb needs DEPTH:RATE"},
      {{"--qsb", "50:1e3"}, "option --qsb needs DEPTH:RATE"},
      {{"--qsb", "50:nan"}, "option --qsb needs DEPTH:RATE"},
      {{"--seed", "-1"}, "option --seed needs a number from 0"},
      {{"--seed", "99999999999"}, "option --seed needs a number from 0"},
      {{"--noise"}, "option --noise needs a value"},
      {{"--qrm=1"}, "unknown option --qrm=1"},
  };
  for (const auto& [flags, start] : cases) {
    std::vector<std::string> args = {"--out", "d"};
    args.insert(args.end(), flags.begin(), flags.end());
    BatchOptions options;
    std::string error;
    EXPECT_FALSE(batch::ParseBatchOptions(args, options, error)) << flags[0];
    // rfind from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(error.rfind(start, 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

TEST(BatchFlags, ASeedRepeatsTheWholeTest) {
  TempDir dir;
  const std::vector<std::string> flags = {"--type", "qso", "--noise", "6", "--qsb", "70:0.5", "--qrm", "--chirp",
                                          "--seed", "12"};
  auto render = [&](const std::string& folder, const std::string& seed) {
    std::vector<std::string> args = {"--out", dir.Path(folder)};
    args.insert(args.end(), flags.begin(), flags.end());
    // Replaces the "12" that ends the list, so the seed's value has to stay the last entry of
    // flags.
    args.back() = seed;
    const auto result = batch::RunBatchCommand(args, "");
    EXPECT_EQ(result.exitStatus, 0) << result.error;
    // Joins sound and text, so a difference in either one shows. The folders differ between runs,
    // so their names must not reach the contents.
    return ReadFileBytes(result.wavPath) + ReadFileBytes(result.textPath);
  };
  EXPECT_EQ(render("a", "12"), render("b", "12"));
  EXPECT_NE(render("a", "12"), render("c", "13"));
}

}  // namespace
