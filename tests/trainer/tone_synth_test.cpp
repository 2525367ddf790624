/*
 * Checks the Morse tone generator sample by sample: sine table, phase step, ramps, silence and
 * whole characters. The expected values are worked out here a second time, by Unramped and Ramp,
 * and mostly compared exactly, so a change in rounding shows up as a failure. The fixture's keyer
 * is shared by the helpers of a test; a new Pitch works at once, but a new VolumeLevel needs
 * BuildSineTable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "morse/MorseCode.h"
#include "morse/ToneSynth.h"

namespace {

// A keyer at 800 Hz, full volume, 60 wpm and normal spacing.
class ToneTest : public testing::Test {
 protected:
  morse::Keyer keyer;

  // A dot at 60 wpm lasts 20 ms, which is 160 samples at 8000 Hz. The table is built last because
  // the volume is scaled into its entries.
  void SetUp() override {
    keyer.VolumeLevel = 8;
    keyer.Pitch = 800;
    keyer.DotSamples = 160;
    keyer.Spacing = 0;
    keyer.BuildSineTable();
  }

  std::int32_t Unramped(std::uint32_t inc, int i) const {  // i is 1-based
    // A full cycle is 2^30 phase units and the table has 2^15 entries, so the shift by 15 turns
    // phase into an index. At 800 Hz sample 2 has phase 107374182, which gives entry 3276.
    return keyer.SineTable[((static_cast<std::uint32_t>(i - 1) * inc) & morse::kPhaseMask) >> 15];
  }

  // Renders n samples between two guards of four samples each, checks that the guards survive, and
  // returns only the tone.
  std::vector<std::int16_t> Tone(std::int32_t n) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(n) + 8, 0x5555);
    std::int32_t count = 4;
    keyer.AppendTone(samples.data(), count, n);
    EXPECT_EQ(count, n + 4);
    EXPECT_EQ(samples[3], 0x5555);  // nothing before count is touched
    EXPECT_EQ(samples[static_cast<std::size_t>(n) + 4], 0x5555);  // nor past the element
    return {samples.begin() + 4, samples.begin() + 4 + n};
  }
};

// The value after k steps of 8/9, truncating toward zero each time.
std::int32_t Ramp(std::int32_t v, int k) {
  // The steps cannot be merged into one power: 100 goes to 88 and then 78, while 100 * 64 / 81
  // would give 79.
  for (int i = 0; i < k; ++i) v = v * 8 / 9;
  return v;
}

TEST_F(ToneTest, SineTableFollowsTheVolumeLevel) {
  struct Case {
    int level;
    std::int16_t quarter;  // entry 8192, the peak
    std::int16_t entry1;
  };
  // round(sin(2 pi / 32768) * 32767) = round(6.28) = 6; at level 4 round(3.14) = 3.
  const Case cases[] = {{8, 32767, 6}, {4, 16384, 3}, {1, 4096, 1}, {0, 0, 0}};
  // The peak is 32767 * level / 8, rounded. Level 1 gives 4095.9, so 4096, and its entry 1 is 6.28
  // / 8 = 0.79, so 1.
  for (const Case& c : cases) {
    keyer.VolumeLevel = c.level;
    keyer.BuildSineTable();
    EXPECT_EQ(keyer.SineTable[0], 0) << c.level;
    EXPECT_EQ(keyer.SineTable[8192], c.quarter) << c.level;
    EXPECT_EQ(keyer.SineTable[24576], -c.quarter) << c.level;
    EXPECT_EQ(keyer.SineTable[1], c.entry1) << c.level;
    EXPECT_EQ(*std::max_element(keyer.SineTable.begin(), keyer.SineTable.end()), c.quarter) << c.level;
  }
}

TEST_F(ToneTest, PhaseIncrementRoundsPitchTimesTwoToThe30Over8000) {
  // For 400 Hz the exact value is 53687091.2; 500 and 1000 Hz come out whole.
  const std::pair<long double, std::uint32_t> cases[] = {
      {400, 53687091}, {500, 67108864}, {800, 107374182}, {1000, 134217728}};
  for (auto [pitch, inc] : cases) EXPECT_EQ(morse::PhaseIncrement(pitch), inc) << static_cast<double>(pitch);
}

TEST_F(ToneTest, DotAtSixtyWpmRampsUpAndDown) {
  const std::uint32_t inc = morse::PhaseIncrement(800);
  const auto dot = Tone(160);
  // The ramps do not meet in 160 samples: 1 to 31 rise, 32 to 128 are unramped, 129 to 160 fall.
  for (int i = 1; i <= 160; ++i) {
    int steps = 0;
    if (i < 32) steps += 33 - i;           // sample 1: 32 steps, sample 31: 2
    if (i > 160 - 32) steps += i - 160 + 33;  // sample 129: 2 steps, sample 160: 33
    EXPECT_EQ(dot[static_cast<std::size_t>(i - 1)], Ramp(Unramped(inc, i), steps)) << i;
  }
  EXPECT_EQ(dot[0], 0);  // the rising zero crossing
  // The unramped middle reaches full scale as near as ten samples a cycle allow: sin 72 degrees.
  EXPECT_EQ(*std::max_element(dot.begin() + 31, dot.begin() + 128), 31164);
}

TEST_F(ToneTest, ShortElementGetsBothRamps) {
  const std::uint32_t inc = morse::PhaseIncrement(800);
  const auto tone = Tone(40);
  for (int i = 1; i <= 40; ++i) {
    // With 40 samples the ramps overlap from 9 to 31 and their steps add up. Sample 20 gets 13 +
    // 13 = 26, as does every sample in the overlap.
    const int steps = (i < 32 ? 33 - i : 0) + (i > 8 ? i - 40 + 33 : 0);
    EXPECT_EQ(tone[static_cast<std::size_t>(i - 1)], Ramp(Unramped(inc, i), steps)) << i;
  }
}

TEST_F(ToneTest, EveryElementStartsAtPhaseZeroWhateverThePitch) {
  for (int pitch = 400; pitch <= 1000; pitch += 100) {
    keyer.Pitch = pitch;
    // A phase left over from earlier output must not leak into the next element, which would then
    // begin with a jump.
    keyer.PhaseAcc = 12345;
    const auto tone = Tone(300);
    EXPECT_EQ(tone[0], 0) << pitch;
    EXPECT_GT(tone[1], 0) << pitch;  // rising
  }
}

TEST_F(ToneTest, ToneHasThePitch) {
  for (int pitch : {400, 700, 1000}) {
    keyer.Pitch = pitch;
    const auto tone = Tone(8000);  // one second
    int rising = 0;
    // The first cycle has no negative sample before it, so it may go uncounted; the margin of 1
    // allows for that.
    for (std::size_t i = 1; i < tone.size(); ++i) rising += (tone[i - 1] < 0 && tone[i] >= 0);
    EXPECT_NEAR(rising, pitch, 1) << pitch;
  }
}

TEST_F(ToneTest, SilenceWritesZerosAndAdvances) {
  std::vector<std::int16_t> samples(20, 7);
  std::int32_t count = 5;
  morse::AppendSilence(samples.data(), count, 10);
  EXPECT_EQ(count, 15);
  EXPECT_EQ(std::count(samples.begin(), samples.end(), 0), 10);
  EXPECT_EQ(samples[4], 7);
  EXPECT_EQ(samples[15], 7);
}

TEST_F(ToneTest, RenderCharacterReturnsBytesOfThePlan) {
  std::vector<std::int16_t> buffer(static_cast<std::size_t>(morse::kMaxCharacterSamples));
  for (const char c : {'E', 'T', '0', ' ', 'e', '?'}) {
    for (int spacing : {0, 5, 12}) {
      keyer.Spacing = spacing;
      keyer.DotSamples = morse::DotSamplesForWpm(10);
      const std::int32_t bytes = keyer.RenderCharacter(buffer.data(), static_cast<unsigned char>(c));
      // The samples rendered and the length planned by CharacterSamples must agree, or a buffer or
      // a timing based on the plan would be wrong.
      EXPECT_EQ(bytes, 2 * morse::CharacterSamples(static_cast<unsigned char>(c), keyer.DotSamples, spacing)) << c;
    }
  }
}

TEST_F(ToneTest, RenderedEIsToneThenSilence) {
  std::vector<std::int16_t> buffer(static_cast<std::size_t>(morse::kMaxCharacterSamples), 99);
  keyer.DotSamples = 384;
  // One dot of 384 tone samples and three dots of silence make 1536 samples. The prefilled 99
  // shows that the silence is really written.
  ASSERT_EQ(keyer.RenderCharacter(buffer.data(), 'E'), 2 * 1536);
  EXPECT_GT(*std::max_element(buffer.begin(), buffer.begin() + 384), 30000);
  EXPECT_TRUE(std::all_of(buffer.begin() + 384, buffer.begin() + 1536, [](std::int16_t v) { return v == 0; }));
}

TEST_F(ToneTest, VolumeAtBottomSilencesEveryCharacterButKeepsItsLength) {
  keyer.VolumeLevel = 0;
  keyer.BuildSineTable();
  std::vector<std::int16_t> buffer(static_cast<std::size_t>(morse::kMaxCharacterSamples), 99);
  const std::int32_t bytes = keyer.RenderCharacter(buffer.data(), 'Q');
  EXPECT_EQ(bytes, 2 * morse::CharacterSamples('Q', 160, 0));
  EXPECT_TRUE(std::all_of(buffer.begin(), buffer.begin() + bytes / 2, [](std::int16_t v) { return v == 0; }));
}

TEST_F(ToneTest, PitchAndVolumeChangesApplyFromTheNextCharacter) {
  std::vector<std::int16_t> first(static_cast<std::size_t>(morse::kMaxCharacterSamples));
  std::vector<std::int16_t> second(first.size());
  // A dash is 480 samples here. The comparison below stays clear of its ramps: it begins at sample
  // 40 and ends before 400 in the slower tone, whose fall starts after 448.
  keyer.RenderCharacter(first.data(), 'T');
  keyer.Pitch = 400;
  keyer.VolumeLevel = 4;
  keyer.BuildSineTable();
  keyer.RenderCharacter(second.data(), 'T');
  // Half the pitch: sample 2i of the second is sample i of the first, scaled by the volume.
  for (std::size_t i = 40; i < 200; ++i) EXPECT_NEAR(second[2 * i], first[i] / 2, 2) << i;
}

}  // namespace
