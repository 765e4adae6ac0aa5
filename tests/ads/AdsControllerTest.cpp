/*
 * Drives the ad controller through the fixture's scripted network and recording plug-in, and
 * checks what it requests, shows, answers and logs. A typical test calls StartAds, settles a load
 * with FinishLoad, shows an ad and ends it with Close or FailDisplay; the callback's answer, the
 * loads that follow and the controller's public state are then compared. Loads stay open until a
 * test settles them or sets answerLoads, so a show needs a finished load first. AdvanceTo moves
 * the game clock for the gaps between ads, while retries run on real time.
 */
#include <algorithm>
#include <cstdio>
#include <fstream>

#include "ads/AdsDebugOverlay.h"
#include "ads/AdsFixture.h"
#include "engine/Scene.h"
#include "engine/Trace.h"

using platform::AdFormat;

namespace {
class AdsControllerTest : public AdsFixture {};
}  // namespace

// Start-up is a chain: remote configuration keys, then the advertising identifier, then the
// network's own completion. Each stage is held back here to show that the next one does not begin
// without it.
TEST_F(AdsControllerTest, StartWaitsForTheKeyTableAndThenForTheAdvertisingId) {
    SetConfig("{}");
    Frames(5);
    EXPECT_EQ(CountLog("[KOVA AdsController] Waiting for Nimbo Remote Config..."), 1);
    EXPECT_EQ(CountLog("[KOVA AdsController] Initializing Sdk"), 0);
    EXPECT_EQ(plugin->Count("onSetGAID"), 0) << "the identifier is asked for only once the keys are ready";

    nimbo->keysGenerated = true;
    Frames(2);
    EXPECT_EQ(CountLog("[KOVA AdsController] Initializing Sdk"), 1);
    EXPECT_EQ(plugin->Count("onSetGAID"), 1);
    Frames(10);
    EXPECT_EQ(network->initializeCalls, 0) << "no identifier yet";

    plugin->Answer("OnGetGAID", Device);
    plugin->Answer("OnGetIDFV", "vendor-7");
    Frames(2);
    EXPECT_EQ(network->initializeCalls, 1);
    EXPECT_EQ(ads->GAID(), Device);
    EXPECT_EQ(CountLog("IDFV: vendor-7"), 1);
    EXPECT_FALSE(ads->isInitialized);

    network->CompleteInitialization();
    EXPECT_TRUE(ads->isInitialized);
    EXPECT_EQ(CountLog("[KOVA AdsController] Initializing Ads"), 1);
    // Completion triggers one load per full-screen format, in this order, and creates the banner.
    ASSERT_EQ(network->loads.size(), 3u);
    EXPECT_EQ(network->loads[0].format, AdFormat::AppOpen);
    EXPECT_EQ(network->loads[0].unit, "unit-app-open");
    EXPECT_EQ(network->loads[1].format, AdFormat::Interstitial);
    EXPECT_EQ(network->loads[2].format, AdFormat::Rewarded);
    EXPECT_EQ(network->loads[2].unit, "unit-rewarded");
    EXPECT_EQ(network->bannerCalls, (std::vector<std::string>{"create unit-banner", "extra adaptive_banner=true"}));
    EXPECT_EQ(CountLog("[KOVA AdsController] Loading Interstitial"), 1);
}

TEST_F(AdsControllerTest, WithoutAPluginNoAdsEverStart) {
    ads->nativeAdPlugin = nullptr;
    // The factory is static and would otherwise reach later tests, hence the reset to nullptr
    // below. With it returning null and the field cleared, the controller has no plug-in to ask
    // for the identifier.
    platform::NativeAdPlugin::InstallFactory([] { return std::shared_ptr<platform::NativeAdPlugin>(); });
    StartAds();
    Seconds(3);
    platform::NativeAdPlugin::InstallFactory(nullptr);
    // StartAds completes the scripted network anyway, yet the controller neither initialised it
    // nor counts itself as started.
    EXPECT_EQ(network->initializeCalls, 0);
    EXPECT_FALSE(ads->isInitialized);
}

