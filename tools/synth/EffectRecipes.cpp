/*
 * Synthesizes the game's sound effects from code, without recordings. A recipe fills in
 * instrument, noise or voice definitions, renders them to buffers and mixes the layers at times
 * given in seconds. Pitches passed to Pitch::Hz are note numbers in semitones, and glides list a
 * time with an offset in semitones. Recipes that use AddRoom call it last, so their layers share
 * one room. Levels and length are settled later, in ClipList::Build, so the gains here matter
 * relative to one another.
 */
#include "EffectRecipes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "FormantVoice.h"
#include "Instruments.h"
#include "NoiseVoice.h"
#include "Percussion.h"
#include "Pitch.h"
#include "Reverb.h"

// Starts the notes `spacing` seconds apart, however long they sound. With a gate longer than the
// spacing they overlap and pile up into a chord. An empty list of notes gives an empty clip.
SampleBuffer EffectRecipes::Arpeggio(const InstrumentDef& instrument, const std::vector<double>& notes,
                                     double spacing, double gate, float gain) {
  SampleBuffer out;
  for (std::size_t i = 0; i < notes.size(); ++i) {
    out.MixAt(Voice::Render(instrument, Pitch::Hz(notes[i]), gate), spacing * static_cast<double>(i), gain);
  }
  return out;
}

void EffectRecipes::AddRoom(SampleBuffer& clip, double wet) {
  Reverb room({0.7, 0.5, wet});
  room.ApplyToClip(clip, 0.35);
}

// Turns the level down and back up between 1 and 1 - depth. At depth 0.5 the gain moves between
// 0.5 and 1, so the effect cannot raise a peak.
void EffectRecipes::Tremolo(SampleBuffer& clip, double rateHz, double depth) {
  for (std::size_t i = 0; i < clip.Size(); ++i) {
    const double t = static_cast<double>(i) / SampleBuffer::kSampleRate;
    clip[i] *= static_cast<float>(1.0 - depth * (0.5 + 0.5 * std::sin(2.0 * std::numbers::pi * rateHz * t)));
  }
}

SampleBuffer EffectRecipes::ButtonTap() {
  // A soft, rounded "tup": a quick downward blip with a felt-like click on top.
  InstrumentDef blip;
  blip.partials = {{1.0, 1.0, 1.0}, {2.0, 0.2, 2.0}};
  blip.envelope = {0.001, 0.09, 0.0, 0.02};
  blip.lowpassHz = 3500.0;
  // Begins five semitones high, at about 1201 Hz, and drops to 900 Hz within 20 ms; that quick
  // fall makes the blip.
  SampleBuffer tap = Voice::Render(blip, 900.0, 0.01, {{0.0, 5.0}, {0.02, 0.0}});
  NoiseDef felt;
  felt.filter = FilterType::Lowpass;
  // Equal start and end frequencies hold the filter still.
  felt.startHz = felt.endHz = 2500.0;
  felt.envelope = {0.001, 0.015, 0.0, 0.005};
  felt.gateSeconds = 0.002;
  felt.seed = 101;
  felt.gain = 0.3;
  tap.Mix(NoiseVoice::Render(felt), 0);
  return tap;
}

SampleBuffer EffectRecipes::Switch() {
  SampleBuffer click;
  click.MixAt(Percussion::WoodBlock(1500.0), 0.0, 0.8f);
  // The second click is lower and louder, so the pair sounds like a lever going over and settling.
  click.MixAt(Percussion::WoodBlock(1100.0), 0.05, 1.0f);
  return click;
}

SampleBuffer EffectRecipes::GoldGet() {
  // The classic two-note coin: a short B then a ringing E a fourth above.
  InstrumentDef coin = Instruments::Chime();
  SampleBuffer out;
  out.MixAt(Voice::Render(coin, Pitch::Hz(83), 0.06), 0.0, 0.8f);
  // Changed after the short note has been rendered, so only the second note rings on. Moving this
  // line up would lengthen both.
  coin.envelope.decay = 0.8;
  out.MixAt(Voice::Render(coin, Pitch::Hz(88), 0.3), 0.07, 1.0f);
  AddRoom(out, 0.12);
  return out;
}

