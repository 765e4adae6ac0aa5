/*
 * Drives a NimboController through fetching its remote settings and reads the result back from its
 * key table. A test makes the controller over a chosen service, may change its defaults, then runs
 * frames until keysGenerated says the table is built. Some tests use the desktop service against a
 * loopback server, others script the outcome with a fake. Typed lookups are tested by writing text
 * straight into the finished table, and event tracking through a recording analytics service.
 */
#include <nlohmann/json.hpp>

#include "OnlineFixture.h"
#include "engine/BuildScope.h"
#include "engine/storage/Preferences.h"
#include "platform/DesktopRemoteConfig.h"
#include "platform/FakeRemoteConfig.h"
#include "platform/FakeSignIn.h"
#include "platform/RecordingAnalytics.h"
#include "services/NimboController.h"

using platform::FakeRemoteConfig;
using platform::FetchStatus;

namespace {

// The controller starts its work by itself once frames run, so a test changes defaults, outcomes
// or listeners after Make but before the first wait. The analytics recorder is shared with the
// controllers a test makes.
class NimboControllerTest : public OnlineFixture {
protected:
    // A controller as the scene builds it: defaults from the settings, the given services.
    NimboController* Make(std::shared_ptr<platform::RemoteConfigService> service) {
        engine::BuildScope scope;
        auto* nimbo = engine::GameObject::Create("NimboController")->AddComponent<NimboController>();
        // The settings give four defaults, which is where the tables of 4 entries in these tests
        // come from.
        nimbo->defaultParams = NimboController::DefaultParamsFrom(platform::Settings());
        nimbo->remoteConfigService = std::move(service);
        nimbo->analyticsService = analytics;
        nimbo->signInService = std::make_shared<platform::FakeSignIn>();  // the sign-in has tests of its own
        return nimbo;
    }
    // The address is captured by value because the service asks for it after this call has
    // returned.
    std::shared_ptr<platform::DesktopRemoteConfig> Desktop(engine::Preferences& preferences, std::string url) {
        return std::make_shared<platform::DesktopRemoteConfig>(preferences, [url] { return url; });
    }
    // False means the wait ran out, so callers assert the result before they read the table.
    bool Ready(NimboController* nimbo) {
        return Until([&] { return nimbo->keysGenerated; });
    }
    std::shared_ptr<platform::RecordingAnalytics> analytics = std::make_shared<platform::RecordingAnalytics>();
};

// The values are typed JSON, but the table holds text: the number 30 arrives as "30".
// AdConfigParam names just one field, so the others show what a partial object is filled up with.
const char* kServerConfig = R"({
  "AdConfigParam": {"interGap": 40},
  "TestDevices": ["device-a", "device-b"],
  "RankingFetchTime": 30,
  "RestrictedAge": true
})";

}  // namespace

TEST_F(NimboControllerTest, ASuccessfulFetchActivatesAndBuildsTheKeyTableOnce) {
    auto services = StartServices(scratch.Write("config.json", kServerConfig).string());
    ASSERT_TRUE(services);
    engine::Preferences preferences(scratch.path / "preferences.sqlite");
    NimboController* nimbo = Make(Desktop(preferences, services->BaseUrl() + "/v1/config"));
    int announced = 0;
    // Starts true, so it turns false only if the listener ran and saw the flag unset. A listener
    // that tests keysGenerated inside the event therefore still finds it false.
    bool readyWhenAnnounced = true;
    nimbo->OnGeneratedKeys.Add([&] {
        ++announced;
        readyWhenAnnounced = nimbo->keysGenerated;
    });
    ASSERT_TRUE(Ready(nimbo));

    EXPECT_EQ(announced, 1);
    EXPECT_FALSE(readyWhenAnnounced) << "announced before the flag is set";
    EXPECT_EQ(nimbo->remoteConfigs.at("RankingFetchTime"), "30");
    EXPECT_EQ(nimbo->GetRemoteConfig<int>("RankingFetchTime", 0), 30);
    EXPECT_TRUE(nimbo->GetRemoteConfig<bool>("RestrictedAge", false));
    EXPECT_EQ(nimbo->GetRemoteConfig<std::vector<std::string>>("TestDevices", {}),
              (std::vector<std::string>{"device-a", "device-b"}));
    AdConfigParam ads = nimbo->GetRemoteConfig<AdConfigParam>("AdConfigParam", AdConfigParam());
    EXPECT_EQ(ads.interGap, 40);
    // The server sent only interGap, so this and blockCount are the built-in values.
    EXPECT_EQ(ads.appOpenGap, 20);
    EXPECT_EQ(ads.blockCount, 20);

    // The log tells the story in order.
    std::vector<std::string> expected = {"FetchDataAsync", "FetchComplete",
                                         "Nimbo Remoteconfig - Add: RankingFetchTime - 30"};
    auto at = logLines.begin();
    for (auto& line : expected) {
        // Each search resumes at the previous hit, so the lines must come in this order but others
        // may stand between them. Once one is missing, the search stays at the end and the later
        // ones are reported too.
        at = std::find(at, logLines.end(), line);
        EXPECT_NE(at, logLines.end()) << "missing or out of order: " << line;
    }
    EXPECT_TRUE(errorLines.empty());
    // The activated values are stored on the device, which is what lets a later start use them
    // offline.
    EXPECT_TRUE(preferences.HasKey(platform::DesktopRemoteConfig::kActivatedKey));

    nimbo->GenerateKeys();
    EXPECT_EQ(announced, 1) << "the table is built once";
}