TEST_F(AdsControllerTest, TestIdentifiersReplaceEveryUnit) {
    ads->isTestAds = true;
    StartAds(R"({"showNative":true})");
    EXPECT_EQ(network->LastUnit(AdFormat::AppOpen), "TEST_APP_OPEN_ANDROID");
    EXPECT_EQ(network->LastUnit(AdFormat::Interstitial), "TEST_INTERSTITIAL_ANDROID");
    // Rewarded shares the interstitial's test unit, and so does the native unit handed to
    // initializePlugin below.
    EXPECT_EQ(network->LastUnit(AdFormat::Rewarded), "TEST_INTERSTITIAL_ANDROID");
    EXPECT_EQ(network->bannerCalls.at(0), "create TEST_BANNER_ANDROID");
    const auto* init = plugin->Last("initializePlugin");
    ASSERT_NE(init, nullptr);
    EXPECT_EQ(std::get<std::string>(init->arguments.at(0)), "TEST_INTERSTITIAL_ANDROID");
}

// The wait grows by 5 s with each failure: 5, 10, 15, 20 and 25 s put the six requests at 0, 5,
// 15, 30, 50 and 75 s. A seventh after 30 s more would fall at 105 s, so running for 140 s shows
// that the retries stopped.
TEST_F(AdsControllerTest, SixFailedLoadsFollowGrowingRealTimeWaitsThenStopUntilASceneChange) {
    network->answerLoads = false;
    StartAds();
    engine::Time::SetTimeScale(0);  // retries wait in real time, a paused game does not hold them
    Seconds(140);
    std::vector<double> times;
    for (auto& request : network->loads) {
        if (request.format == AdFormat::Interstitial) times.push_back(request.realTime);
    }
    ASSERT_EQ(times.size(), 6u) << "six requests, then the limit";
    const double expected[] = {0, 5, 15, 30, 50, 75};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(times[i] - times[0], expected[i], 0.1) << "request " << i;
    EXPECT_EQ(ads->interstitialAttempt, 6);
    EXPECT_EQ(CountLog("[KOVA AdsController] Interstitial loading failed"), 6);

    world.RegisterScene("Gameplay", [] {});
    world.LoadScene("Gameplay");
    // New loads stay unanswered from here, so the attempt count checked below is the scene
    // change's own request, counted from a fresh start.
    network->answerLoads.reset();
    std::size_t before = network->loads.size();
    Frames(2);
    ASSERT_EQ(network->loads.size(), before + 3) << "the scene change requests app-open, interstitial, rewarded";
    EXPECT_EQ(network->loads[before].format, AdFormat::AppOpen);
    EXPECT_EQ(network->loads[before + 1].format, AdFormat::Interstitial);
    EXPECT_EQ(network->loads[before + 2].format, AdFormat::Rewarded);
    EXPECT_EQ(ads->interstitialAttempt, 1);
    engine::Time::SetTimeScale(1);
}

TEST_F(AdsControllerTest, SceneChangeCancelsAPendingRetry) {
    StartAds();
    network->FinishLoad(AdFormat::Interstitial, false);  // a retry waits 5 s
    world.RegisterScene("Gameplay", [] {});
    world.LoadScene("Gameplay");
    Frames(2);
    // The scene's own request is left unanswered, so an increase during the next 8 s would come
    // from the old 5 s retry.
    int afterReset = network->LoadCount(AdFormat::Interstitial);
    Seconds(8);
    EXPECT_EQ(network->LoadCount(AdFormat::Interstitial), afterReset) << "the old retry was stopped";
}

