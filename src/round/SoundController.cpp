/*
 * Finds clips by name and plays them, music through sourceBGM and effects through sourceSFX. A
 * name goes to the findClip hook if set, otherwise through the data manager's file entry to the
 * shared clip library. The play calls check the player's settings, while pausing, resuming and
 * muting act on the music source directly. Awake fills in missing sources, and without its source
 * a music or effect request does nothing.
 */
#include "round/SoundController.h"

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "engine/audio/AudioClipLibrary.h"
#include "progress/DataManager.h"
#include "round/SeasonMusic.h"

const std::vector<std::string>& SoundController::ClipNames() {
    static const std::vector<std::string> names = {
        GET_GOLD, CELEBREATE, BTN_TAP, START_GAME, BIRD_FLY_AWAY, CAR_MUSIC, DETECT_NOTHING, SCAN, WIN, LOSE,
        SLOW, SLICE_SFX, CLAIM_COIN, SPEED_UP, RUN, MENU, PLAYER_DEAD, UNLOCK_CASE, GET_ITEM, DROP_BIN,
        CLICK_OBJECT_BTN, PLAYER_RUN, SHOW_HIDDEN_OBJECT, JUMP, BOUNCE_PERFECT, BOUNCE_NORMAL, HIT,
        BOUNCE_SHAKY, MULTI_COIN, COMBO_1, COMBO_2, COMBO_3, COMBO_4, COMBO_5, COMBO_6, COMBO_7, COMBO_8,
        COMBO_9, COMBO_10, COMBO_11, COMBO_12, CRY, BUFF, CHANGE_SKIN, halloween, christmas, GAMEPLAY,
        CLAIM_CASE, FILL_BAR, BOSS_LOSE,
    };
    return names;
}

void SoundController::Awake() {
    zarkel::Singleton<SoundController>::Awake();
    // A duplicate stops here and gets no sources added.
    if (IsDuplicate()) return;
    if (!sourceBGM) {
        sourceBGM = gameObject().AddComponent<engine::AudioSource>();
        // Applies only to a source made here; one set in the scene keeps its own value until
        // PlayBgMusicByName starts it.
        sourceBGM->loop = true;
    }
    if (!sourceSFX) sourceSFX = gameObject().AddComponent<engine::AudioSource>();
}

bool SoundController::MusicOn() const {
    return isMusicOn ? isMusicOn() : DataManager::Instance().playerData.music;
}

bool SoundController::SoundOn() const {
    return isSoundOn ? isSoundOn() : DataManager::Instance().playerData.sound;
}

// Stays silent on a miss, which lets PrepareMusic skip a clip without logging an error.
std::shared_ptr<const engine::AudioClip> SoundController::FindClip(const std::string& name) const {
    if (findClip) return findClip(name);
    const ResourceFile* file = DataManager::Instance().GetAudioClip(name);
    if (!file) return nullptr;
    return engine::AudioClipLibrary::Shared().FindOrLoad(file->name, file->path);
}

std::shared_ptr<const engine::AudioClip> SoundController::GetAudioClipByName(const std::string& name) {
    std::shared_ptr<const engine::AudioClip> clip = FindClip(name);
    if (!clip) {
        engine::Log::Error("dont exist audio clip");
        engine::Log::Debug(fmt::format("  clip name: \"{}\"", name));
    }
    return clip;
}

void SoundController::PlayBgMusicByName(const std::string& name, bool isLoop) {
    if (!MusicOn() || !sourceBGM) return;
    std::shared_ptr<const engine::AudioClip> clip = GetAudioClipByName(name);
    sourceBGM->SetClip(clip);
    // A source still playing after SetClip is left alone, so isLoop counts only when playback is
    // started here.
    if (clip && !sourceBGM->isPlaying()) {
        sourceBGM->loop = isLoop;
        sourceBGM->Play();
    }
    // Written even when the clip was already playing, so the line marks a request and not
    // necessarily a restart.
    if (clip) engine::Trace::Emit("sound", {{"clip", name}, {"music", "play"}});
}

void SoundController::PrepareMusic() const {
    if (!MusicOn()) return;
    // The season is judged at this moment; if it ends before the menu music is next started, a
    // different clip may be played then.
    for (const std::string* name : {&SeasonMusic::ClipName(), &GAMEPLAY}) {
        if (std::shared_ptr<const engine::AudioClip> clip = FindClip(*name)) engine::AudioBackend::Current().Prepare(clip);
    }
}

void SoundController::PlayOneShotClipByName(const std::string& name) {
    if (!SoundOn() || !sourceSFX) return;
    // A missing clip is logged by the lookup, then neither played nor traced.
    if (std::shared_ptr<const engine::AudioClip> clip = GetAudioClipByName(name)) {
        sourceSFX->PlayOneShot(clip);
        engine::Trace::Emit("sound", {{"clip", name}});
    }
}

void SoundController::TraceMusic(const char* change) const {
    const auto& clip = sourceBGM ? sourceBGM->clip() : nullptr;
    // Without a clip the line is still written, with an empty name.
    engine::Trace::Emit("sound", {{"clip", clip ? clip->name() : std::string()}, {"music", change}});
}

void SoundController::PauseBGM() {
    if (!sourceBGM) return;
    sourceBGM->Pause();
    TraceMusic("pause");
}

void SoundController::ResumeBGM() {
    if (!sourceBGM) return;
    // Carry on where the pause left off; a source that was stopped starts its clip again.
    if (sourceBGM->isPaused()) {
        sourceBGM->UnPause();
    } else if (!sourceBGM->isPlaying()) {
        sourceBGM->Play();
    }
    TraceMusic("resume");
}

void SoundController::MuteBGM() {
    // Changes the volume only: the source is not paused, and no trace line is written.
    if (sourceBGM) sourceBGM->SetVolume(0);
}

void SoundController::UnmuteBGM() {
    // Goes to full volume, whatever the volume was before muting.
    if (sourceBGM) sourceBGM->SetVolume(1);
}

void SoundController::PlayObjectSound(engine::AudioSource* source, const std::string& name, bool loop) {
    // The source belongs to some other object that may be gone by now, hence the liveness test
    // before it is touched.
    if (!SoundOn() || !engine::IsLive(source)) return;
    source->SetClip(GetAudioClipByName(name));
    source->loop = loop;
    source->Play();
    // Looks at the source's own clip, so a name that was not found leaves no trace line.
    if (source->clip()) engine::Trace::Emit("sound", {{"clip", name}});
}

void SoundController::PlayObjectSound(engine::AudioSource* source) {
    // Uses the clip and loop setting the source already has, and writes no trace line.
    if (SoundOn() && engine::IsLive(source)) source->Play();
}