TEST_F(NimboControllerTest, AFailedFetchKeepsTheDefaultsAndLogsFetchFailed) {
    engine::Preferences preferences(scratch.path / "preferences.sqlite");
    std::string dead = "http://127.0.0.1:" + std::to_string(DeadPort()) + "/v1/config";
    NimboController* nimbo = Make(Desktop(preferences, dead));
    ASSERT_TRUE(Ready(nimbo));
    EXPECT_TRUE(LoggedError("Fetch failed!"));
    EXPECT_EQ(nimbo->remoteConfigs.size(), 4u);
    EXPECT_EQ(nimbo->remoteConfigs.at("RestrictedAge"), "false");
    EXPECT_TRUE(Logged("Nimbo Remoteconfig - Add: RankingFetchTime - 0"));
    // The key is in the table with its registered default "0", and that wins over the caller's 7.
    // The caller's value comes back only for a key the table lacks, as in the next line.
    EXPECT_EQ(nimbo->GetRemoteConfig<int>("RankingFetchTime", 7), 0) << "the registered default";
    EXPECT_EQ(nimbo->GetRemoteConfig<int>("NotThere", 7), 7);
    EXPECT_EQ(nimbo->GetRemoteConfig<AdConfigParam>("AdConfigParam", AdConfigParam()).interGap, 25);
}

TEST_F(NimboControllerTest, ActivatedValuesAreThereAtTheNextStartEvenOffline) {
    auto services = StartServices(scratch.Write("config.json", kServerConfig).string());
    ASSERT_TRUE(services);
    {
        engine::Preferences preferences(scratch.path / "preferences.sqlite");
        NimboController* first = Make(Desktop(preferences, services->BaseUrl() + "/v1/config"));
        ASSERT_TRUE(Ready(first));
        // The controller goes, and a frame runs, before the block closes the preferences its
        // service was built on. The same file is opened again below.
        engine::Destroy(&first->gameObject());
        Frames(1);
    }
    // With the server gone, the 30 below can come only from the preferences file, as the
    // registered default is 0.
    services.reset();

    engine::Preferences reopened(scratch.path / "preferences.sqlite");
    NimboController* second = Make(Desktop(reopened, "http://127.0.0.1:" + std::to_string(DeadPort()) + "/"));
    ASSERT_TRUE(Ready(second));
    EXPECT_TRUE(LoggedError("Fetch failed!"));
    EXPECT_EQ(second->GetRemoteConfig<int>("RankingFetchTime", 0), 30);
    EXPECT_TRUE(second->GetRemoteConfig<bool>("RestrictedAge", false));
}

