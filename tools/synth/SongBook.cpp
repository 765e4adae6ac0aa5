/*
 * Describes four 16-bar loops as data: each function fills a SongDef with tempo, key, chords,
 * melody text, instruments, drum patterns and reverb, and renders only the drum hits itself. The
 * strings must stay aligned with one another: eight melody or chord tokens and sixteen drum
 * characters fill a bar, and each chord list has one entry per bar. Every progression starts on
 * chord 1 and ends on chord 5, which pulls the ear back to the start when the loop repeats.
 */
#include "SongBook.h"

#include "Instruments.h"
#include "Percussion.h"

std::vector<SampleBuffer> SongBook::Shakers(std::uint32_t seed) {
  // Takes three consecutive seeds, so a call with 31 uses 31 to 33. Keep other shaker seeds out of
  // that range if they are to sound different.
  return {Percussion::Shaker(seed), Percussion::Shaker(seed + 1), Percussion::Shaker(seed + 2)};
}

SongDef SongBook::Menu() {
  SongDef song;
  // 64 beats at 90 per minute make a loop of about 42.7 seconds.
  song.beatsPerMinute = 90.0;
  song.bars = 16;
  song.tonic = 77;  // F5
  song.chords = {1, 6, 4, 5, 1, 6, 2, 5, 4, 5, 3, 6, 4, 2, 5, 5};
  song.melody =
      "3 - 5 - 1' - 5 - | 6 - 5 3 1 - - - | 4 - 6 - 1' - 6 5 | 5 - 4 3 2 - - - |"
      "3 - 5 - 1' - 3' - | 2' - 1' 6 5 - 3 - | 4 - 6 - 5 4 2 - | 7, - 2 - 5 - . . |"
      "6 - 1' - 4' - 3' 2' | 2' - - - 7 - 5 - | 3' - 7 - 5 - 7 - | 6 - - 1' 3' - - - |"
      "4' - 3' - 2' - 1' - | 2' - 1' 6 4 - 6 - | 5 - 7 - 2' - 7 - | 5 - - - - - . . |";
  // The second part doubles the same tune an octave up at a low level, adding sparkle without
  // standing out as a voice of its own.
  song.melodyParts = {{Instruments::ElectricPiano(), 0, 0.55f}, {Instruments::MusicBox(), 1, 0.12f}};
  song.pad = Instruments::SoftPad();
  song.padGain = 0.16f;
  song.padOctave = -1;
  // Octave -3 puts the bass root at note 77 - 36 = 41, about 87 Hz. Its pattern holds the root for
  // three eighths, rests, holds the fifth for two, then touches the upper root.
  song.chordParts = {
      {Instruments::Bass(), "1 - - . 5 - 8 .", -3, 0.55f},
      {Instruments::Marimba(), "1 5 8 5 3' 5 8 5", -1, 0.16f},
  };
  // Four characters make a beat, so the kick falls on beats 1 and 3, the snap on 2 and 4, and the
  // shaker on the eighths between the beats.
  song.drums = {
      {{Percussion::Kick()}, "x.......x.......", 0.5f},
      {{Percussion::Snap(21), Percussion::Snap(22)}, "....x.......x...", 0.22f},
      {Shakers(31), "..o...o...o...o.", 0.16f},
  };
  song.reverb = {0.8, 0.5, 0.22};
  return song;
}

SongDef SongBook::Gameplay() {
  SongDef song;
  song.beatsPerMinute = 120.0;
  song.bars = 16;
  song.tonic = 72;  // C5
  song.chords = {1, 5, 6, 4, 1, 5, 4, 5, 6, 4, 1, 5, 6, 4, 2, 5};
  song.melody =
      "5 . 5 . 3 5 1' . | 7 . 7 . 5 7 2' . | 1' . 6 . 3 . 6 1' | 6 - 4 - 1' - - . |"
      "3' . 2' . 1' . 5 . | 2' . 1' . 7 . 5 . | 6 . 1' . 4' . 3' 2' | 2' - - - . . 5 7 |"
      "1' - 3' - 1' - 6 - | 4' - 3' - 1' - 6 - | 5 . 1' . 3' . 2' 1' | 2' - 7 - 5 - . . |"
      "3' . 3' . 2' 1' 6 . | 1' . 1' . 6 4 6 . | 2' - 1' - 6 - 4 - | 5 - 7 - 2' - . . |";
  song.melodyParts = {{Instruments::Pluck(), 0, 0.42f}, {Instruments::Glockenspiel(), 1, 0.1f}};
  song.pad = Instruments::SoftPad();
  song.padGain = 0.12f;
  // The two patterns interlock: the marimba sounds on the even eighths, filling the rests the
  // pizzicato leaves on the second and sixth.
  song.chordParts = {
      {Instruments::Pizzicato(), "1 . 1 5 8 . 5 1", -3, 0.7f},
      {Instruments::Marimba(), ". 3 . 5 . 3 . 5", -1, 0.2f},
  };
  // The kick marks every beat here. The shaker plays straight eighths, and its extra last
  // sixteenth leads into the next bar.
  song.drums = {
      {{Percussion::Kick()}, "x...x...x...x...", 0.55f},
      {{Percussion::Snap(41), Percussion::Snap(42)}, "....x.......x...", 0.26f},
      {Shakers(51), "o.o.o.o.o.o.o.oo", 0.14f},
  };
  song.reverb = {0.74, 0.5, 0.16};
  return song;
}

