/*
 * Checks how the client finds and talks to its services: embedded in the process, switched off, or
 * at an outside address, and then how analytics events travel to them. EmbeddedServices::Start
 * writes the chosen base address into a Settings object, the other addresses are derived from it,
 * and the tests fetch those to see whether something answers. The analytics tests queue events,
 * step frames so that they are sent, and look at what the collector got or what was logged.
 */
#include <nlohmann/json.hpp>

#include "OnlineFixture.h"
#include "engine/MainThreadDispatcher.h"
#include "platform/DesktopAnalytics.h"
#include "platform/Settings.h"
#include "services/EmbeddedServices.h"
#include "services/WebFetch.h"

class ServicesClientTest : public OnlineFixture {
protected:
    // Steps the world until the page is done. A failed fetch gives an empty string, which is how
    // the tests below recognise a stopped or missing service.
    std::string Fetch(const std::string& url) {
        auto page = WebFetch::GetHtml(url);
        EXPECT_TRUE(Until([&] { return page.isDone(); })) << url;
        return page.value();
    }
};

TEST_F(ServicesClientTest, EmbeddedServicesAnswerOnLoopbackAndEveryAddressPointsAtThem) {
    platform::Settings settings;
    settings.servicesDatabase = (scratch.path / "services.sqlite").string();
    settings.servicesConfigFile = (std::filesystem::path(TOFU_SOURCE_DIR) / "server/config/default-config.json").string();
    EmbeddedServices services;
    // Set before Start so that the server is quiet from its first line.
    services.serverLog = [](const std::string&) {};
    ASSERT_TRUE(services.Start("embedded", settings));
    EXPECT_TRUE(services.isEmbedded());
    EXPECT_TRUE(settings.servicesBaseUrl.starts_with("http://127.0.0.1:")) << settings.servicesBaseUrl;
    EXPECT_EQ(settings.ProbeUrl(), settings.servicesBaseUrl + "/probe");
    EXPECT_NE(Fetch(settings.ProbeUrl()), "");
    auto config = nlohmann::json::parse(Fetch(settings.RemoteConfigUrl()), nullptr, false);
    ASSERT_TRUE(config.is_object());
    EXPECT_EQ(config["entries"]["RankingFetchTime"], "0");
    auto country = nlohmann::json::parse(Fetch(settings.GeolocationUrl()), nullptr, false);
    EXPECT_EQ(country["geoplugin_countryCode"], "US");
    EXPECT_TRUE(nlohmann::json::parse(Fetch(settings.LeaderboardUrl()), nullptr, false).is_array());
    services.Stop();
    EXPECT_EQ(Fetch(settings.ProbeUrl()), "") << "stopped";
}

TEST_F(ServicesClientTest, OffClearsEveryAddressSoEveryRequestFails) {
    platform::Settings settings;
    settings.servicesBaseUrl = "http://127.0.0.1:1";
    // Set explicitly besides the base, because "off" has to clear this one too; an explicit
    // address does not depend on the base and would survive if only the base were emptied.
    settings.probeUrl = "http://127.0.0.1:2/probe";
    settings.webTotalTimeout = 3.5f;
    // Start puts the settings' web options into the process-wide defaults, so the old ones are
    // saved here and put back below, or the 3.5 second limit would reach later tests.
    engine::WebOptions saved = engine::WebRequest::DefaultOptions();
    EmbeddedServices services;
    ASSERT_TRUE(services.Start("off", settings));
    EXPECT_FLOAT_EQ(engine::WebRequest::DefaultOptions().totalTimeout, 3.5f) << "the web settings apply";
    engine::WebRequest::SetDefaultOptions(saved);
    EXPECT_FALSE(services.isEmbedded());
    EXPECT_EQ(settings.ProbeUrl(), "");
    EXPECT_EQ(settings.RemoteConfigUrl(), "");
    EXPECT_EQ(Fetch(settings.ProbeUrl()), "");
}

