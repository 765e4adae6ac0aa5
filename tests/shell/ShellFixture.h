/*
 * Puts a test inside a running game: a private data folder, a 540 by 960 screen, the gameplay
 * scene with its interface, and ads and sounds that the test can watch. SetUp replaces the
 * process-wide links, ad gate, preferences and sprite source with ones tied to the fixture. A test
 * may then edit the saved record, and Build makes the scene and runs two frames before the first
 * click. TearDown takes the fixture's objects out of those globals again, since they must not
 * outlive it.
 */
#pragma once
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/SvgSpriteSource.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScreenMetrics.h"
#include "engine/ui/SpriteSource.h"
#include "progress/DataManager.h"
#include "round/AdsGate.h"
#include "round/GameController.h"
#include "round/RoundLinks.h"
#include "scenes/GameplayScene.h"
#include "scenes/InterfaceBuilder.h"
#include "support/WorldFixture.h"
#include "ui/AdsLinks.h"

// Ads that answer at once as the test says.
class ShellAds : public AdsGate {
public:
    bool rewardedEarns = false;
    int interstitials = 0;
    int rewardeds = 0;

    bool IsRewardedReady() const override { return rewardedEarns; }
    // Counts the request before answering it. The answer comes inside this call, so the caller's
    // continuation has already run when it returns.
    void ShowInterstitial(Answer answer) override {
        ++interstitials;
        if (answer) answer(false);
    }
    void ShowRewarded(Answer answer) override {
        ++rewardeds;
        if (answer) answer(rewardedEarns);
    }
};

// A fresh data folder, the gameplay scene with its interface, and a recorder of the sounds.
class ShellFixture : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        static std::atomic<int> counter{0};
        // The process id keeps test programs running side by side apart, and the counter separates
        // fixtures within one process.
        folder = std::filesystem::temp_directory_path() /
                 ("tofu_shell_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine::Preferences::CloseShared();
        engine::Preferences::SetDataDirectory(folder);
        engine::ui::ScreenMetrics::Reset();
        engine::ui::ScreenMetrics::SetSize(540, 960);
        DataManager::onFatalDataError = [](const std::string& error) { FAIL() << error; };
        RoundLinks::Current() = RoundLinks{};
        // The recorders capture this fixture, so TearDown has to replace the links before it is
        // destroyed.
        RoundLinks::Current().playOneShot = [this](const std::string& clip) { sounds.push_back(clip); };
        RoundLinks::Current().playMusic = [this](const std::string& clip, bool) { music.push_back(clip); };
        AdsLinks::Current() = AdsLinks{};
        AdsGate::Set(&ads);
        engine::ui::SpriteSource::SetCurrent(&sprites);
    }

    void TearDown() override {
        // The sprite source and the ad gate hold plain pointers to members of this fixture, so
        // both are cleared here.
        engine::ui::SpriteSource::SetCurrent(nullptr);
        AdsGate::Set(nullptr);
        AdsLinks::Current() = AdsLinks{};
        RoundLinks::Current() = RoundLinks{};
        engine::ui::ScreenMetrics::Reset();
        engine::Preferences::CloseShared();
        engine::Preferences::SetDataDirectory({});
        std::filesystem::remove_all(folder);
        WorldFixture::TearDown();
    }

    PlayerData& Record() { return DataManager::Instance().playerData; }

    // The scene and its interface; one frame lets everything start, a second runs the home's start-up.
    void Build(InterfaceDef def = {}) {
        // Overwrites whatever the caller put in def; a test that wants the tutorial sets the
        // member before calling Build.
        def.tutorialOnFirstRun = tutorial;
        scene = GameplayScene::Build();
        ui = InterfaceBuilder::Build(scene, def);
        Frames(2);
    }

    void Click(engine::ui::Button* button) {
        // A fatal assertion leaves just this helper, so a missing button fails the test without a
        // null call, and the test body runs on.
        ASSERT_NE(button, nullptr);
        button->Click();
    }

    std::filesystem::path folder;
    ShellAds ads;
    engine::SvgSpriteSource sprites;
    GameplayScene scene;
    Interface ui;
    bool tutorial = false;
    std::vector<std::string> sounds;
    std::vector<std::string> music;
};
