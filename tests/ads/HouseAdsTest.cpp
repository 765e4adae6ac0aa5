/*
 * Runs the house ad network and the house native ad plug-in on the test clock and checks the
 * events and messages they raise. Answers to loads and shows come in later frames, so the tests
 * act, step the world with Seconds or Frames, and then read what was recorded: an EventLog for the
 * network, the message list for the plug-in. Latencies are mostly cut to 0.1 s, which a step of
 * 0.2 s covers. The last test puts the house network behind the ad controller and follows a
 * rewarded ad from start-up to its answer.
 */
#include "support/TempFolder.h"
#include <filesystem>

#include <nlohmann/json.hpp>

#include "ads/AdsFixture.h"
#include "ads/NativeAdData.h"
#include "engine/Input.h"
#include "engine/MainThreadDispatcher.h"
#include "engine/render/Screen.h"
#include "engine/storage/Preferences.h"
#include "platform/ads/HouseAdScreen.h"
#include "platform/ads/HouseAdsNetwork.h"
#include "platform/ads/HouseNativeAdPlugin.h"

using platform::AdFormat;

namespace {

// What a house network raised, in order.
struct EventLog {
    std::vector<std::string> events;
    // The handlers hold a pointer to this log, so it must not move or go away while the network
    // can still raise events. Each handler keeps its own copy of the format's name, such as INTER
    // or REWARDED.
    void Attach(platform::AdMediationService& network) {
        network.OnSdkInitializedEvent.Add([this] { events.push_back("initialized"); });
        for (auto format : {AdFormat::AppOpen, AdFormat::Interstitial, AdFormat::Rewarded}) {
            auto& e = network.EventsOf(format);
            std::string name = platform::AdFormatName(format);
            e.OnAdLoadedEvent.Add([this, name](auto&, auto&) { events.push_back(name + " loaded"); });
            e.OnAdLoadFailedEvent.Add([this, name](auto&, auto&) { events.push_back(name + " load failed"); });
            e.OnAdDisplayFailedEvent.Add([this, name](auto&, auto&, auto&) { events.push_back(name + " display failed"); });
            e.OnAdHiddenEvent.Add([this, name](auto&, auto&) { events.push_back(name + " hidden"); });
            e.OnAdReceivedRewardEvent.Add([this, name](auto&, auto&, auto&) { events.push_back(name + " reward"); });
            e.OnAdRevenuePaidEvent.Add([this, name](auto&, const platform::AdInfo& info) {
                // to_string(0.0012) gives "0.001200", and the first six characters leave "0.0012".
                events.push_back(name + " paid " + std::to_string(info.revenue).substr(0, 6));
            });
        }
    }
    bool Has(const std::string& event) const { return std::find(events.begin(), events.end(), event) != events.end(); }
};

class HouseAdsTest : public WorldFixture {
protected:
    void TearDown() override {
        engine::MainThreadDispatcher::Clear();
        WorldFixture::TearDown();
    }
    platform::HouseAdsSettings Quick() {
        platform::HouseAdsSettings settings;
        settings.loadLatency = 0.1f;
        settings.initializeDelay = 0.1f;
        return settings;
    }
    void Ready(platform::HouseAdsNetwork& network, AdFormat format) {
        network.InitializeSdk();
        Seconds(0.2f);
        network.LoadAd(format, "unit");
        Seconds(0.2f);
        ASSERT_TRUE(network.IsAdReady(format, "unit"));
    }
};

}  // namespace

// The log is read right after each call, where nothing new may appear, and again some frames
// later. Showing an ad that was never loaded follows the same rule: the failure is reported later,
// not from inside ShowAd.
TEST_F(HouseAdsTest, AnswersComeInALaterFrameNotFromInsideTheCall) {
    platform::HouseAdsNetwork network(Quick());
    EventLog log;
    log.Attach(network);
    network.InitializeSdk();
    EXPECT_TRUE(log.events.empty());
    Seconds(0.2f);
    EXPECT_EQ(log.events, std::vector<std::string>{"initialized"});
    network.LoadAd(AdFormat::Interstitial, "unit");
    EXPECT_EQ(log.events.size(), 1u);
    Seconds(0.2f);
    EXPECT_TRUE(log.Has("INTER loaded"));
    network.ShowAd(AdFormat::Rewarded, "missing");
    EXPECT_FALSE(log.Has("REWARDED display failed"));
    Frames(2);
    EXPECT_TRUE(log.Has("REWARDED display failed"));
}