// Both gaps run from the close at t = 100, not from the show: app-open is allowed again after 20 s
// and interstitial after 25 s. The cases sit just on either side of 120 and 125.
TEST_F(AdsControllerTest, AClosedInterstitialMovesBothGapsWithTheDefaults) {
    StartAds();
    network->FinishLoad(AdFormat::Interstitial, true);
    network->FinishLoad(AdFormat::AppOpen, true);
    int answers = 0;
    bool answer = false;
    ads->ShowInterstitial([&](bool shown) { ++answers, answer = shown; });
    EXPECT_TRUE(ads->isAnyAdShowing);
    AdvanceTo(100);
    network->Close(AdFormat::Interstitial);
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(answer);
    EXPECT_FALSE(ads->isAnyAdShowing);
    // Loaded again, so that the answers below depend on the gap and not on a missing ad.
    network->FinishLoad(AdFormat::Interstitial, true);

    struct Case {
        double t;
        bool interstitial;
        bool appOpen;
    };
    for (Case c : {Case{119.5, false, false}, Case{120.25, false, true}, Case{124.5, false, true}, Case{125.25, true, true}}) {
        AdvanceTo(c.t);
        EXPECT_EQ(ads->CanShowInterstitial(), c.interstitial) << "t = " << c.t;
        EXPECT_EQ(ads->CanShowAppOpen(), c.appOpen) << "t = " << c.t;
    }
    EXPECT_EQ(ads->ShowInterstitialCount(), 1);
}

// The interstitial gap of 25 s counts from the app-open close at t = 10, so it ends at 35.
TEST_F(AdsControllerTest, AnAppOpenAdMovesTheInterstitialGapToo) {
    StartAds();
    network->FinishLoad(AdFormat::AppOpen, true);
    network->FinishLoad(AdFormat::Interstitial, true);
    ads->ShowAppOpen();
    AdvanceTo(10);
    network->Close(AdFormat::AppOpen);
    AdvanceTo(34.5);
    EXPECT_FALSE(ads->CanShowInterstitial());
    AdvanceTo(35.25);
    EXPECT_TRUE(ads->CanShowInterstitial());
}

// The second show comes right after the first close and is refused by the gap; ClearAdsTime lifts
// it without any time passing, and the ad already loaded then goes out.
TEST_F(AdsControllerTest, ClearAdsTimeLetsTheNextInterstitialShowAtOnce) {
    StartAds();
    network->FinishLoad(AdFormat::Interstitial, true);
    ads->ShowInterstitial();
    network->Close(AdFormat::Interstitial);
    network->FinishLoad(AdFormat::Interstitial, true);
    bool refused = true;
    ads->ShowInterstitial([&](bool shown) { refused = !shown; });
    EXPECT_TRUE(refused) << "inside the gap";

    ads->ClearAdsTime();
    std::size_t shows = network->shows.size();
    ads->ShowInterstitial();
    EXPECT_EQ(network->shows.size(), shows + 1);
}

// The answer is decided when the ad ends: a reward followed by a close gives true, while an early
// close or a failed display gives false. In all three cases the callback runs once, a new load
// starts and the notice stays hidden.
TEST_F(AdsControllerTest, RewardedAnswersTrueOnlyWhenTheRewardCameBeforeTheClose) {
    StartAds();
    struct Case {
        const char* name;
        bool reward;
        bool failDisplay;
        bool expected;
    };
    for (Case c : {Case{"rewarded then closed", true, false, true}, Case{"closed early", false, false, false},
                   Case{"display failed", false, true, false}}) {
        network->FinishLoad(AdFormat::Rewarded, true);
        int answers = 0;
        // Starts as the opposite of the expected value, so a callback that never writes it fails
        // the check.
        bool answer = !c.expected;
        ads->ShowRewarded([&](bool earned) { ++answers, answer = earned; });
        EXPECT_TRUE(ads->isAnyAdShowing) << c.name;
        int loadsBefore = network->LoadCount(AdFormat::Rewarded);
        if (c.reward) network->Reward();
        if (c.failDisplay) network->FailDisplay(AdFormat::Rewarded);
        else network->Close(AdFormat::Rewarded);
        EXPECT_EQ(answers, 1) << c.name;
        EXPECT_EQ(answer, c.expected) << c.name;
        EXPECT_FALSE(ads->isAnyAdShowing) << c.name;
        EXPECT_EQ(network->LoadCount(AdFormat::Rewarded), loadsBefore + 1) << c.name << ": a new load";
        EXPECT_FALSE(notice->activeSelf()) << c.name;
    }
}

