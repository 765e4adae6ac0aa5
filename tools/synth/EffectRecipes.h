#pragma once

#include <vector>

#include "SampleBuffer.h"
#include "Voice.h"

// The recipe of every effect clip. Each returns a dry clip; levels are set later by LevelControl.
class EffectRecipes {
 public:
  static SampleBuffer ButtonTap();
  static SampleBuffer Switch();
  static SampleBuffer GoldGet();
  static SampleBuffer ManyCoins();
  static SampleBuffer CashRegister();
  static SampleBuffer Celebrate();
  static SampleBuffer HappyJingle();
  static SampleBuffer GameStart();
  static SampleBuffer CatJump();
  static SampleBuffer BirdFlyAway();
  static SampleBuffer TofuBouncePerfect();
  static SampleBuffer TofuBounceNormal();
  static SampleBuffer WobblyLanding();
  static SampleBuffer CarHorn();
  static SampleBuffer Question();
  static SampleBuffer Hit();
  static SampleBuffer Scan();
  static SampleBuffer Lose();
  // step 1..12: one note per step up a major scale, so a chain climbs.
  static SampleBuffer Combo(int step);
  static double ComboFrequency(int step);
  static SampleBuffer CatCry();
  static SampleBuffer Meow();
  static SampleBuffer PowerUp();
  static SampleBuffer Honey();
  static SampleBuffer Slip();
  static SampleBuffer ChangeSkin();
  static SampleBuffer SpeedUp();
  static SampleBuffer Run();
  static SampleBuffer DoggoCatch();
  static SampleBuffer ClaimCase();
  static SampleBuffer UnlockCase();
  static SampleBuffer FillBar();
  static SampleBuffer GetItem();
  static SampleBuffer WoodenBoxFall();

 private:
  // Notes (MIDI numbers) played one after another, spacing seconds apart.
  static SampleBuffer Arpeggio(const InstrumentDef& instrument, const std::vector<double>& notes, double spacing,
                               double gate, float gain = 1.0f);
  static void AddRoom(SampleBuffer& clip, double wet);
  static void Tremolo(SampleBuffer& clip, double rateHz, double depth);
};
