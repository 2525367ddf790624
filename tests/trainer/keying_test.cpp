#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "morse/Band.h"
#include "morse/Keying.h"
#include "morse/MorseCode.h"
#include "morse/ToneSynth.h"

namespace {

using morse::KeyingClock;
using morse::KeyingOptions;

KeyingOptions Standard() {
  KeyingOptions o;
  o.standardTiming = true;
  return o;
}

KeyingOptions Farnsworth(int effective) {
  KeyingOptions o;
  o.farnsworth = true;
  o.effectiveWpm = effective;
  return o;
}

KeyingClock ClockFor(int wpm, const KeyingOptions& options, int spacing = 0) {
  return KeyingClock(morse::DotSamplesForWpm(wpm), wpm, spacing, options);
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(StandardTiming, ParisIsFiftyUnitsAndLongTestsAreExactToASample) {
  // 50 units of 1.2/wpm s: wpm words a minute, whatever the remainder of 9600 / wpm.
  for (int wpm : {10, 13, 20, 25, 35, 47, 60}) {
    const std::int64_t samples = ClockFor(wpm, Standard()).TextSamples(Repeat("PARIS ", wpm * 10));
    EXPECT_LE(std::llabs(samples - 10 * 60 * morse::kSampleRate), 1) << wpm;
  }
  // The trainer's own timing sends PARIS in 48 of its (rounded-down) dots.
  EXPECT_EQ(ClockFor(35, {}).TextSamples("PARIS "), 48 * 274);
}

TEST(StandardTiming, EveryStretchIsWithinOneSampleOfExact) {
  KeyingClock clock = ClockFor(35, Standard());
  const double dot = 9600.0 / 35;
  double exact = 0;
  std::int64_t sent = 0;
  for (char c : Repeat("CQ DE G4ABC 73 ", 20)) {
    morse::ForEachUnitStretch(morse::CodeFor(static_cast<unsigned char>(c)), 0, 4, 0, [&](const morse::UnitStretch& u) {
      const std::int32_t samples = clock.Samples(u);
      const double want = (u.dots + u.spaces) * dot;
      EXPECT_LT(std::abs(samples - want), 1.0) << c;
      exact += want;
      sent += samples;
      EXPECT_LE(std::abs(static_cast<double>(sent) - exact), 0.5 + 1e-9);
    });
  }
}

TEST(StandardTiming, WordGapIsSevenUnitsAndTheWordSpaceAddsDots) {
  struct Case {
    KeyingOptions options;
    int spacing;
    double wordGapDots;  // after an E: its element gap, its character gap, one blank
  };
  KeyingOptions wide;
  wide.wordSpace = 3;
  KeyingOptions standardWide = Standard();
  standardWide.wordSpace = 3;
  const Case cases[] = {{{}, 0, 5}, {{}, 2, 9}, {wide, 0, 8}, {Standard(), 0, 7}, {Standard(), 2, 11}, {standardWide, 0, 10}};
  for (const Case& c : cases) {
    KeyingClock clock = ClockFor(20, c.options, c.spacing);
    std::vector<morse::Stretch> plan;
    clock.ForEachStretch('E', [&](const morse::Stretch& s) { plan.push_back(s); });
    clock.ForEachStretch(' ', [&](const morse::Stretch& s) { plan.push_back(s); });
    ASSERT_EQ(plan.size(), 4u);
    EXPECT_EQ(plan[1].samples + plan[2].samples + plan[3].samples, c.wordGapDots * 480) << c.wordGapDots;
  }
}

TEST(Farnsworth, GapsFollowTheArrlFormula) {
  // ta = 60/s - 37.2/c seconds; a character gap is 3 ta / 19, a word gap 7 ta / 19.
  for (auto [c, s] : {std::pair{25, 5}, {18, 10}, {60, 2}, {20, 19}}) {
    KeyingClock clock = ClockFor(c, Farnsworth(s));
    const double ta = (60.0 / s - 37.2 / c) * morse::kSampleRate;
    std::vector<morse::Stretch> plan;
    for (char ch : std::string("TE ")) clock.ForEachStretch(static_cast<unsigned char>(ch), [&](const morse::Stretch& st) {
      plan.push_back(st);
    });
    // T: tone, gap, gap; E: tone, gap, gap; blank: gap.
    ASSERT_EQ(plan.size(), 7u);
    EXPECT_NEAR(plan[0].samples, 3 * 9600.0 / c, 1) << c << "/" << s;  // the character speed's dash
    EXPECT_NEAR(plan[1].samples + plan[2].samples, 3 * ta / 19, 1) << c << "/" << s;
    EXPECT_NEAR(plan[4].samples + plan[5].samples + plan[6].samples, 7 * ta / 19, 1) << c << "/" << s;
  }
  // PARIS at the effective speed: s words a minute.
  EXPECT_NEAR(static_cast<double>(ClockFor(25, Farnsworth(5)).TextSamples(Repeat("PARIS ", 5))), 60 * 8000, 1);
  // An effective speed at or above the character speed, or Farnsworth off, is plain timing.
  EXPECT_TRUE(ClockFor(20, Farnsworth(20)).SameTiming(ClockFor(20, {})));
  KeyingOptions off = Farnsworth(5);
  off.farnsworth = false;
  EXPECT_TRUE(ClockFor(20, off).SameTiming(ClockFor(20, {})));
}

TEST(KeyingClock, CharacterBoundsHoldAtTheExtremes) {
  KeyingOptions slow = Farnsworth(2);
  slow.wordSpace = morse::kMaxWordSpace;
  slow.accents = true;
  for (const KeyingOptions& o : {KeyingOptions{}, Standard(), slow}) {
    for (int wpm : {10, 37, 60}) {
      KeyingClock clock = ClockFor(wpm, o, 12);
      const std::int32_t most = clock.MaxCharacterSamples(), least = clock.MinCharacterSamples();
      for (int c = 0; c < 256; ++c) {
        std::int64_t n = 0;
        clock.ForEachStretch(static_cast<unsigned char>(c), [&](const morse::Stretch& s) { n += s.samples; });
        EXPECT_LE(n, most) << c;
        EXPECT_GE(n, least) << c;
      }
    }
  }
  // Slow Farnsworth gaps outgrow one 112000-byte sound buffer; the player sends them in pieces.
  EXPECT_GT(2 * ClockFor(10, slow, 12).MaxCharacterSamples(), 112000);
}

TEST(Accents, OnlyWhenAskedFor) {
  EXPECT_EQ(morse::CodeFor(0xC4, true), ".-.-");      // A umlaut
  EXPECT_EQ(morse::CodeFor(0xD1, true), "--.--");     // N tilde
  EXPECT_EQ(morse::CodeFor(0xDF, true), "...--..");   // sharp s
  EXPECT_EQ(morse::CodeFor(0xC4, false), "");
  EXPECT_EQ(morse::CodeFor(0xE4, true), "");          // the text is upper-cased first
  EXPECT_EQ(morse::CodeFor('A', true), ".-");
}

// A keyer at 1000 Hz (8 samples a cycle, so every sample's gain can be read back), full volume.
class Envelope : public testing::Test {
 protected:
  morse::Keyer keyer;
  void SetUp() override {
    keyer.Pitch = 1000;
    keyer.SetWpm(20);
    keyer.Options.envelope = morse::Envelope::kCosine;
  }
  std::vector<std::int16_t> Render(unsigned char c) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(keyer.MaxCharacterSamples()));
    out.resize(static_cast<std::size_t>(keyer.RenderCharacter(out.data(), c) / 2));
    return out;
  }
  // The gain at sample t of an element that starts at 0, where the sine is far from zero.
  static double Gain(const std::vector<std::int16_t>& s, std::size_t t) {
    return s[t] / (32767.0 * std::sin(std::numbers::pi * static_cast<double>(t) / 4));
  }
};

