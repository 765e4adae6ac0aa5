#include "Envelope.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double kSixtyDb = 0.001;
constexpr double kEndRamp = 0.004;  // last few ms go linearly to zero so a note never ends on a step
}  // namespace

Envelope::Envelope(const EnvelopeDef& def, double gateSeconds, double decayScale) : def_(def) {
  const double scale = std::max(decayScale, 0.01);
  def_.decay = std::max(def.decay / scale, 0.001);
  def_.release = std::max(def.release / scale, kEndRamp);
  def_.attack = std::max(def.attack, 0.0005);
  // Struck sounds (no sustain) ring through their whole decay, however short the key press.
  const double minimumGate = def_.sustain > 0.0 ? def_.attack : def_.attack + def_.decay;
  gate_ = std::max(gateSeconds, minimumGate);
  length_ = gate_ + def_.release;
}

double Envelope::Held(double t) const {
  if (t < def_.attack) return 0.5 - 0.5 * std::cos(std::numbers::pi * t / def_.attack);
  const double sinceAttack = t - def_.attack;
  return def_.sustain + (1.0 - def_.sustain) * std::pow(kSixtyDb, sinceAttack / def_.decay);
}

float Envelope::At(double t) const {
  if (t < 0.0 || t >= length_) return 0.0f;
  double level = t < gate_ ? Held(t) : Held(gate_) * std::pow(kSixtyDb, (t - gate_) / def_.release);
  const double left = length_ - t;
  if (left < kEndRamp) level *= left / kEndRamp;
  return static_cast<float>(level);
}
