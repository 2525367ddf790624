// The animated-cursor reader and the frame stepping, on files made in memory.
#include <gtest/gtest.h>

#include "AniSample.h"
#include "controls/geometry/AniFile.h"

namespace taluma::controls {
namespace {

TEST(AniFile, ReadsTheLayoutsItUnderstands) {
  for (bool info : {true, false}) {
    const AniFile f = AniFile::Parse(test::AniSample(3, 4, info));
    EXPECT_EQ(f.error, "") << info;
    ASSERT_EQ(f.frames.size(), 3u) << info;
    EXPECT_EQ(f.frames[0].size(), 744u);  // the 16-colour 32 x 32 image without its directory
    EXPECT_EQ(f.header.frames, 3u);
    EXPECT_EQ(f.rates[0], 4u);
    EXPECT_EQ(f.rates[2], 8u);
    EXPECT_EQ(f.rates[3], 6u);  // beyond the rate chunk: the header's rate
    EXPECT_EQ(f.sequence, (std::vector<std::uint32_t>{0, 1, 2}));
  }
  const AniFile noRates = AniFile::Parse(test::AniSample(2, 4, true, false));
  ASSERT_EQ(noRates.frames.size(), 2u);
  EXPECT_EQ(noRates.rates[0], 6u);
}

TEST(AniFile, MonochromeFramesAreTooSmall) {
  const AniFile f = AniFile::Parse(test::AniSample(2, 1));
  EXPECT_TRUE(f.frames.empty());
  EXPECT_EQ(f.error, "frame too small");
}

TEST(AniFile, CutFilesAndOtherBytesNeverReadPastTheEnd) {
  const auto whole = test::AniSample(2);
  for (size_t n = 0; n < whole.size(); ++n) {
    const AniFile f = AniFile::Parse(std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n)));
    EXPECT_LT(f.frames.size(), 2u) << n;
    EXPECT_NE(f.error, "") << n;
  }
  EXPECT_EQ(AniFile::Parse({'n', 'o', 't', ' ', 'r', 'i', 'f', 'f', 0, 0, 0, 0}).error, "not a RIFF file");
}

TEST(AniPlayer, StepsByTheRateTable) {
  std::array<std::uint32_t, 81> rates{};
  rates.fill(4);
  rates[1] = 0;
  AniPlayer p;
  p.Reset(3, &rates);
  EXPECT_FALSE(p.Tick());  // 2
  EXPECT_FALSE(p.Tick());  // 4, not past 4
  EXPECT_TRUE(p.Tick());   // 6: next frame
  EXPECT_EQ(p.Frame(), 1);
  EXPECT_TRUE(p.Tick());   // 2 > 0
  EXPECT_EQ(p.Frame(), 2);
  for (int i = 0; i < 3; ++i) p.Tick();
  EXPECT_EQ(p.Frame(), 0);  // after the last frame, the first
  p.Select(2);
  EXPECT_EQ(p.Frame(), 2);
  p.Select(3);  // an empty slot
  EXPECT_EQ(p.Frame(), 0);
  p.Select(-1);
  EXPECT_EQ(p.Frame(), 0);
}

TEST(Clock, WithoutSecondsHoursAndMinutes) {
  EXPECT_EQ(ClockText("13:45:07", true), "13:45:07");
  EXPECT_EQ(ClockText("13:45:07", false), "13:45");
}

}  // namespace
}  // namespace taluma::controls