// StartAds requested a rewarded ad but nothing finished the load. The callback samples the notice
// while it runs, which pins the order: answer first, notice afterwards.
TEST_F(AdsControllerTest, RewardedWithNothingLoadedAnswersFalseBeforeTheNotice) {
    StartAds();
    bool noticeUpAtAnswer = true;
    int answers = 0;
    ads->ShowRewarded([&](bool earned) {
        ++answers;
        EXPECT_FALSE(earned);
        noticeUpAtAnswer = notice->activeSelf();
    });
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(noticeUpAtAnswer);
    EXPECT_TRUE(notice->activeSelf());
    EXPECT_TRUE(network->shows.empty());
}

// A display failure ends the show much as a close does: the caller gets false, both gap times read
// 40, the moment of the failure, and a replacement load is requested.
TEST_F(AdsControllerTest, AFailedInterstitialDisplayAnswersFalseAndLoadsAgain) {
    StartAds();
    network->FinishLoad(AdFormat::Interstitial, true);
    AdvanceTo(40);
    bool answer = true;
    ads->ShowInterstitial([&](bool shown) { answer = shown; });
    int loads = network->LoadCount(AdFormat::Interstitial);
    network->FailDisplay(AdFormat::Interstitial);
    EXPECT_FALSE(answer);
    EXPECT_FALSE(ads->isAnyAdShowing);
    EXPECT_NEAR(ads->timeShowInterstitial, 40, 0.01);
    EXPECT_NEAR(ads->timeShowAppOpen, 40, 0.01);
    EXPECT_EQ(network->LoadCount(AdFormat::Interstitial), loads + 1);
}

// Returning to the app can bring up a loaded app-open ad whose gap is over, as it is here; another
// ad on screen holds it back.
TEST_F(AdsControllerTest, ResumingDuringAnInterstitialStartsNoAppOpen) {
    StartAds();
    network->FinishLoad(AdFormat::Interstitial, true);
    network->FinishLoad(AdFormat::AppOpen, true);
    ads->ClearAdsTime();
    ads->ShowInterstitial();
    world.SendApplicationPause(true);
    world.SendApplicationPause(false);
    ASSERT_EQ(network->shows.size(), 1u);

    network->Close(AdFormat::Interstitial);
    // Closing the interstitial restarted the app-open gap, so it has to be cleared before the
    // second resume can show anything.
    ads->ClearAdsTime();
    world.SendApplicationPause(false);
    ASSERT_EQ(network->shows.size(), 2u) << "with nothing on screen the resume shows app-open";
    EXPECT_EQ(network->shows[1].format, AdFormat::AppOpen);
}

TEST_F(AdsControllerTest, AShowWithoutCallbackForgetsThePreviousOne) {
    StartAds();
    network->FinishLoad(AdFormat::AppOpen, true);
    int calls = 0;
    ads->ClearAdsTime();
    ads->ShowAppOpen([&](bool) { ++calls; });
    network->Close(AdFormat::AppOpen);
    EXPECT_EQ(calls, 1);
    network->FinishLoad(AdFormat::AppOpen, true);
    ads->ClearAdsTime();
    // Shown without a callback: the count staying at 1 proves that the earlier one was dropped,
    // not kept and called again.
    ads->ShowAppOpen();
    network->Close(AdFormat::AppOpen);
    EXPECT_EQ(calls, 1);
}

