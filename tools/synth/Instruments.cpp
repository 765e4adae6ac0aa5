/*
 * Builds instrument presets by filling an InstrumentDef and returning it by value, so a caller can
 * alter its copy without touching the preset. Envelopes are positional: attack, decay, sustain,
 * release. Presets with zero sustain ring through their decay however short the key press, while
 * those with a sustain level follow the gate.
 */
#include "Instruments.h"

InstrumentDef Instruments::MusicBox() {
  InstrumentDef d;
  d.partials = {{1.0, 1.0, 1.0}, {2.0, 0.25, 2.0}, {5.2, 0.08, 4.0}};
  // With sustain 0, Envelope stretches a short gate to attack plus decay, here 0.902 s, then adds
  // the 0.25 s release: 1.152 s at decayScale 1.
  d.envelope = {0.002, 0.9, 0.0, 0.25};
  return d;
}

InstrumentDef Instruments::Marimba() {
  InstrumentDef d;
  d.partials = {{1.0, 1.0, 1.0}, {3.93, 0.22, 3.5}, {9.2, 0.05, 6.0}};
  d.envelope = {0.002, 0.7, 0.0, 0.15};
  return d;
}

InstrumentDef Instruments::Bell() {
  InstrumentDef d;
  d.fmRatio = 3.5;
  d.fmIndex = 0.9;
  d.fmDecay = 0.35;
  d.partials = {{1.0, 1.0, 1.0}, {2.0, 0.15, 1.8}};
  d.envelope = {0.002, 1.6, 0.0, 0.5};
  return d;
}

InstrumentDef Instruments::Glockenspiel() {
  InstrumentDef d;
  d.partials = {{1.0, 1.0, 1.0}, {2.76, 0.3, 2.2}, {5.4, 0.12, 3.5}, {8.9, 0.04, 5.0}};
  d.envelope = {0.001, 1.2, 0.0, 0.35};
  return d;
}

InstrumentDef Instruments::ElectricPiano() {
  InstrumentDef d;
  d.fmRatio = 1.0;
  d.fmIndex = 0.35;
  d.fmDecay = 0.25;
  d.partials = {{1.0, 1.0, 1.0}, {2.0, 0.12, 2.0}};
  d.envelope = {0.003, 1.4, 0.0, 0.2};
  return d;
}

InstrumentDef Instruments::SoftPad() {
  InstrumentDef d;
  d.waveform = Waveform::Triangle;
  d.partials = {{1.0, 1.0, 1.0}, {2.0, 0.2, 1.0}};
  // Sustain above 0 lets the gate end the note, but not before the 0.45 s attack has finished.
  d.envelope = {0.45, 4.0, 0.6, 0.8};
  d.detuneCents = 7.0;
  d.lowpassHz = 1600.0;
  return d;
}

InstrumentDef Instruments::GhostPad() {
  // Starts from SoftPad, so edits to its partials, envelope or detune carry over here.
  InstrumentDef d = SoftPad();
  d.waveform = Waveform::Sine;
  d.vibratoRate = 4.5;
  d.vibratoDepth = 0.18;
  d.vibratoDelay = 0.4;
  d.lowpassHz = 1300.0;
  return d;
}

InstrumentDef Instruments::Bass() {
  InstrumentDef d;
  d.partials = {{1.0, 1.0, 1.0}, {2.0, 0.3, 1.5}, {3.0, 0.08, 2.5}};
  // While the gate is open, 0.3 s after the attack the level is 0.35 + 0.65 * 0.1 = 0.415.
  d.envelope = {0.006, 0.9, 0.35, 0.09};
  d.lowpassHz = 900.0;
  return d;
}

InstrumentDef Instruments::Pizzicato() {
  InstrumentDef d;
  d.waveform = Waveform::Triangle;
  d.envelope = {0.003, 0.35, 0.0, 0.06};
  d.lowpassHz = 1100.0;
  return d;
}

InstrumentDef Instruments::Pluck() {
  InstrumentDef d;
  d.waveform = Waveform::Square;
  d.envelope = {0.003, 0.6, 0.0, 0.12};
  d.lowpassHz = 2200.0;
  return d;
}

InstrumentDef Instruments::Whistle() {
  InstrumentDef d;
  d.partials = {{1.0, 1.0, 1.0}, {2.0, 0.06, 1.0}};
  d.envelope = {0.04, 3.0, 0.7, 0.15};
  d.vibratoRate = 5.5;
  d.vibratoDepth = 0.22;
  d.vibratoDelay = 0.25;
  return d;
}

InstrumentDef Instruments::Chime() {
  InstrumentDef d;
  d.partials = {{1.0, 1.0, 1.0}, {2.0, 0.3, 1.6}, {3.0, 0.12, 2.4}, {4.16, 0.06, 3.5}};
  d.envelope = {0.001, 0.6, 0.0, 0.15};
  return d;
}
