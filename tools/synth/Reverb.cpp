/*
 * Feeds a signal through six damped feedback delays in parallel, sums them, and passes the sum
 * through three allpass delays in series. The delay contents persist between samples and between
 * Apply calls, so a fresh instance is needed for a clip that must start in a silent room.
 */
#include "Reverb.h"

Reverb::Reverb(const ReverbDef& def) : def_(def) {
  // The lengths differ so the echoes seldom coincide; 1557 samples is about 49 ms.
  for (std::size_t length : {1557u, 1617u, 1491u, 1422u, 1277u, 1356u}) combs_.push_back({std::vector<float>(length, 0.0f)});
  for (std::size_t length : {556u, 441u, 341u}) allpasses_.push_back({std::vector<float>(length, 0.0f)});
}

float Reverb::Process(float x) {
  const float feedback = static_cast<float>(def_.roomSize);
  const float damp = static_cast<float>(def_.damping);
  float sum = 0.0f;
  for (Comb& comb : combs_) {
    const float out = comb.line[comb.at];
    // A one-pole lowpass inside the feedback path, so high frequencies fade faster with every
    // round trip.
    comb.store = out * (1.0f - damp) + comb.store * damp;
    comb.line[comb.at] = x * 0.1f + comb.store * feedback;
    if (++comb.at == comb.line.size()) comb.at = 0;
    sum += out;
  }
  for (Allpass& pass : allpasses_) {
    const float delayed = pass.line[pass.at];
    pass.line[pass.at] = sum + delayed * 0.5f;
    if (++pass.at == pass.line.size()) pass.at = 0;
    sum = delayed - sum;
  }
  return sum;
}

void Reverb::ApplyToClip(SampleBuffer& clip, double tailSeconds) {
  const std::size_t dry = clip.Size();
  clip.Resize(dry + SampleBuffer::SamplesFor(tailSeconds));
  const float wet = static_cast<float>(def_.wet);
  // Past the dry part the input is zero, and only the stored echoes ring out.
  for (std::size_t i = 0; i < clip.Size(); ++i) clip[i] += wet * Process(i < dry ? clip[i] : 0.0f);
}

void Reverb::ApplyToLoop(SampleBuffer& loop) {
  // The first pass only fills the room with the loop's own end; the second pass is kept.
  for (std::size_t i = 0; i < loop.Size(); ++i) Process(loop[i]);
  const float wet = static_cast<float>(def_.wet);
  for (std::size_t i = 0; i < loop.Size(); ++i) loop[i] += wet * Process(loop[i]);
}
