#pragma once

enum class FilterType { Lowpass, Highpass, Bandpass };

// Second-order filter (RBJ cookbook); Set may be called while running for sweeps.
class Biquad {
 public:
  Biquad(FilterType type, double frequency, double q = 0.707);

  void Set(double frequency, double q);
  float Process(float x);

 private:
  FilterType type_;
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};