SampleBuffer EffectRecipes::ManyCoins() {
  InstrumentDef coin = Instruments::Chime();
  coin.envelope.decay = 0.45;
  // Both tables need nine entries to match the loop. The gaps vary between 0.07 and 0.10 s, so the
  // coins spill instead of ticking evenly.
  const double notes[] = {88, 91, 95, 93, 98, 95, 100, 96, 103};
  const double times[] = {0.0, 0.08, 0.15, 0.24, 0.31, 0.40, 0.47, 0.57, 0.66};
  SampleBuffer out;
  for (int i = 0; i < 9; ++i) {
    // Later coins are softer: the gain falls from 1.0 to 0.6 at the ninth.
    out.MixAt(Voice::Render(coin, Pitch::Hz(notes[i]), 0.05), times[i], 1.0f - 0.05f * static_cast<float>(i));
  }
  AddRoom(out, 0.14);
  return out;
}

SampleBuffer EffectRecipes::CashRegister() {
  // "ka-ching": the drawer's clack, then a bright bell.
  SampleBuffer out = Percussion::Knock(1700.0, 201);
  out.MixAt(Percussion::Knock(1300.0, 202), 0.05, 0.7f);
  InstrumentDef bell = Instruments::Bell();
  bell.envelope.decay = 0.9;
  out.MixAt(Voice::Render(bell, Pitch::Hz(88), 0.2), 0.12, 0.9f);
  // Starts together with the bell, seven semitones higher and at half its gain, so the two blend
  // into one ring.
  out.MixAt(Voice::Render(Instruments::Chime(), Pitch::Hz(95), 0.2), 0.12, 0.45f);
  AddRoom(out, 0.1);
  return out;
}

SampleBuffer EffectRecipes::Celebrate() {
  // A quick run up, then a held major chord with sparkles on top.
  SampleBuffer out = Arpeggio(Instruments::Pluck(), {72, 76, 79, 84}, 0.07, 0.08, 0.7f);
  InstrumentDef brass;
  brass.waveform = Waveform::Saw;
  brass.envelope = {0.03, 1.5, 0.5, 0.3};
  brass.lowpassHz = 2400.0;
  brass.vibratoRate = 5.5;
  brass.vibratoDepth = 0.1;
  brass.vibratoDelay = 0.2;
  // Four voices sound at once, so each is kept at 0.28; together their gains come to 1.12.
  for (double note : {72.0, 76.0, 79.0, 84.0}) out.MixAt(Voice::Render(brass, Pitch::Hz(note), 0.55), 0.3, 0.28f);
  InstrumentDef bell = Instruments::Bell();
  bell.envelope.decay = 0.9;
  out.MixAt(Voice::Render(bell, Pitch::Hz(96), 0.3), 0.3, 0.35f);
  out.MixAt(Arpeggio(Instruments::Chime(), {88, 91, 96, 93, 100}, 0.09, 0.04, 0.18f), 0.4);
  AddRoom(out, 0.15);
  return out;
}

SampleBuffer EffectRecipes::HappyJingle() {
  const std::vector<double> tune{79, 81, 83, 86, 83, 86};
  SampleBuffer out = Arpeggio(Instruments::Marimba(), tune, 0.11, 0.1, 0.9f);
  // Six notes 0.11 s apart end the run at 0.66 s, so this longer note falls exactly on the next
  // beat.
  out.MixAt(Voice::Render(Instruments::Marimba(), Pitch::Hz(91), 0.4), 0.66, 1.0f);
  // The music box doubles the tune quietly on the same timing, and its last note is an octave
  // above the marimba's.
  SampleBuffer box = Arpeggio(Instruments::MusicBox(), tune, 0.11, 0.1, 0.25f);
  box.MixAt(Voice::Render(Instruments::MusicBox(), Pitch::Hz(103), 0.3), 0.66, 0.3f);
  out.Mix(box, 0);
  AddRoom(out, 0.12);
  return out;
}