// Rates of 0 and 1 leave nothing to chance. No fill and a network error both end as a failed load,
// a display failure comes from an ad that did load, and the served case is the one that leaves an
// ad on screen.
TEST_F(HouseAdsTest, FillAndFailureSettingsDecideEveryPath) {
    struct Case {
        const char* name;
        float fill;
        float loadFailure;
        float displayFailure;
        std::string expected;
    };
    for (const Case& c : {Case{"no fill", 0, 0, 0, "INTER load failed"}, Case{"network error", 1, 1, 0, "INTER load failed"},
                          Case{"display failure", 1, 0, 1, "INTER display failed"}, Case{"served", 1, 0, 0, "INTER paid 0.0012"}}) {
        platform::HouseAdsSettings settings = Quick();
        settings.fillRate = c.fill;
        settings.loadFailureRate = c.loadFailure;
        settings.displayFailureRate = c.displayFailure;
        platform::HouseAdsNetwork network(settings);
        EventLog log;
        log.Attach(network);
        network.InitializeSdk();
        Seconds(0.2f);
        network.LoadAd(AdFormat::Interstitial, "unit");
        Seconds(0.2f);
        network.ShowAd(AdFormat::Interstitial, "unit");
        Frames(2);
        EXPECT_TRUE(log.Has(c.expected)) << c.name;
        EXPECT_EQ(network.showing() != nullptr, c.expected == "INTER paid 0.0012") << c.name;
    }
}

// Closing is tried at 2.5 s and at about 3.1 s, either side of the limit. A refused TryClose
// leaves the ad showing; an accepted one is followed by the hidden event, and showing() goes back
// to null.
TEST_F(HouseAdsTest, AnInterstitialCanBeClosedOnlyAfterThreeSeconds) {
    platform::HouseAdsNetwork network(Quick());
    EventLog log;
    log.Attach(network);
    Ready(network, AdFormat::Interstitial);
    network.ShowAd(AdFormat::Interstitial, "unit");
    Seconds(2.5f);
    ASSERT_NE(network.showing(), nullptr);
    EXPECT_FALSE(network.showing()->TryClose());
    Seconds(0.6f);
    EXPECT_TRUE(network.showing()->TryClose());
    Frames(2);
    EXPECT_TRUE(log.Has("INTER hidden"));
    EXPECT_EQ(network.showing(), nullptr);
}

// Unlike the interstitial, a rewarded ad may be closed early, at 2 s here, but then the reward is
// withheld. Hidden is raised in both cases, so a listener has to look for the reward to tell them
// apart.
TEST_F(HouseAdsTest, ARewardedAdRewardsOnlyAfterFiveSecondsOfWatching) {
    for (float watched : {2.f, 5.2f}) {
        platform::HouseAdsNetwork network(Quick());
        EventLog log;
        log.Attach(network);
        Ready(network, AdFormat::Rewarded);
        network.ShowAd(AdFormat::Rewarded, "unit");
        engine::Time::SetTimeScale(0);  // a paused game does not stop the ad's clock
        Seconds(watched);
        ASSERT_TRUE(network.showing()->TryClose());
        Frames(2);
        engine::Time::SetTimeScale(1);
        EXPECT_EQ(log.Has("REWARDED reward"), watched > 5) << watched << " s";
        EXPECT_TRUE(log.Has("REWARDED hidden"));
    }
}

// Nothing here calls TryClose: the ad is still up at 4.8 s and gone by 5.2 s. The reward must come
// before hidden, because the ad controller answers when the ad closes and needs to have seen the
// reward by then.
TEST_F(HouseAdsTest, WithAutoCloseAWatchedAdClosesItselfAfterItsReward) {
    platform::HouseAdsSettings settings = Quick();
    settings.autoClose = true;
    platform::HouseAdsNetwork network(settings);
    EventLog log;
    log.Attach(network);
    Ready(network, AdFormat::Rewarded);
    network.ShowAd(AdFormat::Rewarded, "unit");
    Seconds(4.8f);
    EXPECT_NE(network.showing(), nullptr);
    Seconds(0.4f);
    EXPECT_EQ(network.showing(), nullptr);
    auto reward = std::find(log.events.begin(), log.events.end(), "REWARDED reward");
    auto hidden = std::find(log.events.begin(), log.events.end(), "REWARDED hidden");
    ASSERT_NE(reward, log.events.end());
    EXPECT_LT(reward, hidden);
}

TEST_F(HouseAdsTest, TheCloseButtonClosesOnATap) {
    engine::Screen::Reset();
    platform::HouseAdsNetwork network(Quick());
    Ready(network, AdFormat::AppOpen);
    network.ShowAd(AdFormat::AppOpen, "unit");
    Frames(1);
    // The button's rectangle is measured from the top left, so the tap below flips its centre:
    // with a screen height of 1000, y 40 and height 60, the centre is 70 down, which is 930 up.
    auto button = platform::HouseAdScreen::CloseButton(engine::Screen::width(), engine::Screen::height());
    // Input is bottom-left based.
    world.input().FeedTap({button.x + button.width / 2, engine::Screen::height() - (button.y + button.height / 2)});
    Frames(2);
    EXPECT_EQ(network.showing(), nullptr);
}