TEST_F(Envelope, CosineTonesMeasureTheirLengthBetweenHalfAmplitudePoints) {
  for (int ms : {1, 5, 10}) {
    keyer.Options.riseMs = ms;
    const auto t = Render('T');  // a dash of 1440 samples
    const double edge = morse::CosineEdgeSamples(ms);
    EXPECT_NEAR(edge * (1 - 2 * std::acos(0.8) / std::numbers::pi), 8.0 * ms, 1e-9);
    // Half way up at edge / 2, half way down edge / 2 after the dash's length.
    std::size_t up = 0, down = 0;
    for (std::size_t i = 1; i < t.size(); ++i) {
      if (i % 4 == 0) continue;
      if (!up && Gain(t, i) >= 0.5) up = i;
      if (i > 1440 && Gain(t, i) >= 0.5) down = i;
    }
    EXPECT_NEAR(static_cast<double>(up), edge / 2, 2) << ms;
    EXPECT_NEAR(static_cast<double>(down - up), 1440, 3) << ms;
    // Silence after the fall.
    EXPECT_TRUE(std::all_of(t.begin() + 1440 + static_cast<std::ptrdiff_t>(std::ceil(edge)), t.end(),
                            [](std::int16_t v) { return v == 0; }))
        << ms;
  }
}

TEST_F(Envelope, NoStepIsLargerThanTheCosineSlope) {
  const auto t = Render('T');
  const double edge = morse::CosineEdgeSamples(morse::kDefaultRiseMs);
  double largest = 0;
  for (std::size_t i = 1; i + 1 < t.size(); ++i) {
    if (i % 4 == 0 || (i + 1) % 4 == 0) continue;
    largest = std::max(largest, std::abs(Gain(t, i + 1) - Gain(t, i)));
  }
  EXPECT_LE(largest, std::numbers::pi / (2 * edge) + 1e-3);
  // The trainer's ramp ends with a step from 8/9 squared to full.
  keyer.Options.envelope = morse::Envelope::kTrainer;
  const auto ramp = Render('T');
  EXPECT_NEAR(Gain(ramp, 33) - Gain(ramp, 30), 1 - 64.0 / 81, 0.01);
}

