/*
 * Checks the generated clip masters against the clip list: names, file format, peak and average
 * level, length, edges, loop seams, pitch and repeatability. Clips reads the masters once into a
 * shared map, and Clip looks names up in it. Files that fail to load are left out of that map, so
 * EveryListedClipIsAValidWav loads them again itself to show the reason. The level and pitch
 * helpers work on the single channel that WavFile keeps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "audio_clips/WavFile.h"
#include "tools/synth/ClipList.h"

namespace {

// The size of the most negative 16-bit sample, so a peak of 32768 reads as 0 dB.
constexpr double kFullScale = 32768.0;

// The synthesizer's masters: the game's folder holds the music loops encoded.
std::string ClipPath(const std::string& name) {
  return std::string(TOFU_BINARY_DIR) + "/AudioClipMasters/" + name + ".wav";
}

// Every generated clip, read once for the whole binary.
const std::map<std::string, WavFile>& Clips() {
  // Built on the first call and shared by later tests. A clip that fails to load is skipped here
  // without a message, so loops over this map don't see it.
  static const std::map<std::string, WavFile> clips = [] {
    std::map<std::string, WavFile> loaded;
    for (const ClipEntry& entry : ClipList::All()) {
      WavFile file;
      std::string error;
      if (file.Load(ClipPath(entry.name), error)) loaded.emplace(entry.name, std::move(file));
    }
    return loaded;
  }();
  return clips;
}

// Uses at, so a missing clip throws out_of_range instead of passing as an empty one.
const WavFile& Clip(const std::string& name) { return Clips().at(name); }

double PeakDb(const WavFile& clip) {
  int peak = 0;
  for (std::int16_t s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  // The floor of 1 keeps log10 away from zero: a silent clip reads about -90.3 dB, and a peak of
  // 16384 reads about -6.
  return 20.0 * std::log10(std::max(peak, 1) / kFullScale);
}

double RmsDb(const WavFile& clip) {
  double sum = 0.0;
  for (std::int16_t s : clip.samples) sum += static_cast<double>(s) * s;
  // The mean of squares is a power, hence the factor 10 where PeakDb uses 20. The clip must hold
  // at least one sample, because the sum is divided by their count.
  return 10.0 * std::log10(std::max(sum / static_cast<double>(clip.samples.size()), 1.0) / (kFullScale * kFullScale));
}

// Fundamental by normalised autocorrelation over a steady stretch after the attack.
double FundamentalHz(const WavFile& clip) {
  // At 32000 Hz this skips 640 samples, compares 2560, and tries lags from 12 to 213. With the two
  // spare samples the clip must hold at least 3415, about 0.11 seconds.
  const std::size_t start = static_cast<std::size_t>(0.02 * clip.sampleRate);
  const std::size_t length = static_cast<std::size_t>(0.08 * clip.sampleRate);
  const int minLag = clip.sampleRate / 2500, maxLag = clip.sampleRate / 150;
  // The window carries extra samples past length because the correlation reads x[i + lag] for lags
  // up to maxLag + 1.
  std::vector<double> x(clip.samples.begin() + static_cast<long>(start),
                        clip.samples.begin() + static_cast<long>(start + length + maxLag + 2));
  auto correlation = [&](int lag) {
    double xy = 0, xx = 0, yy = 0;
    for (std::size_t i = 0; i < length; ++i) {
      xy += x[i] * x[i + lag], xx += x[i] * x[i], yy += x[i + lag] * x[i + lag];
    }
    // Dividing by the energy of both stretches keeps a fading note from scoring lower at long
    // lags. The small constant avoids dividing by zero on silence.
    return xy / std::sqrt(xx * yy + 1e-9);
  };
  // Two entries more than maxLag, so that r[lag + 1] exists when the peak search reaches maxLag.
  std::vector<double> r(static_cast<std::size_t>(maxLag + 2), 0.0);
  double best = 0.0;
  for (int lag = minLag; lag <= maxLag + 1; ++lag) best = std::max(best, r[lag] = correlation(lag));
  // The first peak close to the best one is the period; later ones are its multiples.
  for (int lag = minLag + 1; lag <= maxLag; ++lag) {
    // A period of 64 samples also scores high at 128 and 192; taking the first peak within 90% of
    // the best gives 500 Hz at a 32000 rate, not 250.
    if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) {
      // Fits a parabola through the peak and its neighbours to find a period between whole lags.
      // Scores of 0.90, 1.00 and 0.96 give a denominator of -0.14 and a shift of about 0.21, so
      // lag 64 becomes 64.21.
      const double denominator = r[lag - 1] - 2 * r[lag] + r[lag + 1];
      const double shift = denominator != 0.0 ? 0.5 * (r[lag - 1] - r[lag + 1]) / denominator : 0.0;
      return clip.sampleRate / (lag + shift);
    }
  }
  // Zero means that no peak was found, and the caller must test for it before taking a ratio.
  return 0.0;
}

TEST(AudioClips, ListHoldsEveryClipNameTheGamePlays) {
  // The resource names the game's sound table asks for; a misspelt name would play nothing.
  std::set<std::string> expected = {
      "8_GoldGet",  "se_switch",     "9_Celebrate",   "happyhappy",   "10_ButtonTap",     "Meow Sound",
      "11_GameStart", "Cat_Jump2",   "Bird_flying_away_SFX", "2_TofuBound", "Car",         "2_TofuBound2",
      "se_n_question", "4_GirlHit",  "Scan_SFX",      "5_GirlLand",   "Colect many coin", "Lose_SFX",
      "se_honey_a", "catcring",      "se_Slip_a",     "se_03_power_up", "se_reji",        "sfx_changing",
      "speed_up",   "halloween",     "se_n_run_a",    "christmas",    "BGM",              "newBGM",
      "Doggo catch", "unlock",       "UnlockVali",    "Filled_Bar",   "Get_item",         "FallWoodenBox"};
  // Adds combo_01 to combo_12; to_string doesn't pad, so the prefix supplies the zero below ten.
  for (int i = 1; i <= 12; ++i) expected.insert((i < 10 ? "combo_0" : "combo_") + std::to_string(i));

  std::set<std::string> listed;
  for (const ClipEntry& entry : ClipList::All()) {
    // The set comparison below would hide a repeated name, so the result of insert is checked
    // here.
    EXPECT_TRUE(listed.insert(entry.name).second) << "listed twice: " << entry.name;
  }
  EXPECT_EQ(listed, expected);
  const std::vector<std::string> music = ClipList::Names(ClipKind::Music);
  EXPECT_EQ(std::set<std::string>(music.begin(), music.end()),
            (std::set<std::string>{"BGM", "newBGM", "halloween", "christmas"}));
}

TEST(AudioClips, EveryListedClipIsAValidWav) {
  for (const ClipEntry& entry : ClipList::All()) {
    WavFile file;
    std::string error;
    ASSERT_TRUE(file.Load(ClipPath(entry.name), error)) << entry.name << ": " << error;
    EXPECT_EQ(file.sampleRate, 32000) << entry.name;
    EXPECT_EQ(file.bitsPerSample, 16) << entry.name;
    EXPECT_TRUE(file.channels == 1 || file.channels == 2) << entry.name;
    EXPECT_GT(file.samples.size(), 100u) << entry.name;
  }
}

TEST(AudioClips, PeaksStayUnderMinusOneDbfsWithoutClipping) {
  for (const auto& [name, clip] : Clips()) {
    // A limit of -1 dB lets the peak reach about 29204 out of 32768.
    EXPECT_LE(PeakDb(clip), -1.0) << name;
    const auto [low, high] = std::minmax_element(clip.samples.begin(), clip.samples.end());
    EXPECT_GT(*low, -32768) << name << " touches full scale";
    EXPECT_LT(*high, 32767) << name << " touches full scale";
    EXPECT_GT(RmsDb(clip), -40.0) << name << " is nearly silent";
  }
}

TEST(AudioClips, EffectsAreShortAndMusicLoopsLong) {
  for (const ClipEntry& entry : ClipList::All()) {
    const WavFile& clip = Clip(entry.name);
    if (entry.kind == ClipKind::Effect) {
      EXPECT_LE(clip.Seconds(), 1.5) << entry.name;
    } else {
      EXPECT_GE(clip.Seconds(), 20.0) << entry.name;
    }
  }
}

TEST(AudioClips, EffectsStartAndEndInSilenceWithoutDcOffset) {
  for (const std::string& name : ClipList::Names(ClipKind::Effect)) {
    const WavFile& clip = Clip(name);
    // A clip that starts or stops away from zero clicks when it plays.
    EXPECT_LE(std::abs(clip.samples.front()), 32) << name << " starts with a click";
    EXPECT_LE(std::abs(clip.samples.back()), 32) << name << " ends with a click";
    double sum = 0.0;
    for (std::int16_t s : clip.samples) sum += s;
    // The mean sample may stray by about 65 units, which is 0.002 of full scale.
    EXPECT_LT(std::fabs(sum / static_cast<double>(clip.samples.size())) / kFullScale, 0.002) << name;
  }
}

TEST(AudioClips, MusicLoopsJoinWithoutAClick) {
  for (const std::string& name : ClipList::Names(ClipKind::Music)) {
    const WavFile& clip = Clip(name);
    std::vector<int> steps;
    // The subtraction is done in int, so even a jump from -32768 to 32767 fits.
    for (std::size_t i = 1; i < clip.samples.size(); ++i) steps.push_back(std::abs(clip.samples[i] - clip.samples[i - 1]));
    // Puts the 99th percentile step in its place without sorting the rest.
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 99 / 100), steps.end());
    const int typicalLargeStep = steps[steps.size() * 99 / 100];
    const int seam = std::abs(clip.samples.front() - clip.samples.back());
    // The seam is judged against the loop's own movement, so a bright or loud loop may have a
    // larger step there than a soft one.
    EXPECT_LE(seam, 2 * typicalLargeStep) << name << ": last-to-first step " << seam << " vs 99th percentile step "
                                          << typicalLargeStep;
  }
}

TEST(AudioClips, MusicLoopsMatchInLoudness) {
  std::vector<double> levels;
  for (const std::string& name : ClipList::Names(ClipKind::Music)) levels.push_back(RmsDb(Clip(name)));
  ASSERT_EQ(levels.size(), 4u);
  const auto [quietest, loudest] = std::minmax_element(levels.begin(), levels.end());
  EXPECT_LE(*loudest - *quietest, 1.5);
}

TEST(AudioClips, ComboNotesClimbAScale) {
  double previous = 0.0;
  for (int i = 1; i <= 12; ++i) {
    const std::string name = (i < 10 ? "combo_0" : "combo_") + std::to_string(i);
    const double f = FundamentalHz(Clip(name));
    ASSERT_GT(f, 0.0) << name << " has no clear pitch";
    // The first note has no predecessor, so only its pitch is required.
    if (previous > 0.0) {
      // A frequency ratio of 1.0595 is one semitone and 1.1225 is two, so the limits leave 0.3 of
      // a semitone on either side.
      const double semitones = 12.0 * std::log2(f / previous);
      // Whole or half steps: a tune going up, not a jump or a stall.
      EXPECT_GT(semitones, 0.7) << name;
      EXPECT_LT(semitones, 2.3) << name;
    }
    previous = f;
  }
}

TEST(AudioClips, RenderingIsDeterministic) {
  // Clips with noise in them must come out the same on every build.
  for (const std::string name : {"se_Slip_a", "Bird_flying_away_SFX", "christmas"}) {
    // The iterators come from separate calls to All, so it must hand out the same container every
    // time.
    const auto entry = std::find_if(ClipList::All().begin(), ClipList::All().end(),
                                    [&](const ClipEntry& e) { return e.name == name; });
    ASSERT_NE(entry, ClipList::All().end());
    const SampleBuffer fresh = ClipList::Build(*entry);
    const WavFile& written = Clip(name);
    ASSERT_EQ(fresh.Size(), written.samples.size()) << name;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < fresh.Size(); ++i) {
      // Repeats the conversion to 16 bits that the file is expected to hold: 0.5 becomes 16383.5
      // and rounds to 16384, and -1 becomes -32767.
      const long value = std::lround(std::clamp(fresh[i], -1.0f, 1.0f) * 32767.0f);
      // Adds 0 or 1 per sample, so a mismatch gives one total instead of thousands of failures.
      differing += value != written.samples[i];
    }
    EXPECT_EQ(differing, 0u) << name;
  }
}

}  // namespace
