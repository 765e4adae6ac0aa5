#pragma once

#include <cstdint>

#include "SampleBuffer.h"

// The soft drum kit of the music loops and the knocks of the effects.
class Percussion {
 public:
  static SampleBuffer Kick();                        // round, low thump
  static SampleBuffer Snap(std::uint32_t seed);      // a finger-snap, not a snare crack
  static SampleBuffer Shaker(std::uint32_t seed);    // short, airy
  static SampleBuffer WoodBlock(double frequency);   // tick / tock
  static SampleBuffer SleighBells(std::uint32_t seed);
  static SampleBuffer Knock(double frequency, std::uint32_t seed);  // hollow wood
};
