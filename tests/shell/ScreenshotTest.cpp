// Pictures of the interface for a look: the home screen, a run with its HUD, the lose popup and
// the resume countdown, written to <build>/shell_shots/.
#include <filesystem>

#include "ShellFixture.h"
#include "app/frontend/HeadlessRunner.h"
#include "round/Combo.h"
#include "round/FailPopup.h"
#include "round/PauseGame.h"
#include "scenes/Bot.h"
#include "ui/HomeScreenPanel.h"

namespace {

class ScreenshotTest : public ShellFixture {
protected:
    std::string Shot(const std::string& name) {
        std::filesystem::path dir = std::filesystem::path(TOFU_BINARY_DIR) / "shell_shots";
        std::filesystem::create_directories(dir);
        return (dir / (name + ".png")).string();
    }
    // Runs on from the current frame and writes the frame `after` seconds later.
    bool Capture(const std::string& name, float after) {
        frontend::HeadlessOptions options;
        options.width = 540;
        options.height = 960;
        options.screenshotPath = Shot(name);
        options.screenshotAt = world.time().unscaledTime + after;
        return frontend::HeadlessRunner::Run(world, options).screenshotWritten;
    }
};

TEST_F(ScreenshotTest, HomeScreen) {
    Record().highScore = 37;
    Record().gold = 1250;
    Build();
    EXPECT_TRUE(Capture("home", 1));
}

TEST_F(ScreenshotTest, RunWithHud) {
    Build();
    auto* bot = engine::GameObject::Create("Bot")->AddComponent<Bot>();
    bot->mode = BotMode::Perfect;
    bot->untilScore = 1000;
    Click(ui.home->startBtn);
    // Catch the combo bonus label a moment after a perfect chain shows it.
    engine::GameObject& combo = scene.controller->comboFX->gameObject();
    for (int frame = 0; frame < 60 * 30 && !(combo.activeSelf() && scene.controller->score > 6); ++frame) Frames(1);
    EXPECT_TRUE(combo.activeSelf());
    EXPECT_TRUE(Capture("run", 0.2f));
}

TEST_F(ScreenshotTest, LosePopup) {
    Record().highScore = 9;
    Build();
    Click(ui.home->startBtn);
    Seconds(2);
    scene.controller->score = 12;
    scene.controller->started = false;
    scene.failPopup->Show();
    EXPECT_TRUE(Capture("lose", 2.5f));
}

TEST_F(ScreenshotTest, LosePopupAfterTheContinue) {
    Record().highScore = 40;
    Build();
    Click(ui.home->startBtn);
    Seconds(2);
    scene.controller->hasContinue = true;
    scene.controller->score = 12;
    scene.controller->started = false;
    scene.failPopup->Show();
    EXPECT_TRUE(Capture("lose_again", 0.3f));
}

TEST_F(ScreenshotTest, ResumeCountdown) {
    Build();
    Click(ui.home->startBtn);
    Seconds(1);
    scene.pauseGame->OnPauseGame();
    EXPECT_TRUE(Capture("countdown", 1.2f));
}

TEST_F(ScreenshotTest, FirstRunTutorial) {
    tutorial = true;
    Build();
    EXPECT_TRUE(Capture("tutorial", 0.8f));
}

}  // namespace