SampleBuffer EffectRecipes::GameStart() {
  SampleBuffer out = Arpeggio(Instruments::Pluck(), {72, 76, 79}, 0.12, 0.09, 0.7f);
  InstrumentDef go = Instruments::Bell();
  go.envelope.decay = 1.0;
  // Lands on the fourth beat, 3 * 0.12 = 0.36 s. It begins two semitones flat and slides into tune
  // within 50 ms.
  out.MixAt(Voice::Render(go, Pitch::Hz(84), 0.4, {{0.0, -2.0}, {0.05, 0.0}}), 0.36, 0.8f);
  out.MixAt(Voice::Render(Instruments::Chime(), Pitch::Hz(91), 0.3), 0.36, 0.35f);
  AddRoom(out, 0.12);
  return out;
}

SampleBuffer EffectRecipes::CatJump() {
  // Springy: a fast upward glide with a spring's wobble that settles.
  InstrumentDef spring;
  spring.waveform = Waveform::Triangle;
  spring.envelope = {0.003, 0.35, 0.0, 0.05};
  spring.vibratoRate = 16.0;
  spring.vibratoDepth = 0.6;
  spring.lowpassHz = 3000.0;
  // Glides from about 285 Hz up to 760 Hz in 0.16 s, an octave above the base pitch, then creeps
  // one semitone further.
  return Voice::Render(spring, 380.0, 0.2, {{0.0, -5.0}, {0.16, 12.0}, {0.3, 13.0}});
}

SampleBuffer EffectRecipes::BirdFlyAway() {
  SampleBuffer out;
  // Wing beats that fade and darken as the bird flies off.
  double t = 0.0;
  // From the first beat to the tenth the gain falls from 1.0 to 0.235 and the starting centre from
  // 1400 to 770 Hz.
  for (int i = 0; i < 10; ++i) {
    NoiseDef flap;
    flap.filter = FilterType::Bandpass;
    flap.startHz = 1400.0 - 70.0 * i;
    flap.endHz = 700.0 - 30.0 * i;
    flap.q = 1.2;
    flap.envelope = {0.008, 0.06, 0.0, 0.02};
    flap.gateSeconds = 0.02;
    // A different seed per beat keeps the flaps from repeating the same noise.
    flap.seed = 301 + static_cast<std::uint32_t>(i);
    out.MixAt(NoiseVoice::Render(flap), t, 1.0f - 0.085f * static_cast<float>(i));
    // The gap grows with every beat, from 0.085 s at first, so the wings slow down. The tenth beat
    // starts at 0.981 s.
    t += 0.085 + 0.006 * i;
  }
  InstrumentDef chirp;
  chirp.envelope = {0.004, 0.08, 0.0, 0.02};
  // Two short chirps sit over the first wing beats; the second is higher, softer and bends further
  // up.
  out.MixAt(Voice::Render(chirp, 3000.0, 0.04, {{0.0, 0.0}, {0.05, 5.0}}), 0.05, 0.25f);
  out.MixAt(Voice::Render(chirp, 3300.0, 0.04, {{0.0, 0.0}, {0.05, 6.0}}), 0.2, 0.2f);
  return out;
}

SampleBuffer EffectRecipes::TofuBouncePerfect() {
  // Squishy boing that settles, with a small sparkle for the perfect landing.
  InstrumentDef squish;
  squish.partials = {{1.0, 1.0, 1.0}, {2.0, 0.35, 1.5}, {3.0, 0.12, 2.5}};
  squish.envelope = {0.002, 0.32, 0.0, 0.05};
  squish.lowpassHz = 2500.0;
  // The pitch swings to either side of 240 Hz by less and less: 8, -2, 1.5, -0.6 and then 0
  // semitones. That shrinking swing is the boing.
  SampleBuffer out = Voice::Render(squish, 240.0, 0.08,
                                   {{0.0, 8.0}, {0.05, -2.0}, {0.1, 1.5}, {0.15, -0.6}, {0.2, 0.0}});
  InstrumentDef sparkle = Instruments::Chime();
  sparkle.envelope.decay = 0.3;
  out.MixAt(Voice::Render(sparkle, Pitch::Hz(93), 0.04), 0.03, 0.25f);
  return out;
}

// Built like the perfect bounce but lower, duller and without the chime, so the ear can tell the
// two landings apart.
SampleBuffer EffectRecipes::TofuBounceNormal() {
  InstrumentDef squish;
  squish.partials = {{1.0, 1.0, 1.0}, {2.0, 0.25, 1.5}};
  squish.envelope = {0.002, 0.25, 0.0, 0.04};
  squish.lowpassHz = 1600.0;
  return Voice::Render(squish, 190.0, 0.06, {{0.0, 6.0}, {0.05, -1.5}, {0.1, 0.8}, {0.15, 0.0}});
}