SongDef SongBook::Halloween() {
  SongDef song;
  song.beatsPerMinute = 105.0;
  song.bars = 16;
  song.tonic = 74;                          // D5
  // Degrees 5, 7 and 2 lie 7, 11 and 14 semitones up, so chord 5 is major despite the minor key.
  song.scale = {0, 2, 3, 5, 7, 8, 11};      // harmonic minor: the raised seventh gives the creepy lean
  song.chords = {1, 6, 4, 5, 1, 6, 2, 5, 4, 1, 6, 5, 4, 2, 5, 5};
  song.melody =
      "5 . 3 . 1 . 3 5 | 6 . 3 . 1 . 3 . | 4 . 6 . 1' - 6 . | 5 . 7 . 2' - - . |"
      "3' . 2' 1' 7 1' 5 . | 6 . 5 4 3 . 1 . | 2 . 4 . 6 . 5 . | 7, - - - 5, - . . |"
      "4 - 6 - 1' - 2' 1' | 1' - 5 - 3 - 5 - | 6 . 1' . 3' . 2' 1' | 7 - - - 5 - - - |"
      "1' . 6 . 4 . 6 . | 2' . 6 . 4 . 2 . | 5 . 7 . 2' . 7 . | 5 - - - . . 5, 7, |";
  song.melodyParts = {{Instruments::MusicBox(), 0, 0.5f}, {Instruments::Whistle(), -1, 0.1f}};
  song.pad = Instruments::GhostPad();
  song.padGain = 0.17f;
  song.chordParts = {
      {Instruments::Pizzicato(), "1 . 5 . 1 . 5 .", -2, 0.75f},
      {Instruments::Marimba(), ". . 3 . . . 5 .", -1, 0.14f},
  };
  // Two woodblock pitches alternate like a clock, high on beats 1 and 3, low on 2 and 4. The
  // second kick comes an eighth after beat 3, which gives the limp.
  song.drums = {
      {{Percussion::WoodBlock(1250.0)}, "x.......x.......", 0.3f},
      {{Percussion::WoodBlock(830.0)}, "....x.......x...", 0.3f},
      {{Percussion::Kick()}, "x.........x.....", 0.45f},
      {Shakers(61), "......o.......o.", 0.12f},
  };
  song.reverb = {0.84, 0.4, 0.26};
  return song;
}

SongDef SongBook::Christmas() {
  SongDef song;
  song.beatsPerMinute = 126.0;
  song.bars = 16;
  song.tonic = 79;  // G5
  song.chords = {1, 4, 5, 1, 6, 2, 5, 5, 1, 4, 1, 6, 2, 5, 1, 5};
  song.melody =
      "5 - 3 - 1 - 3 5 | 6 - 4 - 1 - 3 4 | 5 - 7, - 2 - 5 - | 3 - - 2 1 - - . |"
      "3 . 3 5 6 - 5 3 | 4 - 2 - 6, - 2 - | 5 - 7 - 2' - 1' 7 | 5 - - - . . 5 6 |"
      "1' - 7 - 5 - 3 - | 4 - 6 - 1' - 7 6 | 5 - 3 - 1 - 2 3 | 5 - - 3 6 - - . |"
      "6 - 1' - 6 - 4 - | 5 - 2 - 7, - 2 - | 3 - 5 - 1' - 5 - | 7 - 2' - 5 - 7 . |";
  // With the tonic as high as 79, the lead bell plays an octave below the written notes, and the
  // quieter glockenspiel takes them as written.
  song.melodyParts = {{Instruments::Bell(), -1, 0.42f}, {Instruments::Glockenspiel(), 0, 0.14f}};
  song.pad = Instruments::SoftPad();
  song.padGain = 0.15f;
  song.padOctave = -2;
  song.chordParts = {
      {Instruments::Bass(), "1 - . . 5 - . .", -3, 0.6f},
      {Instruments::MusicBox(), ". 1 3 5 . 1 3 5", -1, 0.12f},
  };
  // The louder hits fall between the beats. Nine hits a bar over three variants means each bar
  // begins on the same one.
  song.drums = {
      {{Percussion::SleighBells(71), Percussion::SleighBells(72), Percussion::SleighBells(73)}, "o.x.o.x.o.x.o.xo",
       0.17f},
      {{Percussion::Kick()}, "x.......x.......", 0.45f},
      {{Percussion::Snap(81)}, "....x.......x...", 0.15f},
  };
  song.reverb = {0.82, 0.45, 0.24};
  return song;
}
