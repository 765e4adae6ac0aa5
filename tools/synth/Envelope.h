#pragma once

#include <cstddef>

// Attack-decay-sustain-release shape of one note.
struct EnvelopeDef {
  double attack = 0.005;  // seconds to full level
  double decay = 0.3;     // seconds for the level to fall 60 dB towards sustain
  double sustain = 0.0;   // level held while the gate is open, 0..1; 0 = struck, rings out its decay
  double release = 0.08;  // seconds for the level to fall 60 dB after the gate closes
};

class Envelope {
 public:
  // decayScale > 1 shortens decay and release (upper partials die first).
  Envelope(const EnvelopeDef& def, double gateSeconds, double decayScale = 1.0);

  float At(double seconds) const;
  // Total length of the note including its release.
  double Length() const { return length_; }

 private:
  double Held(double seconds) const;

  EnvelopeDef def_;
  double gate_;
  double length_;
};
