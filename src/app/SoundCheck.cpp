/*
 * Plays the sound controller's clips one after another in a sequence begun by Start, then logs the
 * count and raises the done flag.
 */
#include "app/SoundCheck.h"

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "round/SoundController.h"

using namespace engine;

void SoundCheck::Start() { StartSequence(PlayAll()); }

Sequence SoundCheck::PlayAll() {
    co_await Wait::Until([] { return World::Current().FindObjectOfType<SoundController>() != nullptr; });
    co_await Wait::Seconds(gap);
    auto* sound = World::Current().FindObjectOfType<SoundController>();
    int played = 0;
    for (const std::string& name : SoundController::ClipNames()) {
        if (!sound) break;
        bool music = name == SoundController::MENU || name == SoundController::GAMEPLAY ||
                     name == SoundController::halloween || name == SoundController::christmas;
        if (music) {
            sound->PlayBgMusicByName(name, true);
        } else {
            sound->PlayOneShotClipByName(name);
        }
        ++played;
        co_await Wait::Realtime(gap);
        // The controller is looked up afresh after each wait, as it may have gone meanwhile; a
        // null ends the loop early, and the count then covers the clips played so far.
        sound = World::Current().FindObjectOfType<SoundController>();
    }
    Log::Info(fmt::format("sound check: {} clips played", played));
    done_ = true;
}
