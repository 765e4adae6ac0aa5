#include "ads/AdRevenueReporter.h"
#include "ads/AdsFixture.h"

namespace {
class RevenueTest : public AdsFixture {};

// Keeps the parameters' order, so comparing with a list checks the order as well as the names. The
// tests rely on that order when they read values by index.
std::vector<std::string> Names(const platform::RecordingAnalytics::Event& event) {
    std::vector<std::string> names;
    for (auto& parameter : event.parameters) names.push_back(parameter.name);
    return names;
}
}  // namespace

TEST_F(RevenueTest, ANativeRevenueMessageBecomesAnImpressionAndAnAttributionRecord) {
    StartAds(R"({"showNative":true})");
    // The empty waterfallInfo and the null dspName are part of the test: missing details must not
    // cause the message to be dropped.
    plugin->Answer("OnNativeAdRevenue",
                   R"({"adUnitId":"unit-native","adFormat":"NATIVE","networkName":"HouseAds","networkPlacement":"p",)"
                   R"("placement":"home","creativeId":"c1","revenue":0.0012,"revenuePrecision":"exact",)"
                   R"("waterfallInfo":"","latencyMillis":120,"dspName":null})");
    // The check is fatal because the lines below index into the list.
    ASSERT_EQ(analytics->events.size(), 1u);
    const auto& event = analytics->events[0];
    EXPECT_EQ(event.name, "ad_impression");
    EXPECT_EQ(Names(event), (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"}));
    EXPECT_EQ(std::get<std::string>(event.parameters[0].value), "Kova");
    EXPECT_EQ(std::get<std::string>(event.parameters[1].value), "HouseAds");
    EXPECT_EQ(std::get<std::string>(event.parameters[2].value), "unit-native");
    EXPECT_EQ(std::get<std::string>(event.parameters[3].value), "NATIVE");
    // Reading the value as a double also checks its type: a number sent as text would throw here.
    EXPECT_DOUBLE_EQ(std::get<double>(event.parameters[4].value), 0.0012);
    EXPECT_EQ(std::get<std::string>(event.parameters[5].value), "USD");

    ASSERT_EQ(attribution->revenues.size(), 1u);
    EXPECT_DOUBLE_EQ(attribution->revenues[0].revenue, 0.0012);
    EXPECT_EQ(attribution->revenues[0].currency, "USD");
    EXPECT_EQ(attribution->revenues[0].adRevenueNetwork, "HouseAds");
    // The message carries two placements. The record takes "home" from placement, not "p" from
    // networkPlacement.
    EXPECT_EQ(attribution->revenues[0].adRevenuePlacement, "home");
    EXPECT_EQ(attribution->revenues[0].source, platform::AttributionService::MediationRevenueSource);
}

TEST_F(RevenueTest, AnUnreadableRevenueMessageIsDropped) {
    StartAds();
    // Each message fails in its own way: empty, an array where an object is expected, text as
    // revenue, broken JSON, a negative amount, and a number too large for a double. They go
    // through one running controller, so each must also leave it able to take the next.
    for (const char* message : {"", "[1,2]", R"({"revenue":"lots"})", "{broken", R"({"revenue":-0.5})",
                                R"({"revenue":1e400})"}) {
        plugin->Answer("OnNativeAdRevenue", message);
    }
    EXPECT_TRUE(analytics->events.empty());
    EXPECT_TRUE(attribution->revenues.empty());
}

TEST_F(RevenueTest, MediationImpressionsOfEveryFormatAreReported) {
    StartAds();
    for (auto format : {platform::AdFormat::AppOpen, platform::AdFormat::Banner, platform::AdFormat::Interstitial,
                        platform::AdFormat::Rewarded}) {
        platform::AdInfo info;
        info.adUnitId = "u";
        info.adFormat = platform::AdFormatName(format);
        info.networkName = "HouseAds";
        info.revenue = 0.5;
        network->PayImpression(format, info);
    }
    ASSERT_EQ(analytics->events.size(), 4u);
    // Events keep the order of the loop, so index 1 is the banner, and parameter 3 is the ad
    // format.
    EXPECT_EQ(std::get<std::string>(analytics->events[1].parameters[3].value), "BANNER");
    EXPECT_EQ(attribution->revenues.size(), 4u);
}

TEST_F(RevenueTest, TheAttributionTokenReachesTheServiceButNeverTheLog) {
    const std::string token = "tok-3f9a1c77e2";
    // The token and the environment must be in place before StartAds, since that is when the
    // attribution service receives its configuration.
    ads->attributionAppToken = token;
    ads->attributionEnvironment = platform::AttributionEnvironment::Production;
    StartAds(R"({"showNative":true})");
    ASSERT_EQ(attribution->configs.size(), 1u);
    EXPECT_EQ(attribution->configs[0].appToken, token);
    EXPECT_EQ(attribution->configs[0].environment, platform::AttributionEnvironment::Production);
    // Proves that the attribution step was logged at all; without this, an empty log would pass
    // the search for the token below.
    EXPECT_GT(CountLog("[KOVA AdsController] Initializing attribution"), 0);
    for (auto& line : logLines) EXPECT_EQ(line.find(token), std::string::npos) << line;
}

TEST(AdRevenueReporter, OutOfRangeLatencyStaysUnknown) {
    struct Case {
        // The text is pasted into the JSON as it stands, so the quotes in the last case make it a
        // JSON string.
        const char* latency;
        long long read;
    };
    // A whole number is accepted even when written as 120.0. Fractions, negatives, strings and
    // values beyond a long long, whose limit is about 9.22e18, all read as 0, which means unknown.
    // The range must be checked before the conversion, because converting an out-of-range double
    // to an integer is undefined in C++.
    for (Case c : {Case{"120", 120}, Case{"120.0", 120}, Case{"1e300", 0}, Case{"-1e300", 0},
                   Case{"9.3e18", 0}, Case{"-5", 0}, Case{"12.5", 0}, Case{"\"7\"", 0}}) {
        std::optional<platform::AdInfo> info =
            AdRevenueReporter::FromNativeJson(std::string(R"({"revenue":0.01,"latencyMillis":)") + c.latency + "}");
        // A bad latency costs only the latency: the message is still accepted and its revenue
        // kept.
        ASSERT_TRUE(info) << c.latency;
        EXPECT_EQ(info->latencyMillis, c.read) << c.latency;
        EXPECT_DOUBLE_EQ(info->revenue, 0.01);
    }
}

TEST(HouseAttributionTest, KeepsTheLatestRevenueWithinItsLimit) {
    platform::HouseAttribution attribution;
    // Enough to pass the limit several times, with a remainder so that the end does not fall on a
    // multiple of it. With a limit of 100 this would be 307 revenues, the last worth 306.
    const std::size_t told = platform::HouseAttribution::kKeptRevenues * 3 + 7;
    for (std::size_t i = 0; i < told; ++i) {
        platform::AttributionAdRevenue revenue;
        // The amount doubles as a serial number, so gaps and wrong order show up in the values.
        revenue.revenue = static_cast<double>(i);
        attribution.TrackAdRevenue(revenue);
    }
    ASSERT_LE(attribution.revenues.size(), platform::HouseAttribution::kKeptRevenues);
    // Old entries may be dropped in blocks, but at least half the limit must remain.
    EXPECT_GE(attribution.revenues.size(), platform::HouseAttribution::kKeptRevenues / 2);
    // Capacity is checked besides size, because a vector can hold on to more memory than its
    // entries need.
    EXPECT_LE(attribution.revenues.capacity(), platform::HouseAttribution::kKeptRevenues);
    EXPECT_DOUBLE_EQ(attribution.revenues.back().revenue, static_cast<double>(told - 1));
    for (std::size_t i = 1; i < attribution.revenues.size(); ++i) {
        EXPECT_DOUBLE_EQ(attribution.revenues[i].revenue, attribution.revenues[i - 1].revenue + 1);  // in order, none lost between
    }
}
