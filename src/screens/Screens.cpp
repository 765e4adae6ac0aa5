#include "screens/Screens.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "screens/ScreenBuilders.h"
#include "screens/collection/SkinPanel.h"
#include "ui/BasePanel.h"
#include "ui/HomeScreenPanel.h"
#include "ui/UIController.h"

// A screen comes into the game by naming its builder in its line below (it then opens from its
// door and from --open). Keep one line per screen, each under its own comment, so two screens
// arriving at once never touch the same lines.
const std::vector<ScreenEntry>& Screens::All() {
    using Home = HomeScreenPanel;
    static const std::vector<ScreenEntry> screens = {
        // The skin collection.
        {"collection", [](Home& home) { home.OnBtnCollectionClicked(); }, [](UIController& ui) -> BasePanel* { return ui.skinPanel; }, &CollectionScreen::Build},
        // The store.
        {"store", [](Home& home) { home.OnBtnShopClicked(); }, [](UIController& ui) -> BasePanel* { return ui.storePanel; }, &StoreScreen::Build},
        // The daily login reward.
        {"daily", [](Home& home) { home.OnBtnDailyRewardClicked(); }, [](UIController& ui) -> BasePanel* { return ui.dailyRewardPopup; }, &DailyScreen::Build},
        // The seasonal event.
        {"events", [](Home& home) { home.OnBtnEventClicked(); }, [](UIController& ui) -> BasePanel* { return ui.eventPanel; }, &EventsScreen::Build},
        // The challenge selection.
        {"challenges", [](Home& home) { home.OnBtnChallengeClicked(); }, [](UIController& ui) -> BasePanel* { return ui.challengePanel; }, &ChallengesScreen::Build},
        // The settings popup.
        {"settings", [](Home& home) { home.OnBtnSettingClicked(); }, [](UIController& ui) -> BasePanel* { return ui.settingPopup; }, &SettingsScreen::Build},
        // The profile popup.
        {"profile", [](Home& home) { home.OnBtnProfileClicked(); }, [](UIController& ui) -> BasePanel* { return ui.profilePopup; }, &ProfileScreen::Build},
        // The leaderboard.
        {"leaderboard", [](Home& home) { home.OnBtnRankingClicked(); }, [](UIController& ui) -> BasePanel* { return ui.rankingPanel; }, &LeaderboardScreen::Build},
        // The share popup.
        {"share", [](Home& home) { home.OnBtnShareClicked(); }, [](UIController& ui) -> BasePanel* { return ui.sharePopup; }, &ShareScreen::Build},
        // The rating prompt (no door: the game asks by itself).
        {"rate", nullptr, [](UIController& ui) -> BasePanel* { return ui.rateUsPopup; }, &RateScreen::Build},
        // The age gate (no door: the start-up shows it when the remote configuration asks).
        {"age", nullptr, [](UIController& ui) -> BasePanel* { return ui.agePanel; }, &AgeScreen::Build},
    };
    return screens;
}

const ScreenEntry* Screens::Find(std::string_view name) {
    for (const ScreenEntry& entry : All()) {
        if (name == entry.name) return &entry;
    }
    return nullptr;
}

std::string Screens::CheckOpenable(std::string_view name) {
    const ScreenEntry* entry = Find(name);
    if (!entry) return fmt::format("unknown screen '{}'; --open takes one of: {}", name, Names());
    if (!entry->build) return fmt::format("the screen '{}' is not in the game yet", name);
    return {};
}

std::string Screens::Names() {
    std::string names;
    for (const ScreenEntry& entry : All()) {
        if (!names.empty()) names += ", ";
        names += entry.name;
        if (!entry.build) names += " (not yet)";
    }
    return names;
}

void Screens::BuildAll(ScreenContext& context) {
    for (const ScreenEntry& entry : All()) {
        if (entry.build) entry.build(context);
    }
}

bool Screens::Open(std::string_view name) {
    const ScreenEntry* entry = Find(name);
    UIController* ui = UIController::Current();
    BasePanel* panel = entry && ui ? entry->panel(*ui) : nullptr;
    if (!panel) {
        engine::Log::Warning(fmt::format("cannot open the screen '{}' here", name));
        return false;
    }
    if (entry->door && ui->homeScreenPanel) {
        entry->door(*ui->homeScreenPanel);
    } else {
        panel->Show();
    }
    return true;
}