TEST_F(NimboControllerTest, GarbageAnswersCountAsFailedFetches) {
    LoopbackServer odd;
    odd.server.Get("/text", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html>hello</html>", "text/html");
    });
    // Valid JSON, but entries is a list where an object of keys and values is needed.
    odd.server.Get("/list", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"entries": ["RankingFetchTime", "30"]})", "application/json");
    });
    // The body alone would be a good answer, so only the status 500 can make this fetch fail.
    odd.server.Get("/error", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content(R"({"entries": {"RankingFetchTime": "30"}})", "application/json");
    });
    odd.Start();
    for (const char* path : {"/text", "/list", "/error"}) {
        // Each path gets its own store, so nothing kept by one case can reach the next. Adding 1
        // skips the slash: "/text" becomes "ptext.sqlite".
        engine::Preferences preferences(scratch.path / (std::string("p") + (path + 1) + ".sqlite"));
        auto service = Desktop(preferences, odd.Url(path));
        service->SetDefaults({{"RankingFetchTime", "0"}});
        auto fetch = service->Fetch(0);
        ASSERT_TRUE(Until([&] { return fetch.isDone(); })) << path;
        EXPECT_EQ(fetch.value(), FetchStatus::Failure) << path;
        EXPECT_EQ(service->LastFetchStatus(), FetchStatus::Failure) << path;
        // Activating after a failed fetch changes nothing, so the registered default is still
        // read.
        service->Activate();
        EXPECT_EQ(service->GetValue("RankingFetchTime"), "0") << path;
    }
}

TEST_F(NimboControllerTest, ThePendingOutcomeIsLoggedAndTheTableStillBuilt) {
    auto fake = std::make_shared<FakeRemoteConfig>();
    fake->nextFetchStatus = FetchStatus::Pending;
    NimboController* nimbo = Make(fake);
    ASSERT_TRUE(Ready(nimbo));
    EXPECT_TRUE(LoggedError("Fetch pending!"));
    // Only a successful fetch is activated; the table is built from the defaults all the same.
    EXPECT_EQ(fake->activateCalls, 0);
    EXPECT_EQ(fake->lastMinimumCacheAge, 0) << "always asks the server";
    EXPECT_EQ(nimbo->remoteConfigs.size(), 4u);
}

TEST_F(NimboControllerTest, WithoutDefaultsNothingIsRegisteredOrFetched) {
    auto fake = std::make_shared<FakeRemoteConfig>();
    NimboController* nimbo = Make(fake);
    // Cleared before any frame runs, so the controller starts with nothing to register.
    nimbo->defaultParams.clear();
    Seconds(1);
    EXPECT_EQ(fake->setDefaultsCalls, 0);
    EXPECT_EQ(fake->fetchCalls, 0);
    // Without defaults the flag does not get set, so code that waits for it would go on waiting.
    EXPECT_FALSE(nimbo->keysGenerated);
}

TEST_F(NimboControllerTest, ARepeatedDefaultKeyIsReportedAndTheFirstKept) {
    auto fake = std::make_shared<FakeRemoteConfig>();
    NimboController* nimbo = Make(fake);
    nimbo->defaultParams = {{"RankingFetchTime", "5"}, {"RankingFetchTime", "9"}};
    ASSERT_TRUE(Ready(nimbo));
    EXPECT_EQ(CountLog("repeated default key RankingFetchTime"), 1);
    // The "9" is dropped, so a repeated key cannot override the earlier entry.
    EXPECT_EQ(fake->lastDefaults, (platform::RemoteConfigDefaults{{"RankingFetchTime", "5"}}));
}

TEST_F(NimboControllerTest, LookupsBeforeTheTableIsReadyGiveTheDefault) {
    auto fake = std::make_shared<FakeRemoteConfig>();
    fake->serverValues = {{"RankingFetchTime", "30"}};
    // The fetch is held open until ReleaseFetch, which leaves time to look up a key while no table
    // exists.
    fake->holdFetches = true;
    NimboController* nimbo = Make(fake);
    Seconds(0.5f);
    EXPECT_EQ(fake->fetchCalls, 1);
    EXPECT_FALSE(nimbo->keysGenerated);
    EXPECT_EQ(nimbo->GetRemoteConfig<int>("RankingFetchTime", 0), 0);
    fake->ReleaseFetch();
    ASSERT_TRUE(Ready(nimbo));
    EXPECT_EQ(nimbo->GetRemoteConfig<int>("RankingFetchTime", 0), 30);
}

