#pragma once

enum class Waveform {
  Sine,
  Triangle,
  Saw,     // band-limited (polyBLEP), bright
  Square,  // band-limited (polyBLEP), hollow
};

// A phase-accumulating oscillator; frequency may change every sample for glides and vibrato.
class Oscillator {
 public:
  explicit Oscillator(Waveform waveform, double phase = 0.0) : waveform_(waveform), phase_(phase) {}

  // Returns the current sample and advances by one sample at frequency (Hz).
  // phaseOffset (in cycles) is added to the read position only: phase modulation for FM tones.
  float Next(double frequency, double phaseOffset = 0.0);

 private:
  Waveform waveform_;
  double phase_;  // cycles, 0..1
};
