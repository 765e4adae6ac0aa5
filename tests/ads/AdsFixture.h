/*
 * Builds the world that the ad tests share: a NimboController holding hand-written remote
 * configuration, the hidden no-ads notice, and an AdsController wired to a scripted network and
 * recording services. SetUp does the wiring, then StartAds walks the controller through its start
 * by setting the configuration, releasing the keys, answering with the identifier and completing
 * the network, with a frame between the steps so the controller can react. Tests keep handles to
 * the same objects the controller uses, so they can drive them and read back what was called.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsController.h"
#include "ads/NoAdsCheck.h"
#include "engine/BuildScope.h"
#include "engine/MainThreadDispatcher.h"
#include "engine/Time.h"
#include "platform/RecordingAnalytics.h"
#include "platform/ads/AttributionService.h"
#include "platform/ads/RecordingNativeAdPlugin.h"
#include "platform/ads/ScriptedAdNetwork.h"
#include "services/NimboController.h"
#include "support/WorldFixture.h"

// Keeps the configuration it was given, token included, so a test can see it arrived.
class RecordingAttribution : public platform::AttributionService {
public:
    std::vector<platform::AttributionConfig> configs;
    std::vector<platform::AttributionAdRevenue> revenues;
    void Initialize(const platform::AttributionConfig& config) override { configs.push_back(config); }
    void TrackAdRevenue(const platform::AttributionAdRevenue& revenue) override { revenues.push_back(revenue); }
};

// The ad controller on a scripted network and plug-in, with remote configuration set by hand.
class AdsFixture : public WorldFixture {
protected:
    static constexpr const char* Device = "device-0001";

    void SetUp() override {
        WorldFixture::SetUp();
        network = std::make_shared<platform::ScriptedAdNetwork>();
        plugin = std::make_shared<platform::RecordingNativeAdPlugin>();
        attribution = std::make_shared<RecordingAttribution>();
        analytics = std::make_shared<platform::RecordingAnalytics>();
        // Lives until SetUp returns, so it spans the creation of the objects and the setting of
        // their fields.
        engine::BuildScope scope;
        nimbo = engine::GameObject::Create("Nimbo")->AddComponent<NimboController>();
        // Tests load scenes and go on using these objects afterwards, so they must outlive a scene
        // change.
        nimbo->dontDestroyOnLoad = true;
        nimbo->analyticsService = analytics;
        notice = engine::GameObject::Create("NoAdsText");
        notice->SetActive(false);
        engine::DontDestroyOnLoad(notice);
        auto* check = engine::GameObject::Create("NoAdsCheck")->AddComponent<NoAdsCheck>();
        check->dontDestroyOnLoad = true;
        check->text = notice;
        ads = engine::GameObject::Create("Ads")->AddComponent<AdsController>();
        ads->dontDestroyOnLoad = true;
        ads->mediationService = network;
        ads->attributionService = attribution;
        ads->nativeAdPlugin = plugin;
        ads->appOpenIdAndroid = "unit-app-open";
        ads->bannerIdAndroid = "unit-banner";
        ads->interstitialIdAndroid = "unit-interstitial";
        ads->rewardedIdAndroid = "unit-rewarded";
        ads->nativeIdAndroid = "unit-native";
        ads->randomSource = &random;
    }

    void TearDown() override {
        engine::MainThreadDispatcher::Clear();
        WorldFixture::TearDown();
    }

    void SetConfig(const std::string& adConfig, const std::string& testDevices = "[]") {
        nimbo->remoteConfigs["AdConfigParam"] = adConfig;
        nimbo->remoteConfigs["TestDevices"] = testDevices;
    }

    // Keys ready, the identifier given, the network initialised.
    void StartAds(const std::string& adConfig = "{}", const std::string& testDevices = "[]") {
        SetConfig(adConfig, testDevices);
        Frames(1);
        nimbo->keysGenerated = true;
        Frames(1);
        plugin->Answer("OnGetGAID", Device);
        Frames(1);
        // A listed test device has not begun to initialise the network, so there is nothing to
        // complete.
        if (!ads->IsTestDevice()) network->CompleteInitialization();
    }

    // Moves the game clock to exactly t (frames of at most a quarter second).
    void AdvanceTo(double t) {
        // Reaching 0.6 from 0 takes steps of 0.25, 0.25 and 0.1; the tolerance keeps rounding from
        // adding a tiny extra frame, and a t already passed does nothing.
        while (engine::Time::time() < t - 1e-4) {
            float step = static_cast<float>(std::min(0.25, t - engine::Time::time()));
            world.Step(step);
        }
    }

    std::shared_ptr<platform::ScriptedAdNetwork> network;
    std::shared_ptr<platform::RecordingNativeAdPlugin> plugin;
    std::shared_ptr<RecordingAttribution> attribution;
    std::shared_ptr<platform::RecordingAnalytics> analytics;
    // Fixed seed, so runs repeat. The controller is given a pointer to it, which is why it is a
    // member.
    engine::Random random{42};
    NimboController* nimbo = nullptr;
    AdsController* ads = nullptr;
    engine::GameObject* notice = nullptr;
};
