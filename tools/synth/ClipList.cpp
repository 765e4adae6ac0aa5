/*
 * Pairs clip names with the code that renders them and turns an entry into a finished clip. All()
 * holds the list, Names() picks names from it by kind, and Build() renders one entry and passes it
 * through the steps for effects or for music.
 */
#include "ClipList.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "EffectRecipes.h"
#include "LevelControl.h"
#include "MusicLoop.h"
#include "SongBook.h"

namespace {

// Pads the step to two digits: step 3 gives "combo_03", step 12 gives "combo_12".
std::string ComboName(int step) {
  char name[16];
  std::snprintf(name, sizeof name, "combo_%02d", step);
  return name;
}

std::vector<ClipEntry> MakeList() {
  using E = EffectRecipes;
  std::vector<ClipEntry> list = {
      {"8_GoldGet", ClipKind::Effect, E::GoldGet},
      {"9_Celebrate", ClipKind::Effect, E::Celebrate},
      {"10_ButtonTap", ClipKind::Effect, E::ButtonTap},
      {"11_GameStart", ClipKind::Effect, E::GameStart},
      {"Bird_flying_away_SFX", ClipKind::Effect, E::BirdFlyAway},
      {"Car", ClipKind::Effect, E::CarHorn},
      {"se_n_question", ClipKind::Effect, E::Question},
      {"Scan_SFX", ClipKind::Effect, E::Scan},
      {"happyhappy", ClipKind::Effect, E::HappyJingle},
      {"Lose_SFX", ClipKind::Effect, E::Lose},
      {"se_honey_a", ClipKind::Effect, E::Honey},
      {"se_Slip_a", ClipKind::Effect, E::Slip},
      {"se_reji", ClipKind::Effect, E::CashRegister},
      {"speed_up", ClipKind::Effect, E::SpeedUp},
      {"se_n_run_a", ClipKind::Effect, E::Run},
      {"Doggo catch", ClipKind::Effect, E::DoggoCatch},
      {"UnlockVali", ClipKind::Effect, E::UnlockCase},
      {"Get_item", ClipKind::Effect, E::GetItem},
      {"FallWoodenBox", ClipKind::Effect, E::WoodenBoxFall},
      {"se_switch", ClipKind::Effect, E::Switch},
      {"Meow Sound", ClipKind::Effect, E::Meow},
      {"Cat_Jump2", ClipKind::Effect, E::CatJump},
      {"2_TofuBound", ClipKind::Effect, E::TofuBouncePerfect},
      {"2_TofuBound2", ClipKind::Effect, E::TofuBounceNormal},
      {"4_GirlHit", ClipKind::Effect, E::Hit},
      {"5_GirlLand", ClipKind::Effect, E::WobblyLanding},
      {"Colect many coin", ClipKind::Effect, E::ManyCoins},
      {"catcring", ClipKind::Effect, E::CatCry},
      {"se_03_power_up", ClipKind::Effect, E::PowerUp},
      {"sfx_changing", ClipKind::Effect, E::ChangeSkin},
      {"unlock", ClipKind::Effect, E::ClaimCase},
      {"Filled_Bar", ClipKind::Effect, E::FillBar},
      {"BGM", ClipKind::Music, [] { return MusicLoop(SongBook::Menu()).Render(); }},
      {"newBGM", ClipKind::Music, [] { return MusicLoop(SongBook::Gameplay()).Render(); }},
      {"halloween", ClipKind::Music, [] { return MusicLoop(SongBook::Halloween()).Render(); }},
      {"christmas", ClipKind::Music, [] { return MusicLoop(SongBook::Christmas()).Render(); }},
  };
  for (int step = 1; step <= 12; ++step) {
    // The step is captured by value because the clip is rendered long after this loop has ended.
    list.push_back({ComboName(step), ClipKind::Effect, [step] { return EffectRecipes::Combo(step); }});
  }
  return list;
}

}  // namespace

const std::vector<ClipEntry>& ClipList::All() {
  // Built on the first call and kept until the program ends, so references to its entries stay
  // valid.
  static const std::vector<ClipEntry> list = MakeList();
  return list;
}

std::vector<std::string> ClipList::Names(ClipKind kind) {
  std::vector<std::string> names;
  for (const ClipEntry& entry : All()) {
    if (entry.kind == kind) names.push_back(entry.name);
  }
  return names;
}

// Trims first, so silence at the ends does not count towards the length limit.
void ClipList::FitEffect(SampleBuffer& clip) {
  float peak = 0.0f;
  for (float s : clip.Samples()) peak = std::max(peak, std::fabs(s));
  // The threshold follows the clip's own peak, so a quiet clip is not mistaken for silence: a peak
  // of 0.5 trims below 0.0005.
  clip.TrimSilence(peak * 0.001f);  // below -60 dB of its own peak nobody hears it
  // 1.5 - 0.02 gives 1.48 s, which leaves a small margin under the allowed length.
  const std::size_t limit = SampleBuffer::SamplesFor(kMaxEffectSeconds - 0.02);
  if (clip.Size() > limit) {
    clip.Resize(limit);
    clip.FadeEdges(0.0, 0.12);  // a longer fade where a ringing tail had to be cut
  }
}

// Effects are cut to length before their level is set. Music skips the trimming, because a changed
// length would break its loop. An entry without a render function throws here.
SampleBuffer ClipList::Build(const ClipEntry& entry) {
  SampleBuffer clip = entry.render();
  if (entry.kind == ClipKind::Music) {
    LevelControl::FinishMusic(clip);
  } else {
    FitEffect(clip);
    LevelControl::FinishEffect(clip);
  }
  return clip;
}