TEST_F(NimboControllerTest, TypedLookupsParseStrictlyAndFallBack) {
    auto fake = std::make_shared<FakeRemoteConfig>();
    NimboController* nimbo = Make(fake);
    // One entry is needed because the table is not built from empty defaults; the key itself is
    // not looked up.
    nimbo->defaultParams = {{"placeholder", "1"}};
    ASSERT_TRUE(Ready(nimbo));
    // A reference to the live table, so text written here is what the next lookup parses.
    auto& table = nimbo->remoteConfigs;

    struct IntCase {
        const char* text;
        int expected;
    };
    // Spaces around the number are accepted, but the text must otherwise be a whole number in
    // integer form: "30.0" is refused although its value is whole. 99999999999 is beyond the
    // 32-bit maximum of 2147483647 and gives the default instead of a wrapped number.
    for (auto [text, expected] : {IntCase{"30", 30}, IntCase{" 30 ", 30}, IntCase{"-4", -4}, IntCase{"30.5", 0},
                                  IntCase{"30.0", 0}, IntCase{"thirty", 0}, IntCase{"\"30\"", 0},
                                  IntCase{"99999999999", 0}, IntCase{"", 0}, IntCase{"true", 0}}) {
        table["RankingFetchTime"] = text;
        EXPECT_EQ(nimbo->GetRemoteConfig<int>("RankingFetchTime", 0), expected) << "'" << text << "'";
    }

    struct BoolCase {
        const char* text;
        bool expected;
    };
    // Only the exact lower-case words count; "True", "1" and a quoted "true" are refused.
    for (auto [text, expected] : {BoolCase{"true", true}, BoolCase{"false", false}, BoolCase{"yes", false},
                                  BoolCase{"True", false}, BoolCase{"1", false}, BoolCase{"\"true\"", false}}) {
        table["RestrictedAge"] = text;
        EXPECT_EQ(nimbo->GetRemoteConfig<bool>("RestrictedAge", false), expected) << text;
    }
    // With false as the default, a refused text looks the same as a parsed false. A default of
    // true tells them apart.
    table["RestrictedAge"] = "yes";
    EXPECT_TRUE(nimbo->GetRemoteConfig<bool>("RestrictedAge", true)) << "the caller's default";

    using List = std::vector<std::string>;
    // Not empty, so that "[]", which parses to an empty list, differs from a refused text. A
    // single element that is not a string refuses the whole list, as ["a",1] shows.
    const List fallback = {"fallback"};
    struct ListCase {
        const char* text;
        List expected;
    };
    for (auto& [text, expected] : {ListCase{R"(["a","b"])", {"a", "b"}}, ListCase{"[]", {}},
                                   ListCase{"device-a", fallback}, ListCase{R"(["a",1])", fallback},
                                   ListCase{"null", fallback}, ListCase{R"({"a":"b"})", fallback}}) {
        table["TestDevices"] = text;
        EXPECT_EQ(nimbo->GetRemoteConfig<List>("TestDevices", fallback), expected) << text;
    }
    table.erase("TestDevices");
    EXPECT_TRUE(nimbo->GetRemoteConfig<List>("TestDevices", {}).empty());
}

TEST_F(NimboControllerTest, AdConfigParamTakesPresentFieldsAndFallsBackOnBadJson) {
    auto fake = std::make_shared<FakeRemoteConfig>();
    NimboController* nimbo = Make(fake);
    ASSERT_TRUE(Ready(nimbo));
    // Puts the text into the table and looks it up with a default marked by interGap -1. A result
    // of -1 means the text was refused as a whole, while a parsed object has its own or the
    // built-in value.
    auto read = [&](const char* text) {
        nimbo->remoteConfigs["AdConfigParam"] = text;
        AdConfigParam marked;
        marked.interGap = -1;  // shows when the caller's default came back
        return nimbo->GetRemoteConfig<AdConfigParam>("AdConfigParam", marked);
    };
    AdConfigParam partial = read(R"({"interGap": 40})");
    EXPECT_EQ(partial.interGap, 40);
    EXPECT_EQ(partial.appOpenGap, 20);
    EXPECT_EQ(partial.collapseGap, 20);
    EXPECT_EQ(partial.blockCount, 20);
    EXPECT_FALSE(partial.showNative);
    EXPECT_FALSE(partial.showCollapse);
    EXPECT_EQ(partial.baitRate, 0);

    // All known fields are present, and the unknown "extra" is ignored and does not spoil the
    // object.
    AdConfigParam full = read(
        R"({"interGap":30,"appOpenGap":15,"collapseGap":60,"blockCount":12,"showNative":true,"showCollapse":true,"baitRate":0.05,"extra":1})");
    EXPECT_EQ(full.appOpenGap, 15);
    EXPECT_EQ(full.collapseGap, 60);
    EXPECT_EQ(full.blockCount, 12);
    EXPECT_TRUE(full.showNative);
    EXPECT_TRUE(full.showCollapse);
    EXPECT_FLOAT_EQ(full.baitRate, 0.05f);

    // One bad field refuses the whole object. With {"showNative":1}, skipping just that field
    // would leave interGap at the built-in 25, but the caller's -1 comes back. Range counts as
    // well as type: 3000000000 is beyond a 32-bit integer, 1e300 is too large for a float, and
    // 1e400 is too large even for a double.
    for (const char* bad : {"{interGap: 40}", "[]", "null", "40", R"({"interGap":"40"})", R"({"interGap":40.5})",
                            R"({"showNative":1})", R"({"baitRate":"high"})", R"({"blockCount":3000000000})",
                            R"({"baitRate":1e300})", R"({"baitRate":1e400})", R"({"interGap":1e300})", ""}) {
        EXPECT_EQ(read(bad).interGap, -1) << bad;
    }
    // With the key gone, the caller's own default comes back, here a plain one with interGap 25.
    nimbo->remoteConfigs.erase("AdConfigParam");
    EXPECT_EQ(nimbo->GetRemoteConfig<AdConfigParam>("AdConfigParam", AdConfigParam()).interGap, 25);
}