TEST_F(ServicesClientTest, AnExternalAddressIsUsedAndABadModeGoesOffline) {
    auto external = StartServices();
    ASSERT_TRUE(external);
    platform::Settings settings;
    EmbeddedServices services;
    // The slash at the end is dropped when the address is taken, so the paths added to it do not
    // begin with two slashes.
    ASSERT_TRUE(services.Start(external->BaseUrl() + "/", settings));
    EXPECT_EQ(settings.servicesBaseUrl, external->BaseUrl());
    EXPECT_NE(Fetch(settings.ProbeUrl()), "");

    // The same settings still hold the outside address from the start above, so the empty base
    // shows that a refused mode clears it and does not go on with the old one.
    EXPECT_FALSE(services.Start("sometimes", settings));
    EXPECT_EQ(settings.servicesBaseUrl, "");
    EXPECT_EQ(CountLog("services: 'sometimes' is not embedded, off or an http(s) address"), 1);
}

TEST_F(ServicesClientTest, AnalyticsBatchesOneFramesEventsAndDropsNamesTheServicesRefuse) {
    LoopbackServer collector;
    std::mutex mutex;
    std::vector<nlohmann::json> batches;
    // Runs on the collector's thread, which is why batches is shared under the mutex with the
    // test's own thread.
    collector.server.Post("/v1/events", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        batches.push_back(nlohmann::json::parse(req.body, nullptr, false));
        res.set_content(R"({"accepted": 1})", "application/json");
    });
    collector.Start();
    platform::DesktopAnalytics analytics([&] { return collector.Url("/v1/events"); });
    analytics.LogEvent("level_start", {{"level", std::string("3")}});
    analytics.LogEvent("player_share", {});
    analytics.LogEvent("bad name!", {});
    analytics.LogEvent("ad_impression", {{"value", 0.0012}, {"count", 2LL}});
    // Four events were logged, but the name with a space and an exclamation mark is dropped at
    // once and does not wait for the batch.
    EXPECT_EQ(analytics.waiting(), 3u);
    // The lock is held only for a single look. Holding it across the wait would block the handler,
    // and the batch could not arrive.
    ASSERT_TRUE(Until([&] {
        std::lock_guard lock(mutex);
        return !batches.empty();
    }));
    // Gives a second batch time to show up, or the check for exactly one could pass too early.
    Frames(5);
    std::lock_guard lock(mutex);
    ASSERT_EQ(batches.size(), 1u);
    auto& events = batches[0]["events"];
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["name"], "level_start");
    EXPECT_EQ(events[0]["parameters"]["level"], "3");
    // An event without parameters leaves the key out instead of sending an empty object.
    EXPECT_FALSE(events[1].contains("parameters"));
    EXPECT_DOUBLE_EQ(events[2]["parameters"]["value"].get<double>(), 0.0012);
    EXPECT_EQ(events[2]["parameters"]["count"], 2);
    EXPECT_EQ(CountLog("analytics: level_start level=3"), 1);
    EXPECT_EQ(CountLog("analytics: ad_impression value=0.0012 count=2"), 1);
    EXPECT_EQ(CountLog("event name 'bad name!'"), 1);
}

TEST_F(ServicesClientTest, TheServicesAcceptWhatAnalyticsSends) {
    auto services = StartServices();
    ASSERT_TRUE(services);
    std::string base = services->BaseUrl();
    platform::DesktopAnalytics analytics([base] { return base + "/v1/events"; });
    for (int i = 0; i < 130; ++i) analytics.LogEvent("level_start", {{"level", std::to_string(i)}});
    std::vector<platform::AnalyticsParameter> many;
    // Thirty parameters are over the limit of 25. That is logged once, and the event must still
    // not cause a failed delivery.
    for (int i = 0; i < 30; ++i) many.push_back({"p" + std::to_string(i), static_cast<long long>(i)});
    analytics.LogEvent("crowded", many);
    // Events wait for a frame to send them. Without these frames the check below could find
    // nothing in flight before the first request had started.
    Frames(2);
    ASSERT_TRUE(Until([&] { return engine::WebRequest::InFlight() == 0 && engine::MainThreadDispatcher::Pending() == 0; }));
    Frames(2);
    EXPECT_EQ(CountLog("not delivered"), 0);
    EXPECT_EQ(CountLog("more than 25 parameters"), 1);
}
