/*
 * Each call turns a running phase, kept in cycles, into one waveform sample and then moves that
 * phase on by frequency over the sample rate. The phase carries over between calls, so they must
 * come once per output sample and in order.
 */
#include "Oscillator.h"

#include <cmath>
#include <numbers>

#include "SampleBuffer.h"

namespace {

// Smooths the jump of a saw or square edge over one sample to keep aliasing (harshness) down.
double PolyBlep(double t, double step) {
  if (t < step) {
    t /= step;
    // At t = 0 this gives -1, so a saw reads 0 there, midway across its jump.
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - step) {
    t = (t - 1.0) / step;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double Wrap(double x) { return x - std::floor(x); }

}  // namespace

float Oscillator::Next(double frequency, double phaseOffset) {
  const double step = std::fabs(frequency) / SampleBuffer::kSampleRate;
  const double t = Wrap(phase_ + phaseOffset);
  double value = 0.0;
  switch (waveform_) {
    case Waveform::Sine:
      value = std::sin(2.0 * std::numbers::pi * t);
      break;
    case Waveform::Triangle:
      value = t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t;
      break;
    case Waveform::Saw:
      value = 2.0 * t - 1.0 - PolyBlep(t, step);
      break;
    case Waveform::Square:
      value = (t < 0.5 ? 1.0 : -1.0) + PolyBlep(t, step) - PolyBlep(Wrap(t + 0.5), step);
      break;
  }
  phase_ = Wrap(phase_ + step);
  return static_cast<float>(value);
}