// The list is a JSON array of identifiers. Text that does not parse and an absent key both answer
// false, and a later change of the list or of the identifier shows in the next answer.
TEST_F(AdsControllerTest, IsTestDeviceNeedsTheIdentifierInTheList) {
    struct Case {
        const char* list;
        bool expected;
    };
    StartAds();
    for (Case c : {Case{R"(["other","device-0001"])", true}, Case{R"(["other"])", false}, Case{"not json", false}}) {
        nimbo->remoteConfigs["TestDevices"] = c.list;
        EXPECT_EQ(ads->IsTestDevice(), c.expected) << c.list;
    }
    nimbo->remoteConfigs.erase("TestDevices");
    EXPECT_FALSE(ads->IsTestDevice());
    // The answer follows the list coming back and the identifier changing.
    nimbo->remoteConfigs["TestDevices"] = R"(["device-0001"])";
    EXPECT_TRUE(ads->IsTestDevice());
    ads->OnGetGAID("other");
    EXPECT_FALSE(ads->IsTestDevice());
    nimbo->remoteConfigs["TestDevices"] = R"(["device-0001","other"])";
    EXPECT_TRUE(ads->IsTestDevice());
}

// A listed device leaves the network uninitialised until the overlay button is pressed, so test
// ads can be switched on first. The device list is passed on to the network.
TEST_F(AdsControllerTest, ATestDeviceStartsFromTheOverlayButton) {
    StartAds("{}", R"(["device-0001","device-0002"])");
    Frames(2);
    EXPECT_EQ(network->initializeCalls, 0) << "a test device skips the automatic start";
    EXPECT_TRUE(ads->IsTestDevice());

    auto labels = [&] {
        std::vector<std::string> names;
        for (auto& control : AdsDebugOverlay::Controls(*ads)) names.push_back(control.label);
        return names;
    };
    EXPECT_EQ(labels(), (std::vector<std::string>{"Kova Mediation Debugger", "Kova Creative Debugger", "Show Collapse Ad",
                                                  "Enable Test Ad", "Kova Initialize SDK"}));
    auto lines = AdsDebugOverlay::Lines(*ads);
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[0], "<b>App Open Attempt:</b> 0");
    EXPECT_EQ(lines[9], "<b>Native Count:</b> 0");

    AdsDebugOverlay::Press(*ads, "Enable Test Ad");
    AdsDebugOverlay::Press(*ads, "Kova Initialize SDK");
    EXPECT_EQ(network->initializeCalls, 1);
    EXPECT_EQ(network->testDevices, (std::vector<std::string>{"device-0001", "device-0002"}));
    network->CompleteInitialization();
    EXPECT_TRUE(ads->isInitialized);
    // Both start-up controls are gone once the controller is initialised, and one more line, the
    // configuration in use, joins the 14.
    EXPECT_EQ(labels(), (std::vector<std::string>{"Kova Mediation Debugger", "Kova Creative Debugger", "Show Collapse Ad"}));
    lines = AdsDebugOverlay::Lines(*ads);
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines.back().rfind("<b>Ad Config Param:</b>{", 0), 0u) << lines.back();
    EXPECT_NE(lines.back().find("\"interGap\":25"), std::string::npos);
}

TEST_F(AdsControllerTest, TheOverlayIsEmptyOffTestDevices) {
    StartAds();
    EXPECT_TRUE(AdsDebugOverlay::Lines(*ads).empty());
    EXPECT_TRUE(AdsDebugOverlay::Controls(*ads).empty());
}

TEST_F(AdsControllerTest, ShowsAndOutcomesGoToTheTrace) {
    std::string path = std::string(TOFU_BINARY_DIR) + "/ads-trace-test.jsonl";
    ASSERT_TRUE(engine::Trace::Open(path));
    StartAds();
    network->FinishLoad(AdFormat::Interstitial, true);
    ads->ShowInterstitial();
    network->Close(AdFormat::Interstitial);
    ads->ShowRewarded();
    // Closed before reading, so that the whole trace is on disk.
    engine::Trace::Close();
    std::ifstream file(path);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    EXPECT_NE(text.find(R"("event":"ad_request")"), std::string::npos);
    EXPECT_NE(text.find(R"("format":"interstitial","outcome":"closed","shown":true)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("format":"rewarded","outcome":"not_loaded","shown":false)"), std::string::npos) << text;
}