TEST_F(NimboControllerTest, AFailedFirstStartGivesEveryReaderItsDefault) {
    auto fake = std::make_shared<FakeRemoteConfig>();
    fake->nextFetchStatus = FetchStatus::Failure;
    // The fake has a value to offer, but the failed fetch must keep it out, so the lookup below
    // gives 0 and not 30.
    fake->serverValues = {{"RankingFetchTime", "30"}};
    NimboController* nimbo = Make(fake);
    // The only registered key. The other three lookups miss the table and return what the caller
    // passed.
    nimbo->defaultParams = {{"AdConfigParam", "{}"}};
    ASSERT_TRUE(Ready(nimbo));
    EXPECT_TRUE(LoggedError("Fetch failed!"));
    EXPECT_EQ(nimbo->GetRemoteConfig<int>("RankingFetchTime", 0), 0);
    EXPECT_FALSE(nimbo->GetRemoteConfig<bool>("RestrictedAge", false));
    EXPECT_TRUE(nimbo->GetRemoteConfig<std::vector<std::string>>("TestDevices", {}).empty());
    // The text "{}" parses as an object without fields, so blockCount has its built-in value.
    EXPECT_EQ(nimbo->GetRemoteConfig<AdConfigParam>("AdConfigParam", AdConfigParam()).blockCount, 20);
}

TEST_F(NimboControllerTest, TrackEventForwardsEveryOverloadInOrder) {
    NimboController* nimbo = Make(std::make_shared<FakeRemoteConfig>());
    nimbo->TrackEvent("player_share");
    nimbo->TrackEvent("level_start", "level", "3");
    nimbo->TrackEvent("counted", "times", 4);
    nimbo->TrackEvent("ad_impression", {{"ad_platform", std::string("house")}, {"value", 0.0012}});
    // No frame runs between the calls and this check, so events are forwarded at once. The count
    // is asserted because the lines below index into the list.
    ASSERT_EQ(analytics->events.size(), 4u);
    EXPECT_EQ(analytics->events[0].name, "player_share");
    EXPECT_TRUE(analytics->events[0].parameters.empty());
    EXPECT_EQ(analytics->events[1].parameters[0].name, "level");
    EXPECT_EQ(std::get<std::string>(analytics->events[1].parameters[0].value), "3");
    // The int argument is recorded as long long, and std::get throws if the value holds another
    // type. The "3" above stays a string and is not turned into a number.
    EXPECT_EQ(std::get<long long>(analytics->events[2].parameters[0].value), 4);
    auto& impression = analytics->events[3].parameters;
    ASSERT_EQ(impression.size(), 2u);
    EXPECT_EQ(impression[0].name, "ad_platform");
    EXPECT_EQ(std::get<std::string>(impression[0].value), "house");
    EXPECT_DOUBLE_EQ(std::get<double>(impression[1].value), 0.0012);
}
