#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "round/zarkel/Singleton.h"

// All sound of the game: one source for the background music, one for effects. Clips are named
// by the fields below; the player's music and sound settings are read at every call.
class SoundController : public zarkel::Singleton<SoundController> {
public:
    // Clip names.
    inline static const std::string GET_GOLD = "8_GoldGet";
    inline static const std::string CELEBREATE = "9_Celebrate";
    inline static const std::string BTN_TAP = "10_ButtonTap";
    inline static const std::string START_GAME = "11_GameStart";
    inline static const std::string BIRD_FLY_AWAY = "Bird_flying_away_SFX";
    inline static const std::string CAR_MUSIC = "Car";
    inline static const std::string DETECT_NOTHING = "se_n_question";
    inline static const std::string SCAN = "Scan_SFX";
    inline static const std::string WIN = "happyhappy";
    inline static const std::string LOSE = "Lose_SFX";
    inline static const std::string SLOW = "se_honey_a";
    inline static const std::string SLICE_SFX = "se_Slip_a";
    inline static const std::string CLAIM_COIN = "se_reji";
    inline static const std::string SPEED_UP = "speed_up";
    inline static const std::string RUN = "se_n_run_a";
    inline static const std::string MENU = "BGM";
    inline static const std::string PLAYER_DEAD = "Doggo catch";
    inline static const std::string UNLOCK_CASE = "UnlockVali";
    inline static const std::string GET_ITEM = "Get_item";
    inline static const std::string DROP_BIN = "FallWoodenBox";
    inline static const std::string CLICK_OBJECT_BTN = "se_switch";
    inline static const std::string PLAYER_RUN = "happyhappy";
    inline static const std::string SHOW_HIDDEN_OBJECT = "Meow Sound";
    inline static const std::string JUMP = "Cat_Jump2";
    inline static const std::string BOUNCE_PERFECT = "2_TofuBound";
    inline static const std::string BOUNCE_NORMAL = "2_TofuBound2";
    inline static const std::string HIT = "4_GirlHit";
    inline static const std::string BOUNCE_SHAKY = "5_GirlLand";
    inline static const std::string MULTI_COIN = "Colect many coin";
    inline static const std::string COMBO_1 = "combo_01";
    inline static const std::string COMBO_2 = "combo_02";
    inline static const std::string COMBO_3 = "combo_03";
    inline static const std::string COMBO_4 = "combo_04";
    inline static const std::string COMBO_5 = "combo_05";
    inline static const std::string COMBO_6 = "combo_06";
    inline static const std::string COMBO_7 = "combo_07";
    inline static const std::string COMBO_8 = "combo_08";
    inline static const std::string COMBO_9 = "combo_09";
    inline static const std::string COMBO_10 = "combo_10";
    inline static const std::string COMBO_11 = "combo_11";
    inline static const std::string COMBO_12 = "combo_12";
    inline static const std::string CRY = "catcring";
    inline static const std::string BUFF = "se_03_power_up";
    inline static const std::string CHANGE_SKIN = "sfx_changing";
    inline static const std::string halloween = "halloween";
    inline static const std::string christmas = "christmas";
    inline static const std::string GAMEPLAY = "newBGM";
    inline static const std::string CLAIM_CASE = "unlock";
    inline static const std::string FILL_BAR = "Filled_Bar";
    inline static const std::string BOSS_LOSE = "catcring";

    // Every field above, in table order (shared names appear twice).
    static const std::vector<std::string>& ClipNames();

    // Set in the scene; when left empty, Awake adds a source of its own for each.
    engine::Ref<engine::AudioSource> sourceBGM;
    engine::Ref<engine::AudioSource> sourceSFX;

    // Where the settings and clips come from. Unset: the data manager's player record and its
    // audioClips folder, decoded through the shared clip library.
    std::function<bool()> isMusicOn;
    std::function<bool()> isSoundOn;
    std::function<std::shared_ptr<const engine::AudioClip>(const std::string& name)> findClip;

    void Awake() override;

    // Starts background music unless music is off. A new clip replaces the old one; the clip
    // already playing runs on.
    void PlayBgMusicByName(const std::string& name, bool isLoop);
    // The music of the home screen (the season's) and of a run, handed to the audio backend to
    // decode ahead while nothing waits on it; nothing when music is off.
    void PrepareMusic() const;
    // Plays an effect over any still sounding, unless sound is off.
    void PlayOneShotClipByName(const std::string& name);
    // Null, after the error "dont exist audio clip", when there is no usable clip of that name.
    std::shared_ptr<const engine::AudioClip> GetAudioClipByName(const std::string& name);

    void PauseBGM();
    void ResumeBGM();
    void MuteBGM();
    void UnmuteBGM();

    // Plays on another source, unless sound is off.
    void PlayObjectSound(engine::AudioSource* source, const std::string& name, bool loop);
    void PlayObjectSound(engine::AudioSource* source);

private:
    // Every music change is a trace line: `sound` {clip, music}.
    void TraceMusic(const char* change) const;
    bool MusicOn() const;
    bool SoundOn() const;
    std::shared_ptr<const engine::AudioClip> FindClip(const std::string& name) const;
};
