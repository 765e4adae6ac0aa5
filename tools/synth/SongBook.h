#pragma once

#include "SongDef.h"

// The game's four music loops.
class SongBook {
 public:
  static SongDef Menu();       // "BGM": gentle, pastel, major
  static SongDef Gameplay();   // "newBGM": bouncier, for the run
  static SongDef Halloween();  // spooky-cute: minor, music box, tiptoe woodblocks
  static SongDef Christmas();  // bells and sleigh bells

 private:
  static std::vector<SampleBuffer> Shakers(std::uint32_t seed);
};
