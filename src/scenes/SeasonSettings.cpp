/*
 * Copies the season windows from the settings to the data manager, worked out with the data
 * manager's own clock, or changes nothing when none are set.
 */
#include "scenes/SeasonSettings.h"

#include "platform/Settings.h"
#include "progress/DataManager.h"

void SeasonSettings::Apply() {
    const platform::Settings& settings = platform::Settings::Shared();
    if (!settings.SeasonsSet()) return;
    DataManager& data = DataManager::Instance();
    platform::SeasonWindows windows = settings.Seasons(data.clock());
    data.SetSeasonWindows(windows.halloweenStart, windows.halloweenEnd, windows.christmasStart, windows.christmasEnd);
}
