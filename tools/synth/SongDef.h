#pragma once

#include <string>
#include <vector>

#include "Reverb.h"
#include "SampleBuffer.h"
#include "Voice.h"

// A part that plays the melody line (several may double it at other octaves).
struct MelodyPart {
  InstrumentDef instrument;
  int octave = 0;      // octaves above the written melody
  float gain = 1.0f;
};

// A part that plays from each bar's chord: bass lines, arpeggios.
// Pattern: one token per eighth, repeated every bar. 1 3 5 7 = chord tones, 8 = root an octave up,
// a trailing ' lifts a token by an octave, - holds, . rests.
struct ChordPart {
  InstrumentDef instrument;
  std::string pattern;
  int octave = 0;      // octaves relative to the key's tonic
  float gain = 1.0f;
};

// A drum line: one character per sixteenth, repeated every bar. x = hit, o = soft hit, . = silence.
struct DrumPart {
  std::vector<SampleBuffer> hits;  // variants used in turn so repeats are not identical
  std::string pattern;
  float gain = 1.0f;
};

// A whole loop: tempo and length, key, chords, melody and the parts that play them.
// The loop is bars * 4 beats long, exactly, in samples.
struct SongDef {
  double beatsPerMinute = 100.0;
  int bars = 16;
  int tonic = 72;                       // MIDI note of scale degree 1 in the melody's octave
  std::vector<int> scale{0, 2, 4, 5, 7, 9, 11};  // semitones of degrees 1..7
  std::vector<int> chords;              // scale degree of each bar's chord, cycled
  // One token per eighth: [#|b]degree[' or ,] plays a note, - holds, . rests, | is ignored.
  std::string melody;
  std::vector<MelodyPart> melodyParts;
  InstrumentDef pad;                    // holds each bar's triad
  float padGain = 0.0f;
  int padOctave = -1;
  std::vector<ChordPart> chordParts;
  std::vector<DrumPart> drums;
  ReverbDef reverb;
};
