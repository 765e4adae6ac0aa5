/*
 * Forwards the round's requests to replaceable hooks. A hook that is set takes the place of the
 * fallback rather than adding to it. Hooks are looked up at each call, so setting or clearing one
 * on the shared object takes effect from the next call on.
 */
#include "round/RoundLinks.h"

#include "engine/GameObject.h"
#include "round/SoundController.h"

RoundLinks& RoundLinks::Current() {
    // Created at the first call and kept for the whole process, so a hook set by one caller stays
    // in force for the others until it is replaced.
    static RoundLinks links;
    return links;
}

void RoundLinks::PlayOneShot(const std::string& clip) const {
    if (playOneShot) return playOneShot(clip);
    // With neither a hook nor a sound controller, the request is dropped without a message.
    if (SoundController* sound = SoundController::Instance()) sound->PlayOneShotClipByName(clip);
}

void RoundLinks::PlayMusic(const std::string& clip, bool loop) const {
    if (playMusic) return playMusic(clip, loop);
    if (SoundController* sound = SoundController::Instance()) sound->PlayBgMusicByName(clip, loop);
}

void RoundLinks::PauseMusic() const {
    if (pauseMusic) return pauseMusic();
    if (SoundController* sound = SoundController::Instance()) sound->PauseBGM();
}

void RoundLinks::TrackEvent(const std::string& event, const std::string& parameter, const std::string& value) const {
    if (trackEvent) trackEvent(event, parameter, value);
}

void RoundLinks::ShowButton(engine::GameObject& target) const {
    if (showButton) return showButton(target);
    target.SetActive(true);
}

void RoundLinks::HideButton(engine::GameObject& target) const {
    if (hideButton) return hideButton(target);
    target.SetActive(false);
}

void RoundLinks::ShowTransition(std::function<void()> done) const {
    // Once a hook is set, it owns done and decides when to run it; this method does not call it as
    // well.
    if (showTransition) return showTransition(std::move(done));
    if (done) done();
}

void RoundLinks::ShowWinPanel() const {
    if (showWinPanel) showWinPanel();
}

void RoundLinks::UpdateAvatar() const {
    if (updateAvatar) updateAvatar();
}

void RoundLinks::Landed(const std::string& quality, int combo) const {
    if (landed) landed(quality, combo);
}
