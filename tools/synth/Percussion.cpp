/*
 * Builds each drum from short pitched notes, filtered noise, or both layered into one buffer.
 * Voice::Render supplies the tuned body and NoiseVoice::Render the noise, and mixing lets the
 * buffer grow if the added layer is longer. Seeds go to the noise layer, so callers get variants
 * of a sound by passing different ones.
 */
#include "Percussion.h"

#include "NoiseVoice.h"
#include "Voice.h"

SampleBuffer Percussion::Kick() {
  InstrumentDef body;
  body.envelope = {0.002, 0.35, 0.0, 0.05};
  body.partials = {{1.0, 1.0, 1.0}, {2.0, 0.15, 3.0}};
  // The bend gives the thump its drop: 19 semitones above 55 Hz is about 165 Hz at the onset, 5
  // semitones is about 73 Hz at 30 ms, and the pitch settles on 55 Hz from 120 ms.
  SampleBuffer kick = Voice::Render(body, 55.0, 0.05, {{0.0, 19.0}, {0.03, 5.0}, {0.12, 0.0}});
  NoiseDef click;
  click.filter = FilterType::Lowpass;
  click.startHz = click.endHz = 1800.0;
  click.envelope = {0.001, 0.02, 0.0, 0.01};
  click.gateSeconds = 0.005;
  click.seed = 11;
  click.gain = 0.25;
  kick.Mix(NoiseVoice::Render(click), 0);
  return kick;
}

SampleBuffer Percussion::Snap(std::uint32_t seed) {
  NoiseDef snap;
  snap.filter = FilterType::Bandpass;
  snap.startHz = 2400.0;
  snap.endHz = 1600.0;
  snap.q = 1.4;
  snap.envelope = {0.001, 0.12, 0.0, 0.03};
  snap.gateSeconds = 0.01;
  snap.seed = seed;
  snap.gain = 2.0;
  return NoiseVoice::Render(snap);
}

SampleBuffer Percussion::Shaker(std::uint32_t seed) {
  NoiseDef shake;
  shake.filter = FilterType::Bandpass;
  shake.startHz = shake.endHz = 6500.0;
  shake.q = 0.9;
  shake.envelope = {0.008, 0.07, 0.0, 0.02};
  shake.gateSeconds = 0.015;
  shake.seed = seed;
  return NoiseVoice::Render(shake);
}

SampleBuffer Percussion::WoodBlock(double frequency) {
  InstrumentDef block;
  // Non-integer ratios keep the overtones from fusing into a clear musical note. At 1250 Hz they
  // lie at 3450 and 6750 Hz.
  block.partials = {{1.0, 1.0, 1.0}, {2.76, 0.35, 2.0}, {5.4, 0.12, 3.5}};
  block.envelope = {0.001, 0.12, 0.0, 0.03};
  return Voice::Render(block, frequency, 0.01);
}

SampleBuffer Percussion::SleighBells(std::uint32_t seed) {
  // Many tiny inharmonic jingles plus a high hiss, a few ms apart.
  SampleBuffer bells;
  InstrumentDef jingle;
  jingle.partials = {{1.0, 1.0, 1.0}, {1.47, 0.6, 1.3}, {2.09, 0.4, 1.8}};
  jingle.envelope = {0.001, 0.18, 0.0, 0.04};
  const double pitches[] = {4200.0, 5100.0, 4700.0, 5600.0};
  for (int i = 0; i < 4; ++i) {
    // The seed also rotates the pitch order: 71 % 4 is 3, so that variant starts at 5600 Hz, then
    // 4200, 5100 and 4700, entering 6 ms apart. A gain of a quarter keeps four overlapping jingles
    // near the level of one.
    bells.MixAt(Voice::Render(jingle, pitches[(i + seed) % 4], 0.01), 0.006 * i, 0.25f);
  }
  NoiseDef hiss;
  hiss.filter = FilterType::Highpass;
  hiss.startHz = hiss.endHz = 7000.0;
  hiss.envelope = {0.002, 0.1, 0.0, 0.02};
  hiss.gateSeconds = 0.01;
  hiss.seed = seed;
  hiss.gain = 0.5;
  bells.Mix(NoiseVoice::Render(hiss), 0);
  return bells;
}

SampleBuffer Percussion::Knock(double frequency, std::uint32_t seed) {
  InstrumentDef wood;
  wood.partials = {{1.0, 1.0, 1.0}, {1.58, 0.5, 1.6}, {2.31, 0.3, 2.4}, {3.7, 0.15, 3.0}};
  wood.envelope = {0.001, 0.22, 0.0, 0.05};
  SampleBuffer knock = Voice::Render(wood, frequency, 0.01, {{0.0, 2.0}, {0.02, 0.0}});
  NoiseDef thud;
  thud.filter = FilterType::Lowpass;
  thud.startHz = 1200.0;
  thud.endHz = 300.0;
  thud.envelope = {0.001, 0.06, 0.0, 0.02};
  thud.gateSeconds = 0.01;
  thud.seed = seed;
  thud.gain = 0.8;
  knock.Mix(NoiseVoice::Render(thud), 0);
  return knock;
}