SampleBuffer EffectRecipes::WobblyLanding() {
  // A soft thud, then a jelly-like wobble that dies down.
  SampleBuffer out = Percussion::Knock(170.0, 401);
  InstrumentDef jelly;
  jelly.partials = {{1.0, 1.0, 1.0}, {2.0, 0.3, 1.5}};
  jelly.envelope = {0.004, 0.7, 0.0, 0.08};
  jelly.lowpassHz = 2000.0;
  std::vector<PitchPoint> wobble;
  double depth = 2.0;
  for (int i = 0; i < 12; ++i) {
    // Points alternate above and below the base pitch every 0.05 s, which gives ten wobbles a
    // second. The depth shrinks by a fifth each time: +2, -1.6, +1.28, down to about -0.17 at 0.55
    // s.
    wobble.push_back({0.05 * i, (i % 2 == 0 ? 1.0 : -1.0) * depth});
    depth *= 0.8;
  }
  out.MixAt(Voice::Render(jelly, 300.0, 0.3, wobble), 0.01, 0.8f);
  return out;
}

SampleBuffer EffectRecipes::CarHorn() {
  // A toy car's "beep beep": a soft major third.
  InstrumentDef horn;
  horn.waveform = Waveform::Square;
  horn.envelope = {0.01, 1.0, 0.8, 0.04};
  horn.lowpassHz = 1800.0;
  SampleBuffer out;
  // Two beeps of 0.14 s start 0.24 s apart, leaving a gap of 0.1 s. The notes 69 and 73 are four
  // semitones apart, the major third.
  for (double start : {0.0, 0.24}) {
    out.MixAt(Voice::Render(horn, Pitch::Hz(69), 0.14), start, 0.5f);
    out.MixAt(Voice::Render(horn, Pitch::Hz(73), 0.14), start, 0.4f);
  }
  return out;
}

SampleBuffer EffectRecipes::Question() {
  // "Hm?": two soft notes, the second bending up like a question.
  InstrumentDef hum = Instruments::Whistle();
  hum.envelope = {0.02, 1.0, 0.6, 0.1};
  SampleBuffer out = Voice::Render(hum, Pitch::Hz(76), 0.14);
  // Holds its pitch for 0.1 s before bending up four semitones. Without the hold it would sound
  // like a slide and not like a spoken question.
  out.MixAt(Voice::Render(hum, Pitch::Hz(79), 0.25, {{0.0, 0.0}, {0.1, 0.0}, {0.25, 4.0}}), 0.18);
  return out;
}

SampleBuffer EffectRecipes::Hit() {
  // A padded bonk: pitch-dropping body, a burst of noise, a small wooden knock.
  InstrumentDef body;
  body.partials = {{1.0, 1.0, 1.0}, {1.5, 0.3, 2.0}};
  body.envelope = {0.001, 0.25, 0.0, 0.04};
  // Falls a whole octave, from 280 to 140 Hz, in 50 ms, which gives the impact its weight.
  SampleBuffer out = Voice::Render(body, 140.0, 0.05, {{0.0, 12.0}, {0.05, 0.0}});
  NoiseDef burst;
  burst.filter = FilterType::Lowpass;
  burst.startHz = 2500.0;
  burst.endHz = 400.0;
  burst.envelope = {0.001, 0.1, 0.0, 0.02};
  burst.gateSeconds = 0.01;
  burst.seed = 501;
  burst.gain = 0.8;
  // The noise starts together with the body and its filter closes from 2500 to 400 Hz, so the hit
  // is bright for a moment and then dull.
  out.Mix(NoiseVoice::Render(burst), 0);
  out.MixAt(Percussion::WoodBlock(620.0), 0.0, 0.4f);
  return out;
}

