/*
 * Shapes seeded noise with two identical filters in series and an envelope that also sets the
 * clip's length, while the filter frequency sweeps from startHz to endHz.
 */
#include "NoiseVoice.h"

#include <cmath>

#include "NoiseSource.h"

SampleBuffer NoiseVoice::Render(const NoiseDef& def) {
  const Envelope envelope(def.envelope, def.gateSeconds);
  SampleBuffer out = SampleBuffer::OfSeconds(envelope.Length());
  NoiseSource noise(def.seed);
  Biquad filter(def.filter, def.startHz, def.q);
  // A second stage makes the band steeper so the noise sounds soft rather than hissy.
  Biquad smooth(def.filter, def.startHz, def.q);
  const double length = envelope.Length();
  for (std::size_t i = 0; i < out.Size(); ++i) {
    const double t = static_cast<double>(i) / SampleBuffer::kSampleRate;
    if (i % 32 == 0) {
      const double x = length > 0.0 ? t / length : 0.0;
      // Equal times give equal ratios: a sweep from 200 to 800 Hz passes 400 Hz halfway. Both
      // frequencies must be above zero.
      const double f = def.startHz * std::pow(def.endHz / def.startHz, x);
      filter.Set(f, def.q);
      smooth.Set(f, def.q);
    }
    out[i] = envelope.At(t) * smooth.Process(filter.Process(noise.Next()));
  }
  out.Scale(static_cast<float>(def.gain));
  return out;
}
