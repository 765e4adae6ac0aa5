#pragma once

#include <cstdint>

#include "Biquad.h"
#include "Envelope.h"
#include "SampleBuffer.h"

// Filtered noise: whooshes, shakers, wing flaps, the click of a latch.
struct NoiseDef {
  FilterType filter = FilterType::Bandpass;
  double startHz = 2000.0;   // filter frequency at the start
  double endHz = 2000.0;     // filter frequency at the end (exponential sweep)
  double q = 1.0;            // filter resonance
  EnvelopeDef envelope;
  double gateSeconds = 0.05;
  std::uint32_t seed = 1;    // fixed per sound so builds are identical
  double gain = 1.0;
};

class NoiseVoice {
 public:
  static SampleBuffer Render(const NoiseDef& def);
};