// A hidden banner loads without paying: the first impression comes with ShowBanner. With a refresh
// time of 10 s, waiting 10.5 s brings one more load and, as the banner is visible, one more
// payment.
TEST_F(HouseAdsTest, TheBannerLoadsShowsAndRefreshesByItself) {
    platform::HouseAdsSettings settings = Quick();
    settings.bannerRefreshTime = 10;
    platform::HouseAdsNetwork network(settings);
    int loads = 0;
    int paid = 0;
    network.Banner.OnAdLoadedEvent.Add([&](auto&, auto&) { ++loads; });
    network.Banner.OnAdRevenuePaidEvent.Add([&](auto&, auto&) { ++paid; });
    network.InitializeSdk();
    Seconds(0.2f);
    network.CreateBanner("banner", platform::BannerPosition::BottomCenter);
    Seconds(0.2f);
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(network.bannerVisible());
    network.ShowBanner("banner");
    Frames(2);
    EXPECT_TRUE(network.bannerVisible());
    EXPECT_EQ(paid, 1);
    Seconds(10.5f);
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(paid, 2) << "each shown load is one impression";
    network.HideBanner("banner");
    EXPECT_FALSE(network.bannerVisible());
}

namespace {
class HouseNativeAdPluginTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // Emptied first, in case an earlier run was cut short and left its preferences behind.
        directory = TestTempPath("ads-plugin-test");
        std::filesystem::remove_all(directory);
        std::filesystem::create_directories(directory);
        preferences = std::make_unique<engine::Preferences>(directory / "preferences.sqlite");
    }
    void TearDown() override {
        // Closes the database before its folder is removed.
        preferences.reset();
        std::filesystem::remove_all(directory);
        WorldFixture::TearDown();
    }
    std::unique_ptr<platform::HouseNativeAdPlugin> Make(platform::HouseAdsSettings settings = {}) {
        // Replaces whatever latency the caller passed, so 0.2 s is enough for a load in these
        // tests.
        settings.loadLatency = 0.1f;
        auto plugin = std::make_unique<platform::HouseNativeAdPlugin>(settings, preferences.get());
        plugin->SetMessageReceiver([this](const std::string& handler, const std::string& message) {
            messages.push_back({handler, message});
        });
        return plugin;
    }
    std::vector<std::string> Handlers() const {
        std::vector<std::string> names;
        for (auto& [handler, message] : messages) names.push_back(handler);
        return names;
    }
    const std::string& Message(const std::string& handler) const {
        static const std::string none;
        // Searches backwards, so the latest message for a handler wins.
        for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
            if (it->first == handler) return it->second;
        }
        return none;
    }

    std::filesystem::path directory;
    std::unique_ptr<engine::Preferences> preferences;
    std::vector<std::pair<std::string, std::string>> messages;
};
}  // namespace

TEST_F(HouseNativeAdPluginTest, TheAdvertisingIdentifierIsStableOnTheDevice) {
    auto first = Make();
    first->Call("onSetGAID");
    Frames(2);
    std::string gaid = Message("OnGetGAID");
    ASSERT_EQ(gaid.size(), 36u);
    EXPECT_FALSE(Message("OnGetIDFV").empty());
    // The plug-in was given a plain pointer to the preferences, so it goes before they are
    // replaced.
    first.reset();
    preferences = std::make_unique<engine::Preferences>(directory / "preferences.sqlite");  // the app starts again
    messages.clear();
    auto second = Make();
    second->Call("onSetGAID");
    Frames(2);
    EXPECT_EQ(Message("OnGetGAID"), gaid);
}

// A load gives two messages in order, the ad's data and then the result. The data carries the
// identifier that the later calls need: showing the ad adds a card under it and reports revenue,
// and removing it takes away both card and stored ad at once, with no frame in between.
TEST_F(HouseNativeAdPluginTest, LoadsShowsAndPaysForNativeAds) {
    auto plugin = Make();
    plugin->Call("initializePlugin", {std::string("native-unit"), 960});
    plugin->Call("loadNativeAd");
    Seconds(0.2f);
    EXPECT_EQ(Handlers(), (std::vector<std::string>{"OnGetNativeAd", "OnCompleLoadNativeAd"}));
    EXPECT_EQ(Message("OnCompleLoadNativeAd"), "true");
    auto ad = NativeAdData::FromJson(Message("OnGetNativeAd"));
    ASSERT_TRUE(ad.has_value());
    EXPECT_FALSE(ad->title.empty());

    plugin->Call("showNativeAd", {ad->id, 270.f, 480.f, std::string("w25")});
    Frames(2);
    ASSERT_EQ(plugin->cards().size(), 1u);
    EXPECT_EQ(plugin->cards().at(ad->id).x, 270.f);
    auto revenue = nlohmann::json::parse(Message("OnNativeAdRevenue"));
    EXPECT_EQ(revenue["adUnitId"], "native-unit");
    EXPECT_DOUBLE_EQ(revenue["revenue"].get<double>(), 0.0012);

    plugin->Call("removeUsedNativeAd", {ad->id});
    EXPECT_TRUE(plugin->cards().empty());
    EXPECT_EQ(plugin->storedAds(), 0);
}