TEST_F(Envelope, ChirpStartsSharpAndSettles) {
  keyer.Options.envelope = morse::Envelope::kTrainer;
  auto phaseAfter = [&](bool chirp) {
    keyer.Options.chirp = chirp;
    std::vector<std::int16_t> tone(2880);
    std::int32_t count = 0;
    keyer.AppendTone(tone.data(), count, 2880);
    return keyer.PhaseAcc;
  };
  // Sharp by kChirpHz, settling over kChirpSettleSamples: it gains 40 Hz * 10 ms = 0.4 of a cycle.
  const double gained = static_cast<double>((phaseAfter(true) - phaseAfter(false)) & morse::kPhaseMask) / (1 << 30);
  EXPECT_NEAR(gained, morse::kChirpHz * morse::kChirpSettleSamples / morse::kSampleRate, 0.01);
  // Each key-down chirps again: the same samples every time.
  keyer.Options.chirp = true;
  EXPECT_EQ(Render('T'), Render('T'));
}

TEST(Band, OffLeavesTheSamplesAsTheyAre) {
  morse::Keyer keyer;
  morse::Band band;
  band.Start({}, 1, keyer, "CQ");
  std::vector<std::int16_t> samples = {0, 100, -32767, 32767, 5};
  const auto before = samples;
  band.Process(samples.data(), static_cast<std::int32_t>(samples.size()), 8);
  EXPECT_EQ(samples, before);
}

TEST(Band, NoiseHasTheSignalToNoiseRatioInFiveHundredHertz) {
  morse::Keyer keyer;
  for (int snr : {0, 10, 20}) {
    morse::BandSettings s;
    s.noise = true;
    s.snrDb = snr;
    morse::Band band;
    band.Start(s, 42, keyer, "");
    std::vector<std::int16_t> quiet(80000, 0);
    band.Process(quiet.data(), static_cast<std::int32_t>(quiet.size()), 8);
    const double power = std::accumulate(quiet.begin(), quiet.end(), 0.0, [](double a, std::int16_t v) { return a + v * v; }) /
                         static_cast<double>(quiet.size());
    // The tone, scaled by the same headroom, has power A^2 / 2; the noise in 500 of 4000 Hz is 1/8 of its power.
    const double tone = std::pow(32767 * band.Headroom(), 2) / 2;
    EXPECT_NEAR(10 * std::log10(tone / (power / 8)), snr, 0.2) << snr;
    // Room for three standard deviations on top of the tone: hardly anything clips.
    const auto clipped = std::count_if(quiet.begin(), quiet.end(), [](std::int16_t v) { return std::abs(v) >= 32767; });
    EXPECT_EQ(clipped, 0) << snr;
  }
}

TEST(Band, SeedsRepeatAndConditionsCombine) {
  morse::Keyer keyer;
  keyer.SetWpm(20);
  morse::BandSettings s;
  s.noise = true;
  s.qsb = true;
  s.qsbDepth = 80;
  s.qsbRateHz = 2;
  s.qrm = true;
  auto run = [&](std::uint64_t seed) {
    morse::Band band;
    band.Start(s, seed, keyer, "CQ CQ DE W1AW K ");
    std::vector<std::int16_t> samples(24000, 0);
    band.Process(samples.data(), static_cast<std::int32_t>(samples.size()), 8);
    return samples;
  };
  EXPECT_EQ(run(7), run(7));
  EXPECT_NE(run(7), run(8));

  // QSB alone: a steady tone's amplitude swings between 1 - depth and full.
  morse::BandSettings fade;
  fade.qsb = true;
  fade.qsbDepth = 80;
  fade.qsbRateHz = 1;
  morse::Band band;
  band.Start(fade, 3, keyer, "");
  std::vector<std::int16_t> tone(16000, 10000);
  band.Process(tone.data(), static_cast<std::int32_t>(tone.size()), 8);
  EXPECT_NEAR(*std::min_element(tone.begin(), tone.end()), 2000, 5);
  EXPECT_NEAR(*std::max_element(tone.begin(), tone.end()), 10000, 5);

  // QRM alone: another station at another pitch, weaker than ours, on its own speed.
  morse::BandSettings qrm;
  qrm.qrm = true;
  band.Start(qrm, 3, keyer, "TEST ");
  ASSERT_NE(band.QrmKeyer(), nullptr);
  EXPECT_GE(std::abs(static_cast<double>(band.QrmKeyer()->Pitch - keyer.Pitch)), 150);
  EXPECT_GE(std::abs(band.QrmKeyer()->Wpm - keyer.Wpm), 4);
  std::vector<std::int16_t> other(40000, 0);
  band.Process(other.data(), static_cast<std::int32_t>(other.size()), 8);
  const auto peak = *std::max_element(other.begin(), other.end());
  EXPECT_GT(peak, 0);
  EXPECT_LE(peak, 32767 * morse::kQrmLevel * band.Headroom() + 1);
}

}  // namespace
