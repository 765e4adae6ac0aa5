#pragma once

#include <cstdint>
#include <vector>

#include "SampleBuffer.h"

// One key frame of a voiced sound; values glide linearly to the next frame.
struct FormantPoint {
  double time = 0.0;       // seconds
  double pitchHz = 600.0;  // voice fundamental
  double f1 = 500.0;       // first formant (mouth opening), Hz
  double f2 = 1500.0;      // second formant (tongue), Hz
  double f3 = 2800.0;      // third formant, Hz
  double level = 1.0;      // loudness 0..1
};

struct FormantDef {
  std::vector<FormantPoint> path;  // at least two points, times ascending
  double breath = 0.08;            // share of noise in the source (airy, kittenish)
  double vibratoRate = 6.0;        // Hz
  double vibratoDepth = 0.25;      // semitones
  std::uint32_t seed = 7;
};

// Source-filter voice: a buzzing pulse through three resonances, for the cat's meow and cry.
class FormantVoice {
 public:
  static SampleBuffer Render(const FormantDef& def);

 private:
  static FormantPoint At(const std::vector<FormantPoint>& path, double t);
};
