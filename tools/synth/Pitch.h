#pragma once

#include <cmath>

// Equal-tempered pitch helpers; note numbers follow MIDI (69 = A4 = 440 Hz).
class Pitch {
 public:
  static double Hz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }
  static double Ratio(double semitones) { return std::pow(2.0, semitones / 12.0); }
};
