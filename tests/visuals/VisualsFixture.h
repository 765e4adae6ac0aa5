/*
 * Gives each visual test an empty data folder, clean global links and ads that refuse at once.
 * SetUp prepares these but does not build the scene, so a test can change Record() first and then
 * call Build().
 */
#pragma once
#include <filesystem>

#include "engine/storage/Preferences.h"
#include "progress/DataManager.h"
#include "round/AdsGate.h"
#include "round/RoundLinks.h"
#include "scenes/GameplayScene.h"
#include "support/TempFolder.h"
#include "support/WorldFixture.h"

// No interstitial ever: runs go on uninterrupted.
class NoAds : public AdsGate {
public:
    int BlockCount() const override { return 1000; }
    bool IsInterstitialReady() const override { return false; }
    bool IsRewardedReady() const override { return false; }
    // Answers false straight away, so a caller waiting for the callback can go on; an unset
    // callback is skipped.
    void ShowInterstitial(Answer answer) override {
        if (answer) answer(false);
    }
    void ShowRewarded(Answer answer) override {
        if (answer) answer(false);
    }
};

// A fresh data folder and the gameplay scene, headless.
class VisualsFixture : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        folder = TestTempPath("tofu_visuals");
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // Closed before the folder changes, so a store left open by an earlier test is not reused.
        engine::Preferences::CloseShared();
        engine::Preferences::SetDataDirectory(folder);
        RoundLinks::Current() = RoundLinks{};
        AdsGate::Set(&ads);
    }

    void TearDown() override {
        // The gate holds a pointer to this fixture's member, so it is cleared before the fixture
        // goes away.
        AdsGate::Set(nullptr);
        RoundLinks::Current() = RoundLinks{};
        engine::Preferences::CloseShared();
        engine::Preferences::SetDataDirectory({});
        std::filesystem::remove_all(folder);
        WorldFixture::TearDown();
    }

    PlayerData& Record() { return DataManager::Instance().playerData; }

    void Build() {
        scene = GameplayScene::Build();
        Frames(1);
    }

    std::filesystem::path folder;
    NoAds ads;
    GameplayScene scene;
};