TEST_F(HouseNativeAdPluginTest, NoFillAndAnUninitialisedPluginAnswerFalse) {
    platform::HouseAdsSettings settings;
    settings.fillRate = 0;
    auto plugin = Make(settings);
    // Nothing has called initializePlugin and the fill rate is 0; the load is still answered, with
    // false and without any ad data.
    plugin->Call("loadNativeAd");
    Seconds(0.2f);
    EXPECT_EQ(Handlers(), std::vector<std::string>{"OnCompleLoadNativeAd"});
    EXPECT_EQ(Message("OnCompleLoadNativeAd"), "false");
}

// Without bait the first tap closes the ad and the second finds nothing to close. With bait the
// first tap leaves it open and the second closes it. Either way the close is announced once.
TEST_F(HouseNativeAdPluginTest, TheBaitedCollapsibleTakesTwoTapsToClose) {
    for (bool bait : {false, true}) {
        // The list belongs to the fixture, so the first round's messages would otherwise be
        // counted in the second.
        messages.clear();
        auto plugin = Make();
        plugin->Call("initializePlugin", {std::string("native-unit"), 960});
        plugin->Call("loadNativeAd");
        Seconds(0.2f);
        auto ad = NativeAdData::FromJson(Message("OnGetNativeAd"));
        ASSERT_TRUE(ad);
        plugin->Call("showCollapseAd", {ad->id, bait});
        Frames(2);
        ASSERT_TRUE(plugin->collapsible().has_value());
        plugin->TapCollapseClose();
        Frames(2);
        EXPECT_EQ(plugin->collapsible().has_value(), bait) << "bait " << bait;
        plugin->TapCollapseClose();
        Frames(2);
        EXPECT_FALSE(plugin->collapsible().has_value());
        auto handlers = Handlers();
        EXPECT_EQ(std::count(handlers.begin(), handlers.end(), "OnCollapseAdClose"), 1);
    }
}

// Three kinds of bad call: text where the identifier belongs with the other arguments left out, no
// arguments at all, and a complete call for ad 99, which was never loaded. Each is answered by one
// OnReceiveMessage.
TEST_F(HouseNativeAdPluginTest, BadArgumentsAreAnsweredWithAMessageNotACrash) {
    auto plugin = Make();
    plugin->Call("showNativeAd", {std::string("seven")});
    plugin->Call("showCollapseAd", {});
    plugin->Call("showNativeAd", {99, 1.f, 1.f, std::string("w25")});
    Frames(2);
    EXPECT_EQ(Handlers(), (std::vector<std::string>{"OnReceiveMessage", "OnReceiveMessage", "OnReceiveMessage"}));
}

namespace {
class HouseAdsEndToEndTest : public AdsFixture {};
}  // namespace

// The bot never stalls: with the house network closing watched ads by itself, a rewarded show
// answers true after the watch time.
TEST_F(HouseAdsEndToEndTest, AHeadlessRewardedAdAnswersTrueByItself) {
    platform::HouseAdsSettings settings;
    settings.loadLatency = 0.1f;
    settings.initializeDelay = 0.1f;
    settings.autoClose = true;
    auto house = std::make_shared<platform::HouseAdsNetwork>(settings);
    // Swapped in before the keys are ready, so the controller starts on the house network.
    // StartAds is not used because it completes the scripted one.
    ads->mediationService = house;
    SetConfig("{}");
    nimbo->keysGenerated = true;
    Frames(2);
    plugin->Answer("OnGetGAID", Device);
    Seconds(0.5f);
    ASSERT_TRUE(ads->isInitialized);
    ASSERT_TRUE(ads->IsRewardedReady());
    ASSERT_TRUE(house->bannerVisible()) << "the banner shows once loaded";
    int answers = 0;
    bool earned = false;
    ads->ShowRewarded([&](bool value) { ++answers, earned = value; });
    // Five seconds of watching and the automatic close fit in here, with no input from the test.
    Seconds(5.5f);
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(earned);
    EXPECT_FALSE(ads->isAnyAdShowing);
    EXPECT_GE(analytics->events.size(), 2u) << "the banner's and the rewarded ad's impressions";
    Seconds(0.5f);
    EXPECT_TRUE(ads->IsRewardedReady()) << "reloaded after the close";
}
