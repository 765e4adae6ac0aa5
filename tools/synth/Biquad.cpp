/*
 * Filters a sound one sample at a time. Set turns frequency and q into coefficients and leaves the
 * stored past samples alone, so a sweep goes on without a restart.
 */
#include "Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "SampleBuffer.h"

Biquad::Biquad(FilterType type, double frequency, double q) : type_(type) { Set(frequency, q); }

void Biquad::Set(double frequency, double q) {
  const double nyquistSafe = 0.45 * SampleBuffer::kSampleRate;
  const double f = std::clamp(frequency, 10.0, nyquistSafe);
  const double w = 2.0 * std::numbers::pi * f / SampleBuffer::kSampleRate;
  // The floor on q keeps this division away from zero.
  const double alpha = std::sin(w) / (2.0 * std::max(q, 0.05));
  const double c = std::cos(w);
  double b0 = 0, b1 = 0, b2 = 0;
  switch (type_) {
    case FilterType::Lowpass:
      b0 = (1.0 - c) / 2.0, b1 = 1.0 - c, b2 = (1.0 - c) / 2.0;
      break;
    case FilterType::Highpass:
      b0 = (1.0 + c) / 2.0, b1 = -(1.0 + c), b2 = (1.0 + c) / 2.0;
      break;
    case FilterType::Bandpass:  // peak gain 1 at the centre
      b0 = alpha, b1 = 0.0, b2 = -alpha;
      break;
  }
  // Dividing by a0 lets Process leave that coefficient out.
  const double a0 = 1.0 + alpha;
  b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0;
  a1_ = -2.0 * c / a0, a2_ = (1.0 - alpha) / a0;
}

float Biquad::Process(float x) {
  const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  // The older sample moves first, otherwise both slots would hold x.
  x2_ = x1_, x1_ = x;
  y2_ = y1_, y1_ = y;
  return static_cast<float>(y);
}
