/*
 * Drives rounds of the game from a test: it builds the gameplay scene, steps frames, and reads
 * back the score, sounds, ads and trace events. SetUp points storage, sound links, ads and the
 * trace at recorders owned by the fixture, and TearDown takes them away again. The scene has to be
 * built before Controller, Cat or Newest is used, because they reach through its pointers. Time
 * moves through the frame helpers and RunUntil, while Touch and LandOn deliver a contact at once
 * without a step. Reading the trace closes it, so that comes last.
 */
#pragma once
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Trace.h"
#include "engine/World.h"
#include "engine/physics/Collision2D.h"
#include "engine/storage/Preferences.h"
#include "progress/DataManager.h"
#include "round/AdsGate.h"
#include "round/AnimationPlayer.h"
#include "round/Block.h"
#include "round/Character.h"
#include "round/FailPopup.h"
#include "round/GameController.h"
#include "round/RoundLinks.h"
#include "round/Spawner.h"
#include "scenes/Bot.h"
#include "scenes/GameplayScene.h"
#include "support/WorldFixture.h"

// An ad network with every knob a scenario needs.
class ScriptedAds : public AdsGate {
public:
    int blockCount = 20;
    bool interstitialReady = false;
    bool rewardedEarns = false;
    int interstitials = 0;
    int rewardeds = 0;

    int BlockCount() const override { return blockCount; }
    bool IsInterstitialReady() const override { return interstitialReady; }
    // Readiness and the reward share one knob, so a rewarded ad that is ready but earns nothing
    // cannot be scripted here.
    bool IsRewardedReady() const override { return rewardedEarns; }
    // Counts the call even when no ad is ready, then answers before returning. The caller's
    // follow-up therefore runs inside this call, with no frame in between.
    void ShowInterstitial(Answer answer) override {
        ++interstitials;
        if (answer) answer(interstitialReady);
    }
    void ShowRewarded(Answer answer) override {
        ++rewardeds;
        if (answer) answer(rewardedEarns);
    }
};

// A fresh data folder, the gameplay scene and recorders for sound and the trace.
class RoundFixture : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        static std::atomic<int> counter{0};
        // The process id separates test processes running side by side, and the counter separates
        // the tests within one process.
        folder = std::filesystem::temp_directory_path() /
                 ("tofu_round_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine::Preferences::CloseShared();
        engine::Preferences::SetDataDirectory(folder);
        // FAIL returns from this lambda alone: the test is marked as failed, but its body carries
        // on.
        DataManager::onFatalDataError = [](const std::string& error) { FAIL() << error; };
        RoundLinks::Current() = RoundLinks{};
        // Both recorders capture this fixture, so TearDown replaces the links before the fixture
        // is destroyed.
        RoundLinks::Current().playOneShot = [this](const std::string& clip) { sounds.push_back(clip); };
        RoundLinks::Current().playMusic = [this](const std::string& clip, bool) { music.push_back(clip); };
        AdsGate::Set(&ads);
        engine::Trace::Open((folder / "trace.jsonl").string());
    }

    void TearDown() override {
        // The trace and the shared preferences are closed before their folder is deleted.
        engine::Trace::Close();
        AdsGate::Set(nullptr);
        RoundLinks::Current() = RoundLinks{};
        engine::Preferences::CloseShared();
        engine::Preferences::SetDataDirectory({});
        std::filesystem::remove_all(folder);
        WorldFixture::TearDown();
    }

    PlayerData& Record() { return DataManager::Instance().playerData; }

    // Builds the scene and lets every component start.
    void Build(bool classic = true, const GameplaySceneDef& def = {}) {
        // The mode goes into the record before the scene is built, so components already find it
        // when they start.
        Record().currentlyClassicMode = classic;
        scene = GameplayScene::Build(def);
        Frames(1);
    }

    Bot* AddBot(BotMode mode, int untilScore = 1000) {
        Bot* bot = engine::GameObject::Create("Bot")->AddComponent<Bot>();
        bot->mode = mode;
        bot->untilScore = untilScore;
        return bot;
    }

    // Steps frames until the condition holds; false when seconds ran out first.
    template <class Condition>
    bool RunUntil(Condition condition, float seconds) {
        // The condition is tested before each step and once more after the last, so one that
        // already holds costs no frame.
        for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) {
            if (condition()) return true;
            world.Step(kFrame);
        }
        return condition();
    }

    GameController& Controller() { return *scene.controller; }
    Character& Cat() { return *scene.character; }

    // The newest block of the tower.
    Block* Newest() { return Controller().blocks.empty() ? nullptr : Controller().blocks.back().Get(); }
    bool WaitForSlidingBlock(float seconds = 5) {
        return RunUntil([this] { return Newest() && Newest()->IsSliding(); }, seconds);
    }

    // A contact of the cat with block, as the physics would deliver it.
    void Touch(Block& block) {
        engine::Collision2D collision;
        collision.gameObject = &block.gameObject();
        Cat().OnCollisionEnter2D(collision);
    }

    // Moves block under the cat (offCentre along x) and the cat onto it, then lands.
    void LandOn(Block& block, float offCentre = 0) {
        // Both positions are read before anything moves. With the cat at x = 0 and offCentre =
        // 0.85, the block goes to x = 0.85 at its own height, and the cat stays at x = 0, 0.655
        // above the block's position.
        engine::Vec3 at = block.transform().position();
        engine::Vec3 cat = Cat().transform().position();
        block.transform().SetPosition({cat.x + offCentre, at.y, 0});
        Cat().transform().SetPosition({cat.x, at.y + 0.35f + 0.3f + 0.005f, 0});
        Touch(block);
    }

    // The trace: closes it (read it once, at the end of a scenario), one object per line.
    std::vector<nlohmann::json> TraceLines(const std::string& event = {}) {
        engine::Trace::Close();
        std::vector<nlohmann::json> lines;
        std::ifstream in(folder / "trace.jsonl");
        for (std::string line; std::getline(in, line);) {
            // Parsing without exceptions turns a malformed line into a discarded value, which is
            // skipped. An empty event name keeps every parsed line.
            auto parsed = nlohmann::json::parse(line, nullptr, false);
            if (!parsed.is_discarded() && (event.empty() || parsed["event"] == event)) lines.push_back(parsed);
        }
        return lines;
    }

    int CountSound(const std::string& clip) const {
        int count = 0;
        for (auto& sound : sounds) count += sound == clip;
        return count;
    }

    std::filesystem::path folder;
    ScriptedAds ads;
    GameplayScene scene;
    std::vector<std::string> sounds;
    std::vector<std::string> music;

};
