#pragma once

#include <cstddef>
#include <vector>

#include "SampleBuffer.h"

struct ReverbDef {
  double roomSize = 0.78;  // comb feedback 0..1: longer tail when higher
  double damping = 0.45;   // 0..1: darker tail when higher
  double wet = 0.18;       // level of the reverberated signal added to the dry one
};

// A small Schroeder room (parallel combs, serial allpasses) that makes the synth sound less dry.
class Reverb {
 public:
  explicit Reverb(const ReverbDef& def);

  // Adds the room to a one-shot clip, which grows by the tail.
  void ApplyToClip(SampleBuffer& clip, double tailSeconds);
  // Adds the room to a loop: the tail of the end rings on into the start, so the loop stays seamless.
  void ApplyToLoop(SampleBuffer& loop);

 private:
  float Process(float x);

  struct Comb {
    std::vector<float> line;
    std::size_t at = 0;
    float store = 0.0f;
  };
  struct Allpass {
    std::vector<float> line;
    std::size_t at = 0;
  };

  ReverbDef def_;
  std::vector<Comb> combs_;
  std::vector<Allpass> allpasses_;
};
