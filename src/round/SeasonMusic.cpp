/*
 * Chooses the menu clip by comparing the season end times with the clock and starts it looping.
 * The choice is made anew at each call.
 */
#include "round/SeasonMusic.h"

#include "engine/Log.h"
#include "progress/DataManager.h"
#include "round/SoundController.h"

const std::string& SeasonMusic::ClipName(std::int64_t halloweenEndTime, std::int64_t christmasEndTime,
                                         std::int64_t now) {
    // An end time equal to now counts as over. With ends of 100 and 200, a now of 50 gives
    // halloween, 100 gives christmas and 200 the menu clip.
    if (halloweenEndTime > now) return SoundController::halloween;
    if (christmasEndTime > now) return SoundController::christmas;
    return SoundController::MENU;
}

const std::string& SeasonMusic::ClipName() {
    DataManager& data = DataManager::Instance();
    return ClipName(data.halloweenEndTime, data.christmasEndTime, data.Now());
}

void SeasonMusic::Play() {
    SoundController* sound = SoundController::Instance();
    if (!sound) {
        engine::Log::Warning("No sound controller registered: the menu music stays off");
        return;
    }
    sound->PlayBgMusicByName(ClipName(), true);
}