SampleBuffer EffectRecipes::Scan() {
  InstrumentDef beam;
  beam.partials = {{1.0, 1.0, 1.0}, {2.0, 0.2, 1.0}};
  beam.envelope = {0.05, 4.0, 0.9, 0.15};
  // Sweeps up 19 semitones, from 700 to about 2098 Hz, and back down. The last point matches the
  // 1.05 s gate, so the beam ends where it began.
  SampleBuffer out = Voice::Render(beam, 700.0, 1.05, {{0.0, 0.0}, {0.5, 19.0}, {1.05, 0.0}});
  // Applied to the finished sweep, so the flicker stays at 14 per second whatever the pitch does.
  Tremolo(out, 14.0, 0.5);
  return out;
}

SampleBuffer EffectRecipes::Lose() {
  // A gentle "wah wah wah waah" down by semitones, the last one wavering.
  InstrumentDef wah;
  wah.waveform = Waveform::Square;
  wah.envelope = {0.02, 2.0, 0.7, 0.08};
  wah.lowpassHz = 1300.0;
  SampleBuffer out;
  const double notes[] = {67, 66, 65};
  for (int i = 0; i < 3; ++i) out.MixAt(Voice::Render(wah, Pitch::Hz(notes[i]), 0.2), 0.26 * i);
  // Set after the loop so the first three notes stay steady and only the last one wavers.
  wah.vibratoRate = 5.0;
  wah.vibratoDepth = 0.35;
  // Starts at 3 * 0.26 = 0.78 s to keep the beat, holds for 0.4 s, then sinks one more semitone.
  out.MixAt(Voice::Render(wah, Pitch::Hz(64), 0.55, {{0.0, 0.0}, {0.4, 0.0}, {0.6, -1.0}}), 0.78);
  return out;
}

double EffectRecipes::ComboFrequency(int step) {
  // G major from G4 up: G A B C D E F# G A B C D.
  static const int kScale[] = {0, 2, 4, 5, 7, 9, 11, 12, 14, 16, 17, 19};
  // The clamp keeps the index inside the twelve-entry table: step 0 or below sounds like step 1,
  // and step 13 or above stays on step 12. Step 8 adds 12 semitones, so it is twice the frequency
  // of step 1.
  const int index = std::clamp(step, 1, 12) - 1;
  return Pitch::Hz(67 + kScale[index]);
}

SampleBuffer EffectRecipes::Combo(int step) {
  const double f = ComboFrequency(step);
  InstrumentDef mallet = Instruments::Marimba();
  mallet.envelope.decay = 0.5;
  SampleBuffer out = Voice::Render(mallet, f, 0.12);
  InstrumentDef shine = Instruments::MusicBox();
  shine.envelope.decay = 0.4;
  // An octave above the mallet and much quieter, so it adds brightness without hiding which step
  // is played.
  out.Mix(Voice::Render(shine, 2.0 * f, 0.1), 0, 0.2f);
  AddRoom(out, 0.1);
  return out;
}

SampleBuffer EffectRecipes::CatCry() {
  // A long sad "mew~" falling away, then a small one: plaintive, not a scream.
  FormantDef cry;
  cry.breath = 0.12;
  cry.vibratoRate = 5.5;
  cry.vibratoDepth = 0.35;
  cry.path = {{0.0, 640, 350, 2300, 3100, 0.0},  {0.08, 700, 420, 2200, 3000, 0.9},
              {0.3, 780, 750, 1600, 2900, 1.0},  {0.7, 560, 550, 1150, 2700, 0.7},
              {0.9, 500, 420, 1000, 2600, 0.0}};
  SampleBuffer out = FormantVoice::Render(cry);
  // Copies the breath and vibrato of the first cry, so both come from the same cat; only the path
  // and the seed are replaced.
  FormantDef mew = cry;
  mew.path = {{0.0, 720, 380, 2200, 3000, 0.0}, {0.06, 760, 500, 2000, 3000, 0.6},
              {0.2, 700, 650, 1500, 2800, 0.55}, {0.42, 560, 450, 1100, 2600, 0.0}};
  mew.seed = 8;
  // The long cry's path ends at 0.9 s, which leaves a short pause before this one. The small mew
  // ends at about 1.4 s, under the 1.5 s limit for effects.
  out.MixAt(FormantVoice::Render(mew), 0.98);
  return out;
}

