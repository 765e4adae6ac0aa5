#pragma once

#include "SampleBuffer.h"

// Measures and sets clip levels, so every clip sits under the same ceiling.
class LevelControl {
 public:
  static constexpr double kCeilingDb = -1.5;       // peak ceiling, a little under -1 dBFS for rounding
  static constexpr double kEffectLevelDb = -15.0;  // loudest 100 ms of an effect (weighted RMS)
  static constexpr double kMusicRmsDb = -21.0;     // whole-loop RMS of the music, under the effects

  static double PeakDb(const SampleBuffer& clip);
  static double RmsDb(const SampleBuffer& clip);
  // How loud an effect feels: the loudest 100 ms window after taking the lows out,
  // which the ear hears less of.
  static double PerceivedDb(const SampleBuffer& clip);

  // DC out, edge fades, perceived level to the target, peak under the ceiling.
  static void FinishEffect(SampleBuffer& clip);
  // DC out, whole-loop RMS to the target with a soft limiter keeping peaks under the ceiling.
  // No fades: the loop is circular and already joins itself.
  static void FinishMusic(SampleBuffer& loop);

 private:
  static double ToDb(double amplitude);
  static float FromDb(double db);
  static void SoftLimit(SampleBuffer& clip, float ceiling);
  static void CapPeak(SampleBuffer& clip);
};
