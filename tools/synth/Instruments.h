#pragma once

#include "Voice.h"

// The synth's instrument presets, shared by the effects and the music.
class Instruments {
 public:
  static InstrumentDef MusicBox();    // tiny, sweet, fast decay
  static InstrumentDef Marimba();     // warm wooden mallet
  static InstrumentDef Bell();        // FM bell, inharmonic shimmer
  static InstrumentDef Glockenspiel();
  static InstrumentDef ElectricPiano();
  static InstrumentDef SoftPad();     // slow, hazy chord bed
  static InstrumentDef GhostPad();    // pad with a slow wobble (spooky-cute)
  static InstrumentDef Bass();        // round sine-triangle bass
  static InstrumentDef Pizzicato();   // plucked short bass
  static InstrumentDef Pluck();       // soft plucked lead
  static InstrumentDef Whistle();     // breathy sine with vibrato
  static InstrumentDef Chime();       // coin and sparkle
};
