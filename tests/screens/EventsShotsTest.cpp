// Pictures of both seasons for a look, at the reference 540x960 and at a tall 9:20 window: the
// home screen dressed for the season and the event screen with missions in all three states.
// Written to <build>/screens_shots/.
#include <filesystem>

#include "ShotCapture.h"
#include "app/frontend/HeadlessRunner.h"
#include "engine/ui/ScreenMetrics.h"
#include "screens/events/EventPanel.h"
#include "screens/events/EventUI.h"
#include "shell/ShellFixture.h"
#include "ui/HomeScreenPanel.h"
#include "ui/NotifiBtn.h"
#include "ui/UIController.h"

namespace {

// Season comes first in every test, since it sets the size, builds the screens and picks the name
// used in the picture's file. The tests check that a picture was written, not what it shows.
class EventsShotsTest : public ShellFixture, public testing::WithParamInterface<ShotSize> {
protected:
    // A player some way into the season: one mission claimed, one waiting, the rest under way.
    void Season(bool halloween) {
        // Set before the build, so the screens are laid out for the size under test.
        engine::ui::ScreenMetrics::SetSize(GetParam().width, GetParam().height);
        DataManager& data = DataManager::Instance();
        std::int64_t now = data.Now();
        std::int64_t week = 7 * 86400;
        if (halloween) {
            // The other season gets the window from 0 to 1, long past, so only one is running.
            // Halloween has 2 days, 3 hours and 4 minutes left.
            data.SetSeasonWindows(now - week, now + 2 * 86400 + 3 * 3600 + 240, 0, 1);
        } else {
            data.SetSeasonWindows(0, 1, now - week, now + 9 * 86400 + 5 * 3600);
        }
        Record().gold = 1250;
        Record().highScore = 64;
        Build();
        season = halloween ? "halloween" : "christmas";
        // Progress is added after the build, because the home screen's start clears it when the
        // season is new to the record. For Christmas, 640 passes mission 202's total of 300 but
        // not 204's 1000, and a best of 64 falls short of 203's 100.
        data.TrackGameEvent(EventType::TotalScore, 640);
        data.TrackGameEvent(EventType::HighScore, 64);
        Record().eventIdHasClaim.push_back(halloween ? 101 : 201);
    }

    void OpenEvents() {
        panel = static_cast<EventPanel*>(ui.controller->eventPanel);
        Click(ui.home->eventBtn);
        Seconds(0.6f);
    }

    bool Capture(const std::string& name, float after) {
        std::filesystem::path dir = std::filesystem::path(TOFU_BINARY_DIR) / "screens_shots";
        std::filesystem::create_directories(dir);
        frontend::HeadlessOptions options;
        options.width = GetParam().width;
        options.height = GetParam().height;
        options.screenshotPath = (dir / ("events_" + season + "_" + name + "_" + GetParam().name + ".png")).string();
        // The runner expects a point on the world's clock, so the delay is added to the time
        // already passed.
        options.screenshotAt = world.time().unscaledTime + after;
        return frontend::HeadlessRunner::Run(world, options).screenshotWritten;
    }

    EventPanel* panel = nullptr;
    std::string season;
};

TEST_P(EventsShotsTest, ChristmasHome) {
    Season(false);
    EXPECT_TRUE(Capture("home", 0.5f));
}

TEST_P(EventsShotsTest, HalloweenHome) {
    Season(true);
    EXPECT_TRUE(Capture("home", 0.5f));
}

TEST_P(EventsShotsTest, ChristmasMissions) {
    Season(false);
    OpenEvents();
    ASSERT_FALSE(panel->events.empty());
    EXPECT_TRUE(Capture("missions", 0.3f));
}

TEST_P(EventsShotsTest, HalloweenMissions) {
    Season(true);
    OpenEvents();
    ASSERT_FALSE(panel->events.empty());
    EXPECT_TRUE(Capture("missions", 0.3f));
}

TEST_P(EventsShotsTest, ChristmasSkinReward) {
    Season(false);
    // 640 + 400 = 1040, which completes the cat skin's mission before the rows are filled.
    DataManager::Instance().TrackGameEvent(EventType::TotalScore, 400);  // 1000 total: done
    OpenEvents();
    // The rows follow the mission table, so index 3 is the fourth mission, 204.
    EventUI* row = panel->events[3];
    ASSERT_TRUE(row->claimBtn->gameObject().activeSelf());
    Click(row->claimBtn);
    EXPECT_TRUE(Capture("skin", 1.2f));
}

// Five tests at two sizes give ten pictures; the size's name keeps their files apart.
INSTANTIATE_TEST_SUITE_P(Sizes, EventsShotsTest,
                         testing::Values(ShotSize{"540x960", 540, 960}, ShotSize{"tall", 540, 1200}),
                         [](const testing::TestParamInfo<ShotSize>& info) {
                             return std::string(info.param.name) == "tall" ? std::string("Tall") : std::string("Reference");
                         });

}  // namespace