SampleBuffer EffectRecipes::Meow() {
  // "Mi-aow": lips closed (m), open wide (a), round (ow).
  FormantDef meow;
  meow.breath = 0.08;
  // The last number of a row is zero at both ends of the path, so the call swells in and dies away
  // instead of starting and stopping abruptly.
  meow.path = {{0.0, 560, 300, 1900, 2900, 0.0},   {0.05, 600, 350, 2100, 3000, 0.7},
               {0.18, 760, 850, 1750, 2900, 1.0},  {0.4, 820, 800, 1400, 2800, 0.95},
               {0.58, 640, 550, 1000, 2600, 0.5},  {0.68, 580, 450, 900, 2500, 0.0}};
  return FormantVoice::Render(meow);
}

SampleBuffer EffectRecipes::PowerUp() {
  InstrumentDef zap = Instruments::Pluck();
  zap.envelope.decay = 0.35;
  SampleBuffer out = Arpeggio(zap, {60, 64, 67, 72, 76, 79, 84}, 0.06, 0.05, 0.6f);
  InstrumentDef rise;
  rise.waveform = Waveform::Triangle;
  rise.envelope = {0.02, 2.0, 0.8, 0.2};
  rise.vibratoRate = 9.0;
  rise.vibratoDepth = 0.3;
  // Climbs 24 semitones from note 60 to 84, the same note the run above ends on, so both layers
  // arrive together in pitch.
  out.Mix(Voice::Render(rise, Pitch::Hz(60), 0.5, {{0.0, 0.0}, {0.5, 24.0}}), 0, 0.35f);
  // The run's seventh note starts at 0.36 s; one more step of 0.06 s puts the chime on the next
  // beat.
  out.MixAt(Voice::Render(Instruments::Chime(), Pitch::Hz(96), 0.1), 0.42, 0.3f);
  return out;
}

SampleBuffer EffectRecipes::Honey() {
  // Slow: a syrupy downward glide with a lazy wobble, after a little "bloop".
  InstrumentDef goo;
  goo.partials = {{1.0, 1.0, 1.0}, {2.0, 0.25, 1.2}};
  goo.envelope = {0.02, 2.0, 0.7, 0.15};
  goo.vibratoRate = 4.0;
  goo.vibratoDepth = 0.5;
  goo.lowpassHz = 1400.0;
  // Sinks 14 semitones, from 620 to about 276 Hz. The long, even slide makes it feel thick and
  // slow.
  SampleBuffer out = Voice::Render(goo, 620.0, 0.7, {{0.0, 0.0}, {0.75, -14.0}});
  InstrumentDef bloop;
  bloop.envelope = {0.002, 0.12, 0.0, 0.03};
  // Mixed in at the very start and bending upwards, against the direction of the goo, so it stands
  // out from the glide.
  out.Mix(Voice::Render(bloop, 400.0, 0.04, {{0.0, 0.0}, {0.06, 9.0}}), 0, 0.6f);
  return out;
}

SampleBuffer EffectRecipes::Slip() {
  NoiseDef whoosh;
  whoosh.filter = FilterType::Bandpass;
  whoosh.startHz = 700.0;
  whoosh.endHz = 5000.0;
  whoosh.q = 2.0;
  whoosh.envelope = {0.06, 0.25, 0.0, 0.08};
  whoosh.gateSeconds = 0.14;
  whoosh.seed = 601;
  whoosh.gain = 2.0;
  SampleBuffer out = NoiseVoice::Render(whoosh);
  InstrumentDef slide;
  slide.envelope = {0.01, 0.3, 0.0, 0.05};
  // A faint tone climbs 17 semitones, from 500 to about 1335 Hz, beneath the rising noise and
  // gives the whoosh a pitch to follow.
  out.Mix(Voice::Render(slide, 500.0, 0.12, {{0.0, 0.0}, {0.16, 17.0}}), 0, 0.2f);
  return out;
}

