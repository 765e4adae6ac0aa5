/*
 * Measures clips in decibels and scales them to a target level. FinishEffect and FinishMusic
 * remove DC first, then measure, apply gain, bend the peaks and cap them, so an offset does not
 * count as loudness. The gain is set before the peaks are tamed, so a spiky clip can end up below
 * its target.
 */
#include "LevelControl.h"

#include <algorithm>
#include <cmath>

#include "Biquad.h"

// The floor keeps silence finite: amplitude 0 reads -180 dB instead of minus infinity.
double LevelControl::ToDb(double amplitude) { return 20.0 * std::log10(std::max(amplitude, 1e-9)); }
float LevelControl::FromDb(double db) { return static_cast<float>(std::pow(10.0, db / 20.0)); }

double LevelControl::PeakDb(const SampleBuffer& clip) {
  float peak = 0.0f;
  for (float s : clip.Samples()) peak = std::max(peak, std::fabs(s));
  return ToDb(peak);
}

double LevelControl::RmsDb(const SampleBuffer& clip) {
  if (clip.Size() == 0) return ToDb(0.0);
  double sum = 0.0;
  for (float s : clip.Samples()) sum += static_cast<double>(s) * s;
  return ToDb(std::sqrt(sum / static_cast<double>(clip.Size())));
}

double LevelControl::PerceivedDb(const SampleBuffer& clip) {
  Biquad weight(FilterType::Highpass, 180.0);
  std::vector<double> squares(clip.Size());
  for (std::size_t i = 0; i < clip.Size(); ++i) {
    const double w = weight.Process(clip[i]);
    squares[i] = w * w;
  }
  // A clip shorter than 100 ms is averaged over its own length, and the minimum of 1 avoids
  // dividing by zero on an empty clip.
  const std::size_t window = std::min(SampleBuffer::SamplesFor(0.1), std::max<std::size_t>(clip.Size(), 1));
  double sum = 0.0, loudest = 0.0;
  for (std::size_t i = 0; i < squares.size(); ++i) {
    sum += squares[i];
    if (i >= window) sum -= squares[i - window];
    loudest = std::max(loudest, sum);
  }
  return ToDb(std::sqrt(loudest / static_cast<double>(window)));
}

void LevelControl::SoftLimit(SampleBuffer& clip, float ceiling) {
  // Below the knee nothing changes; above it the peaks bend smoothly towards the ceiling.
  const float knee = 0.75f * ceiling;
  const float room = ceiling - knee;
  for (float& s : clip.Samples()) {
    const float magnitude = std::fabs(s);
    if (magnitude <= knee) continue;
    // With ceiling 0.8, knee 0.6 and room 0.2, a peak of 1.0 becomes 0.6 + 0.2 * tanh(2) = 0.793.
    const float bent = knee + room * std::tanh((magnitude - knee) / room);
    s = std::copysign(bent, s);
  }
}

void LevelControl::CapPeak(SampleBuffer& clip) {
  const double peak = PeakDb(clip);
  if (peak > kCeilingDb) clip.Scale(FromDb(kCeilingDb - peak));
}

void LevelControl::FinishEffect(SampleBuffer& clip) {
  clip.RemoveDc();
  clip.FadeEdges(0.002, 0.02);
  clip.Scale(FromDb(kEffectLevelDb - PerceivedDb(clip)));
  // Spiky sounds may reach the ceiling first: bend the peaks a little, then cap what remains.
  SoftLimit(clip, FromDb(kCeilingDb + 0.3));
  CapPeak(clip);
}

void LevelControl::FinishMusic(SampleBuffer& loop) {
  loop.RemoveDc();
  for (int pass = 0; pass < 4; ++pass) {
    // Limiting lowers the RMS, so the repeated passes win back the loss and close in on the
    // target.
    loop.Scale(FromDb(kMusicRmsDb - RmsDb(loop)));
    SoftLimit(loop, FromDb(kCeilingDb));
  }
  CapPeak(loop);
}
