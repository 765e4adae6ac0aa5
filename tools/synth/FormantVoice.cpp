/*
 * Turns a path of key frames into a voiced sound: a saw mixed with noise is softened by a lowpass,
 * fed to three bandpass filters side by side, and their weighted sum is scaled by the frame's
 * level. Render walks the clip sample by sample and asks At for the interpolated frame. Pitch,
 * resonances and level thus move together along one time line.
 */
#include "FormantVoice.h"

#include <cmath>
#include <numbers>

#include "Biquad.h"
#include "NoiseSource.h"
#include "Oscillator.h"
#include "Pitch.h"

FormantPoint FormantVoice::At(const std::vector<FormantPoint>& path, double t) {
  if (t <= path.front().time) return path.front();
  for (std::size_t i = 1; i < path.size(); ++i) {
    if (t < path[i].time) {
      const FormantPoint& a = path[i - 1];
      const FormantPoint& b = path[i];
      // t is at or past a and strictly before b here, so the divisor is above zero even when two
      // frames share a time.
      const double x = (t - a.time) / (b.time - a.time);
      auto mix = [x](double u, double v) { return u + x * (v - u); };
      return {t, mix(a.pitchHz, b.pitchHz), mix(a.f1, b.f1), mix(a.f2, b.f2), mix(a.f3, b.f3),
              mix(a.level, b.level)};
    }
  }
  return path.back();
}

SampleBuffer FormantVoice::Render(const FormantDef& def) {
  if (def.path.size() < 2) return {};
  SampleBuffer out = SampleBuffer::OfSeconds(def.path.back().time);
  Oscillator buzz(Waveform::Saw);
  NoiseSource noise(def.seed);
  Biquad soften(FilterType::Lowpass, 5000.0);
  Biquad formant1(FilterType::Bandpass, 500.0, 5.0);
  Biquad formant2(FilterType::Bandpass, 1500.0, 8.0);
  Biquad formant3(FilterType::Bandpass, 2800.0, 10.0);
  FormantPoint frame = def.path.front();
  for (std::size_t i = 0; i < out.Size(); ++i) {
    const double t = static_cast<double>(i) / SampleBuffer::kSampleRate;
    // Pitch, formants and level refresh once per 32 samples and hold in between; the vibrato below
    // is computed per sample.
    if (i % 32 == 0) {
      frame = At(def.path, t);
      // Bandwidths grow with frequency, as in a real vocal tract.
      formant1.Set(frame.f1, frame.f1 / 90.0);
      formant2.Set(frame.f2, frame.f2 / 140.0);
      formant3.Set(frame.f3, frame.f3 / 220.0);
    }
    const double wobble = def.vibratoDepth * std::sin(2.0 * std::numbers::pi * def.vibratoRate * t);
    const float source = soften.Process(static_cast<float>(
        (1.0 - def.breath) * buzz.Next(frame.pitchHz * Pitch::Ratio(wobble)) + def.breath * noise.Next()));
    const float voiced = formant1.Process(source) + 0.7f * formant2.Process(source) + 0.35f * formant3.Process(source);
    out[i] = static_cast<float>(frame.level) * voiced;
  }
  return out;
}