SampleBuffer EffectRecipes::ChangeSkin() {
  // A magic swirl: a pentatonic run up and back down, on a shimmering hiss.
  InstrumentDef sparkle = Instruments::Chime();
  sparkle.envelope.decay = 0.35;
  // Ten notes 0.055 s apart, the last starting at 0.495 s. After coming back down the run leaps to
  // 84 and 88, so it ends high.
  SampleBuffer out = Arpeggio(sparkle, {72, 74, 76, 79, 81, 84, 81, 79, 84, 88}, 0.055, 0.03, 0.5f);
  NoiseDef shimmer;
  shimmer.filter = FilterType::Highpass;
  shimmer.startHz = 5000.0;
  shimmer.endHz = 9000.0;
  shimmer.envelope = {0.25, 0.5, 0.0, 0.2};
  shimmer.gateSeconds = 0.35;
  shimmer.seed = 701;
  // Kept very low so the hiss colours the run without covering it.
  shimmer.gain = 0.08;
  out.Mix(NoiseVoice::Render(shimmer), 0);
  AddRoom(out, 0.15);
  return out;
}

SampleBuffer EffectRecipes::SpeedUp() {
  InstrumentDef engine;
  engine.waveform = Waveform::Triangle;
  engine.envelope = {0.05, 3.0, 0.9, 0.12};
  engine.lowpassHz = 2500.0;
  SampleBuffer out = Voice::Render(engine, 260.0, 0.85, {{0.0, 0.0}, {0.4, 9.0}, {0.85, 26.0}});
  // The pulse quickens with the pitch.
  for (std::size_t i = 0; i < out.Size(); ++i) {
    const double t = static_cast<double>(i) / SampleBuffer::kSampleRate;
    // The pulse rate is the slope of 8t + 10t², which is 8 + 20t: 8 pulses a second at the start
    // and 25 at 0.85 s. Multiplying the changing rate by t instead would speed it up twice as
    // fast.
    const double phase = 2.0 * std::numbers::pi * (8.0 * t + 10.0 * t * t);
    // The gain stays between 0.3 and 1.0, so the engine throbs but does not cut out.
    out[i] *= static_cast<float>(0.65 + 0.35 * std::sin(phase));
  }
  NoiseDef wind;
  wind.filter = FilterType::Bandpass;
  wind.startHz = 800.0;
  wind.endHz = 4000.0;
  wind.q = 1.5;
  wind.envelope = {0.3, 1.0, 0.6, 0.15};
  wind.gateSeconds = 0.8;
  wind.seed = 801;
  wind.gain = 0.5;
  // The wind is mixed in after the pulse loop, so it blows steadily while the engine throbs.
  out.Mix(NoiseVoice::Render(wind), 0);
  return out;
}

SampleBuffer EffectRecipes::Run() {
  SampleBuffer out;
  for (int i = 0; i < 8; ++i) {
    // Even and odd steps differ in pitch and loudness, like a left and a right foot. Eight equal
    // knocks would sound like a machine.
    const double pitch = i % 2 == 0 ? 620.0 : 540.0;
    out.MixAt(Percussion::Knock(pitch, 901 + static_cast<std::uint32_t>(i)), 0.09 * i, i % 2 == 0 ? 1.0f : 0.8f);
  }
  return out;
}

SampleBuffer EffectRecipes::DoggoCatch() {
  // Jaws snap, then a playful "wuf wuf".
  SampleBuffer out = Percussion::Knock(900.0, 1001);
  FormantDef woof;
  woof.breath = 0.25;
  // No vibrato: a bark is short and should not waver like the cat's voice.
  woof.vibratoDepth = 0.0;
  woof.path = {{0.0, 300, 450, 1000, 2400, 0.0}, {0.03, 330, 650, 1200, 2500, 1.0},
               {0.12, 260, 550, 950, 2400, 0.8},  {0.2, 220, 400, 800, 2300, 0.0}};
  out.MixAt(FormantVoice::Render(woof), 0.1);
  // The second bark reuses the definition with a new seed and a lower gain, so it is close to the
  // first without being a copy.
  woof.seed = 9;
  out.MixAt(FormantVoice::Render(woof), 0.36, 0.8f);
  return out;
}

