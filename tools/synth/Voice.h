#pragma once

#include <vector>

#include "Envelope.h"
#include "Oscillator.h"
#include "SampleBuffer.h"

// One overtone of an instrument.
struct Partial {
  double ratio = 1.0;       // frequency / fundamental (non-integer for bells)
  double amplitude = 1.0;   // relative level
  double decayScale = 1.0;  // > 1 dies away faster than the fundamental
};

// A point of a pitch bend; the bend is linear in semitones between points.
struct PitchPoint {
  double time = 0.0;       // seconds from note start
  double semitones = 0.0;  // offset from the note's frequency
};

// An instrument: additive partials, optional FM, vibrato and a lowpass.
struct InstrumentDef {
  Waveform waveform = Waveform::Sine;         // shape of every partial
  std::vector<Partial> partials;             // empty = the fundamental alone
  EnvelopeDef envelope;
  double fmRatio = 0.0;       // modulator / carrier frequency; 0 = no FM
  double fmIndex = 0.0;       // peak modulation depth (cycles)
  double fmDecay = 0.3;       // seconds for the depth to fall to a third
  double vibratoRate = 0.0;   // Hz
  double vibratoDepth = 0.0;  // semitones
  double vibratoDelay = 0.0;  // seconds before vibrato has faded in fully
  double detuneCents = 0.0;   // > 0 adds a second, slightly sharp copy (chorus)
  double lowpassHz = 0.0;     // 0 = no filter
  double gain = 1.0;
};

class Voice {
 public:
  // Renders one note; gateSeconds is how long the key is held (release follows).
  static SampleBuffer Render(const InstrumentDef& instrument, double frequency, double gateSeconds,
                             const std::vector<PitchPoint>& bend = {});

 private:
  static double BendAt(const std::vector<PitchPoint>& bend, double t);
  static void RenderLayer(const InstrumentDef& instrument, double frequency, double gateSeconds,
                          const std::vector<PitchPoint>& bend, double detune, SampleBuffer& out);
};
