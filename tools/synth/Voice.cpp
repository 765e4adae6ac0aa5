/*
 * Renders a note by adding partials, each with its own envelope, carrier and optional FM
 * modulator, into one buffer. Render sizes that buffer from the instrument's envelope, runs
 * RenderLayer once or twice over it, then filters and scales the sum. RenderLayer only adds, so
 * the buffer has to start out silent.
 */
#include "Voice.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Biquad.h"
#include "Pitch.h"

// Expects points in ascending time and holds the first and last values outside their range. With
// {0, 19} and {0.03, 5}, t = 0.015 is halfway and gives 12 semitones.
double Voice::BendAt(const std::vector<PitchPoint>& bend, double t) {
  if (bend.empty()) return 0.0;
  if (t <= bend.front().time) return bend.front().semitones;
  for (std::size_t i = 1; i < bend.size(); ++i) {
    if (t < bend[i].time) {
      const double span = bend[i].time - bend[i - 1].time;
      const double x = span > 0.0 ? (t - bend[i - 1].time) / span : 1.0;
      return bend[i - 1].semitones + x * (bend[i].semitones - bend[i - 1].semitones);
    }
  }
  return bend.back().semitones;
}

void Voice::RenderLayer(const InstrumentDef& instrument, double frequency, double gateSeconds,
                        const std::vector<PitchPoint>& bend, double detune, SampleBuffer& out) {
  static const std::vector<Partial> kFundamental{Partial{}};
  const std::vector<Partial>& partials = instrument.partials.empty() ? kFundamental : instrument.partials;
  for (std::size_t p = 0; p < partials.size(); ++p) {
    const Partial& partial = partials[p];
    const Envelope envelope(instrument.envelope, gateSeconds, partial.decayScale);
    // Partials start at spread phases so their sum does not spike at the onset.
    Oscillator carrier(instrument.waveform, 0.13 * static_cast<double>(p));
    Oscillator modulator(Waveform::Sine);
    // A partial's envelope can differ in length from the buffer, so the shorter of the two bounds
    // the loop.
    const std::size_t count = std::min(out.Size(), SampleBuffer::SamplesFor(envelope.Length()));
    for (std::size_t i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / SampleBuffer::kSampleRate;
      double semitones = BendAt(bend, t);
      if (instrument.vibratoDepth > 0.0) {
        const double fadeIn = instrument.vibratoDelay > 0.0 ? std::min(t / instrument.vibratoDelay, 1.0) : 1.0;
        semitones += fadeIn * instrument.vibratoDepth *
                     std::sin(2.0 * std::numbers::pi * instrument.vibratoRate * t);
      }
      const double f = frequency * detune * partial.ratio * Pitch::Ratio(semitones);
      double offset = 0.0;
      if (instrument.fmRatio > 0.0 && instrument.fmIndex > 0.0) {
        // The floor of 1 ms avoids dividing by zero when fmDecay is 0.
        const double depth = instrument.fmIndex * std::exp(-t / std::max(instrument.fmDecay, 0.001));
        offset = depth * modulator.Next(f * instrument.fmRatio);
      }
      // The limit is 14400 Hz. It is tested per sample because bend and vibrato move f, so a
      // partial can drop out and return; its carrier phase stands still meanwhile, while the
      // modulator has already advanced.
      if (f >= 0.45 * SampleBuffer::kSampleRate) continue;  // above what the file can hold
      out[i] += static_cast<float>(partial.amplitude) * envelope.At(t) * carrier.Next(f, offset);
    }
  }
}

SampleBuffer Voice::Render(const InstrumentDef& instrument, double frequency, double gateSeconds,
                           const std::vector<PitchPoint>& bend) {
  const Envelope outline(instrument.envelope, gateSeconds);
  SampleBuffer out = SampleBuffer::OfSeconds(outline.Length());
  RenderLayer(instrument, frequency, gateSeconds, bend, 1.0, out);
  if (instrument.detuneCents > 0.0) {
    // 100 cents are a semitone, so 5 cents give a ratio of about 1.0029. The slow beating between
    // the layers makes the chorus, and the 0.6 below offsets the level the second layer adds.
    RenderLayer(instrument, frequency, gateSeconds, bend, Pitch::Ratio(instrument.detuneCents / 100.0), out);
    out.Scale(0.6f);
  }
  if (instrument.lowpassHz > 0.0) {
    Biquad lowpass(FilterType::Lowpass, instrument.lowpassHz);
    // The filter carries state from sample to sample, so it runs once, in order, over the finished
    // sum.
    for (float& s : out.Samples()) s = lowpass.Process(s);
  }
  out.Scale(static_cast<float>(instrument.gain));
  return out;
}