SampleBuffer EffectRecipes::ClaimCase() {
  // The case opens: a rising swish into a sparkling major chord.
  NoiseDef swish;
  swish.filter = FilterType::Bandpass;
  swish.startHz = 1500.0;
  swish.endHz = 7000.0;
  swish.q = 1.5;
  swish.envelope = {0.15, 0.2, 0.0, 0.05};
  swish.gateSeconds = 0.2;
  swish.seed = 1101;
  swish.gain = 0.6;
  SampleBuffer out = NoiseVoice::Render(swish);
  InstrumentDef bell = Instruments::Bell();
  bell.envelope.decay = 1.0;
  // The bells start 0.04 s apart but are held for 0.3 s, so the fourth enters while the first
  // still sounds and they merge into a chord.
  out.MixAt(Arpeggio(bell, {84, 88, 91, 96}, 0.04, 0.3, 0.5f), 0.22);
  out.MixAt(Arpeggio(Instruments::Chime(), {88, 91, 96}, 0.08, 0.03, 0.2f), 0.35);
  AddRoom(out, 0.15);
  return out;
}

SampleBuffer EffectRecipes::UnlockCase() {
  // A latch: click, clack, then a bright little rising chime.
  SampleBuffer out = Percussion::Knock(2600.0, 1201);
  out.MixAt(Percussion::Knock(1900.0, 1202), 0.11, 0.9f);
  // Waits until both latch clicks are over. The notes 91, 95 and 98 form a rising major triad.
  out.MixAt(Arpeggio(Instruments::Glockenspiel(), {91, 95, 98}, 0.07, 0.1, 0.55f), 0.25);
  AddRoom(out, 0.1);
  return out;
}

SampleBuffer EffectRecipes::FillBar() {
  // The bar fills: a rising tone with ticks that climb along, then a "ding" when full.
  InstrumentDef fill;
  fill.waveform = Waveform::Triangle;
  fill.envelope = {0.03, 3.0, 0.8, 0.05};
  fill.lowpassHz = 3000.0;
  SampleBuffer out = Voice::Render(fill, 420.0, 0.85, {{0.0, 0.0}, {0.85, 17.0}});
  // Scaled before the ticks and the ding are added, so this lowers the rising tone alone.
  out.Scale(0.35f);
  for (int i = 0; i < 13; ++i) {
    // Ticks follow the tone: both climb 17 semitones, over 0.85 s for the tone and 13 * 0.065 =
    // 0.845 s for the ticks. The last tick, at 0.78 s, is about 15.7 semitones up.
    out.MixAt(Percussion::WoodBlock(1200.0 * Pitch::Ratio(17.0 * i / 13.0)), 0.065 * i, 0.25f);
  }
  InstrumentDef ding = Instruments::Chime();
  ding.envelope.decay = 0.5;
  // Placed just after the glide ends at 0.85 s, so the ding marks the full bar.
  out.MixAt(Voice::Render(ding, Pitch::Hz(91), 0.1), 0.88, 0.9f);
  return out;
}

SampleBuffer EffectRecipes::GetItem() {
  SampleBuffer out = Arpeggio(Instruments::Glockenspiel(), {79, 84, 88}, 0.08, 0.08, 0.7f);
  // A second copy of the instrument gets the longer decay, so the three quick notes keep theirs.
  // At 3 * 0.08 = 0.24 s the top note carries on the same beat.
  InstrumentDef top = Instruments::Glockenspiel();
  top.envelope.decay = 0.9;
  out.MixAt(Voice::Render(top, Pitch::Hz(91), 0.3), 0.24, 0.8f);
  out.MixAt(Arpeggio(Instruments::Chime(), {91, 96}, 0.07, 0.03, 0.15f), 0.3);
  AddRoom(out, 0.12);
  return out;
}

SampleBuffer EffectRecipes::WoodenBoxFall() {
  // A short fall, the crate lands, bounces once and rattles.
  NoiseDef fall;
  fall.filter = FilterType::Bandpass;
  fall.startHz = 600.0;
  fall.endHz = 1500.0;
  fall.q = 1.0;
  fall.envelope = {0.08, 0.1, 0.0, 0.03};
  fall.gateSeconds = 0.1;
  fall.seed = 1301;
  fall.gain = 0.3;
  SampleBuffer out = NoiseVoice::Render(fall);
  out.MixAt(Percussion::Knock(150.0, 1302), 0.15, 1.0f);
  // The knocks come closer together, 0.18 s and then 0.10 s, while getting higher and softer, as a
  // crate's bounces die out.
  out.MixAt(Percussion::Knock(210.0, 1303), 0.33, 0.45f);
  out.MixAt(Percussion::Knock(260.0, 1304), 0.43, 0.2f);
  return out;
}
