// The leaderboard's client against the real services, and against a loopback server for odd answers.
#include <mutex>

#include <nlohmann/json.hpp>

#include "OnlineFixture.h"
#include "engine/BuildScope.h"
#include "engine/MainThreadDispatcher.h"
#include "engine/storage/Preferences.h"
#include "platform/DesktopDocumentStore.h"
#include "platform/DesktopSignIn.h"
#include "platform/FakeRemoteConfig.h"
#include "progress/DataManager.h"
#include "services/BuiltInLeaderboard.h"
#include "services/LeaderboardAnswer.h"
#include "services/NimboController.h"
#include "services/RankingController.h"

namespace {

using Json = nlohmann::json;

// Plays starts of the game against the real services, with a second server that can stand in for
// the leaderboard, geolocation and rank addresses. The store and the DataManager live as long as
// the test, while StartGame creates the two controllers anew and Restart destroys them, so what
// one start keeps is there for the next.
class RankingControllerTest : public OnlineFixture {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        services = StartServices();
        ASSERT_TRUE(services);
        // The preferences live in the scratch folder, so each test begins with an empty store and
        // leaves nothing behind on the machine.
        store = std::make_unique<engine::Preferences>(scratch.path / "preferences.sqlite");
        DataManagerDef def;
        def.preferences = store.get();
        def.dataDirectory = std::filesystem::path(TOFU_SOURCE_DIR) / "data";
        def.iconDirectory = std::filesystem::path(TOFU_SOURCE_DIR) / "assets/IconShop";
        data = engine::GameObject::Create("DataManager")->AddComponent<DataManager>(def);
        // The odd answers' server: the leaderboard and the own rank say what the test wants.
        odd.server.Get("/", [this](const httplib::Request&, httplib::Response& res) {
            // Handlers run on the server's threads, so the count and the answer are used under the
            // mutex, which LeaderboardRequests also takes.
            std::lock_guard lock(mutex);
            ++leaderboardRequests;
            res.set_content(leaderboardAnswer, "application/json");
        });
        odd.server.Get("/json.gp", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mutex);
            res.set_content(geolocationAnswer, "application/json");
        });
        odd.server.Get(R"(/v1/rank/(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            res.status = rankStatus;
            // rankAnswer is a format string: {uid} becomes the uid captured from the path, and
            // literal JSON braces have to be doubled or fmt would read them as fields.
            // fmt::runtime is needed because tests swap the string while running.
            res.set_content(fmt::format(fmt::runtime(rankAnswer), fmt::arg("uid", req.matches[1].str())),
                            "application/json");
        });
        odd.Start();
    }

    // One start of the game on this device: sign-in, remote values, then the leaderboard's start-up,
    // until its push has been decided and answered.
    RankingController* StartGame(bool oddServer = false) {
        std::string base = services->BaseUrl();
        auto signIn = std::make_shared<platform::DesktopSignIn>(*store, [base] { return base + "/v1/auth/anonymous"; });
        auto remote = std::make_shared<platform::FakeRemoteConfig>();
        remote->serverValues = remoteValues;
        {
            engine::BuildScope scope;
            nimbo = engine::GameObject::Create("NimboController")->AddComponent<NimboController>();
            nimbo->defaultParams = {{"RankingFetchTime", "0"}};
            nimbo->remoteConfigService = remote;
            nimbo->signInService = signIn;
            nimbo->documentStore = std::make_shared<platform::DesktopDocumentStore>(
                [base] { return base + "/v1"; }, [signIn] { return signIn->CurrentUser(); });
        }
        // Sign-in and key generation must be over before the ranking controller exists. Tests also
        // rely on this wait when they dereference nimbo->uid() right after StartGame.
        EXPECT_TRUE(Until([&] { return nimbo->authed.load() && nimbo->keysGenerated; }));
        engine::BuildScope scope;
        ranking = engine::GameObject::Create("RankingController")->AddComponent<RankingController>();
        ranking->dataManager = data;
        ranking->nimbo = nimbo;
        ranking->preferences = store.get();
        ranking->flagDirectory = std::filesystem::path(TOFU_SOURCE_DIR) / "assets/flag";
        // Only the three ranking addresses move to the scripted server. Sign-in and the player's
        // document still go to the real services, so a push works in both modes.
        std::string answers = oddServer ? odd.Url() : base;
        ranking->top100Url = answers + "/";
        ranking->geolocationUrl = answers + "/json.gp";
        ranking->rankUrl = answers + "/v1/rank";
        return ranking;
    }

    // Every request on its way has been answered and handled.
    void Settle() {
        // Waits for a push check that no earlier Settle has counted. The first call needs the
        // count to pass 0, the next one to pass what was stored below. Each call therefore needs a
        // new start or a PushRankingData before it; without one the wait runs out and the test
        // fails.
        EXPECT_TRUE(Until([&] { return CountLog("------------ START PUSH DATA") > pushChecks; }));
        // Takes the current total instead of adding one, so several checks logged since the last
        // call are all used up here.
        pushChecks = CountLog("------------ START PUSH DATA");
        // Both counts must be zero in the same look: a request can be finished on the network
        // while its answer still waits for the main thread to handle it.
        EXPECT_TRUE(Until([&] { return engine::WebRequest::InFlight() == 0 && engine::MainThreadDispatcher::Pending() == 0; }));
        Frames(2);
    }

    Json ServerDocument(const std::string& uid) {
        auto page = engine::WebRequest::Get(services->BaseUrl() + "/v1/data/" + uid);
        EXPECT_TRUE(Until([&] { return page.isDone(); }));
        // With exceptions off, a body that is not JSON gives a discarded value, so the caller's
        // comparison fails instead of the parse throwing.
        return Json::parse(page.value().body, nullptr, false);
    }

    int LeaderboardRequests() {
        std::lock_guard lock(mutex);
        return leaderboardRequests;
    }

    // The next start, a few seconds later (a refresh period of 0 minutes is over once time has passed).
    void Restart() {
        // Only the two controllers go. The DataManager and the store stay, and with them the
        // player's record, the fetch time and the kept leaderboard answer. The log stays too, so
        // log counts in the tests run over all starts.
        engine::Destroy(&nimbo->gameObject());
        engine::Destroy(&ranking->gameObject());
        Seconds(2);
    }

    RunningServices services;
    LoopbackServer odd;
    std::mutex mutex;
    std::string leaderboardAnswer = "[]";
    std::string geolocationAnswer = R"({"geoplugin_countryCode": "VN", "geoplugin_countryName": "Vietnam"})";
    std::string rankAnswer = R"({{"uid": "{uid}", "score": 120, "rank": 37, "total": 5012}})";
    int rankStatus = 200;
    int leaderboardRequests = 0;
    std::map<std::string, std::string> remoteValues;
    std::unique_ptr<engine::Preferences> store;
    DataManager* data = nullptr;
    NimboController* nimbo = nullptr;
    RankingController* ranking = nullptr;
    // Push checks already accounted for by Settle. It is not reset by Restart, because the log it
    // is compared with is not cleared either.
    int pushChecks = 0;
};

}  // namespace

// Two starts are needed because the leaderboard is asked before the player's entry is pushed: the
// first start gets an empty list and writes the entry, and the second finds that entry and has
// nothing new to write.
TEST_F(RankingControllerTest, TheFirstStartAsksPushesTheEntryAndAnUnchangedStartWritesNothing) {
    StartGame();
    Settle();
    EXPECT_TRUE(Logged("start ranking controller"));
    EXPECT_TRUE(Logged("start get data????"));
    std::string uid = *nimbo->uid();
    EXPECT_TRUE(Logged("Start generate leaderboard " + uid));
    EXPECT_TRUE(Logged("------------ PUSHING DATA"));
    // JSON equality ignores the order of keys but not extra ones, so the stored document must hold
    // exactly these five fields.
    Json expected = {{"uid", uid}, {"displayName", "Quelpa Cat"}, {"avatarId", 1}, {"score", 0}, {"country", "us"}};
    EXPECT_EQ(ServerDocument(uid), expected);
    EXPECT_EQ(data->playerData.ranking.displayName, "Quelpa Cat");
    EXPECT_EQ(data->playerData.ranking.country, "us");
    EXPECT_GT(data->playerData.rankingFetchTime, 0);
    EXPECT_NE(store->GetString("PlayerData").find("\"displayName\":\"Quelpa Cat\""), std::string::npos) << "saved";
    EXPECT_FALSE(ranking->listsServiceEntries()) << "the empty leaderboard of the first start lists the built-in ten";

    Restart();
    StartGame();
    Settle();
    // The count covers both starts, so 1 means that the push of the first start is still the only
    // one.
    EXPECT_EQ(CountLog("------------ PUSHING DATA"), 1) << "nothing changed since the last push";
    ASSERT_TRUE(ranking->listsServiceEntries()) << "the second start finds the player on the leaderboard";
    std::vector<RankingUser> listed = ranking->ListedEntries();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].uid, uid);
    EXPECT_EQ(listed[0].rank, 1);
}

// The player's record keeps a copy of the last entry that was written, and a push compares against
// it. The copy may change only after a successful write; if a failed one changed it too, the next
// push would find no difference and the new score would be lost.
TEST_F(RankingControllerTest, ANicknameOnlyChangePushesAndAFailedWriteLeavesTheEntryForTheNextPush) {
    StartGame();
    Settle();
    std::string uid = *nimbo->uid();
    data->playerData.nickname = "Tofu Queen";
    ranking->PushRankingData();
    Settle();
    // One push came from the start and the second from the nickname, although score, skin and
    // country stayed the same.
    EXPECT_EQ(CountLog("------------ PUSHING DATA"), 2);
    EXPECT_EQ(ServerDocument(uid)["displayName"], "Tofu Queen");
    EXPECT_EQ(data->playerData.ranking.displayName, "Tofu Queen");
    EXPECT_NE(store->GetString("PlayerData").find("Tofu Queen"), std::string::npos) << "saved after the push";

    data->playerData.highScore = 77;
    data->playerData.PLAYER_SKIN = "cat_12";
    // Stopping the services makes the coming write fail, while the push itself is still decided
    // and logged.
    services.reset();
    ranking->PushRankingData();
    Settle();
    EXPECT_EQ(data->playerData.ranking.score, 0) << "not refreshed by a failed write";
    EXPECT_EQ(data->playerData.ranking.avatarId, 1);

    ranking->OnApplicationQuit();
    // The four are the start, the nickname, the failed write and this one. The last is made only
    // because the failed write left score 0 in the copy while highScore is 77.
    EXPECT_EQ(CountLog("------------ PUSHING DATA"), 4) << "the next push (at quit) tries again";
}

TEST_F(RankingControllerTest, APeriodNotYetOverAsksNothingAndListsTheKeptAnswer) {
    remoteValues["RankingFetchTime"] = "1440";
    leaderboardAnswer = R"([{"uid": "Aaaa1", "displayName": "Kept", "avatarId": 3, "score": 40, "country": "jp"}])";
    data->playerData.rankingFetchTime = 0;
    StartGame(true);
    Settle();
    EXPECT_EQ(LeaderboardRequests(), 1) << "never asked before";
    double askedAt = data->playerData.rankingFetchTime;

    Restart();
    // Fetch times are in seconds and the period is in minutes: 10 * 3600 = 36000 seconds have
    // passed of 1440 * 60 = 86400, so this start must use the kept answer.
    data->playerData.rankingFetchTime = askedAt - 10 * 3600;  // ten hours ago
    StartGame(true);
    Settle();
    EXPECT_EQ(LeaderboardRequests(), 1) << "1440 minutes are not over";
    EXPECT_TRUE(Logged("WTF????"));
    EXPECT_EQ(data->playerData.rankingFetchTime, askedAt - 10 * 3600) << "moves only with a request";
    ASSERT_TRUE(ranking->listsServiceEntries());
    EXPECT_EQ(ranking->ListedEntries().at(0).displayName, "Kept");

    // A last request "in the future" (the clock was set back) does not hold the refresh off.
    Restart();
    data->playerData.rankingFetchTime = askedAt + 3600;
    StartGame(true);
    Settle();
    EXPECT_EQ(LeaderboardRequests(), 2);

    // Nothing kept: the built-in list.
    data->playerData.rankingFetchTime = RankingController::LocalNow();
    store->DeleteKey(RankingController::kCacheKey);
    Restart();
    StartGame(true);
    Settle();
    EXPECT_FALSE(ranking->listsServiceEntries());
    EXPECT_EQ(ranking->ListedEntries().size(), 10u);
}

TEST_F(RankingControllerTest, TheServicesEntriesAreListedRankedAndTheRecordKeepsTheBuiltInCopy) {
    // The entries come out of score order, and the second place claims rank 9. The client sorts by
    // score and counts the ranks itself, so 90, 50, 10 become 1, 2, 3 and the 9 is ignored.
    // Country codes are lowered, FR to fr, and a missing one becomes "unknow".
    leaderboardAnswer = R"([
        {"uid": "Bbbb2", "displayName": "Second", "avatarId": 2, "score": 50, "country": "FR", "rank": 9},
        {"uid": "Aaaa1", "displayName": "First", "avatarId": 1, "score": 90, "country": "jp"},
        {"uid": "Cccc3", "displayName": "Third", "avatarId": 3, "score": 10}])";
    StartGame(true);
    Settle();
    std::vector<RankingUser> listed = ranking->ListedEntries();
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].displayName, "First");
    EXPECT_EQ(listed[1].country, "fr");
    EXPECT_EQ(listed[1].rank, 2);
    EXPECT_EQ(listed[2].country, "unknow");
    ASSERT_EQ(data->playerData.leaderboard.size(), 10u) << "the record's copy is the built-in list";
    EXPECT_EQ(data->playerData.leaderboard[0].score, 828);
    EXPECT_FALSE(data->playerData.leaderboard[0].country) << "the copy has no countries";
    EXPECT_EQ(ranking->countryData->CountryCode(), "vn");
    EXPECT_EQ(ranking->RankSelf().country, "vn");
    ASSERT_TRUE(ranking->GetFlagByCountryCode("vn"));
    EXPECT_EQ(ranking->GetFlagByCountryCode("vn")->name, "vn");
    // A code without a flag gets the "unknow" flag instead of null, so callers can use the result
    // for a code they did not check.
    EXPECT_EQ(ranking->GetFlagByCountryCode("zz")->name, "unknow");
    EXPECT_EQ(ranking->countries.size(), 50u);

    // The same request answering an empty list: the record and the listing stay as they were.
    Restart();
    leaderboardAnswer = "[]";
    // Emptied by hand so that a refill would show: after a start with an empty answer, the record
    // must still be empty.
    data->playerData.leaderboard.clear();
    // An answer that is not JSON leaves countryData unset, and the player's own country then falls
    // back to "unknow".
    geolocationAnswer = "<html>busy</html>";
    StartGame(true);
    Settle();
    EXPECT_TRUE(data->playerData.leaderboard.empty());
    EXPECT_FALSE(ranking->listsServiceEntries());
    EXPECT_FALSE(ranking->countryData);
    EXPECT_EQ(ranking->RankSelf().country, "unknow");
}

TEST_F(RankingControllerTest, TheOwnRankComesFromTheServicesOrNotAtAll) {
    StartGame(true);
    Settle();
    // Each call sends a new request, so a change to rankStatus or rankAnswer takes effect with the
    // next call.
    auto rank = [&] {
        auto place = ranking->RequestSelfRank();
        EXPECT_TRUE(Until([&] { return place.isDone(); }));
        return place.value();
    };
    EXPECT_EQ(rank(), 37);
    rankStatus = 404;
    rankAnswer = R"({{"error": "no scored document for this user"}})";
    EXPECT_EQ(rank(), std::nullopt);
    rankStatus = 200;
    // All four answers come with status 200, so the content alone must rule them out: a uid other
    // than the one asked for, a negative rank, rank 12 among only 5 players, and an array where an
    // object is expected.
    for (const char* answer : {R"({{"uid": "someoneElse", "rank": 3, "total": 9}})", R"({{"uid": "{uid}", "rank": -3}})",
                               R"({{"uid": "{uid}", "rank": 12, "total": 5}})", R"([1, 2])"}) {
        rankAnswer = answer;
        EXPECT_EQ(rank(), std::nullopt) << answer;
    }
    ranking->rankUrl = "";  // no services
    platform::Settings::Shared().servicesBaseUrl.clear();
    EXPECT_EQ(rank(), std::nullopt);
}

TEST(LeaderboardAnswerTest, MalformedAnswersAreRefusedAndMalformedEntriesLeftOut) {
    // One byte over the limit, the shortest name that has to be refused.
    std::string longName(LeaderboardAnswer::kMaxNameBytes + 1, 'x');
    std::string many = "[";
    // Each of the 10000 entries is well formed by itself, so only the size of the answer can be
    // the reason to refuse it.
    for (int i = 0; i < 10000; ++i) many += fmt::format("{}{{\"uid\":\"U{}\",\"score\":{}}}", i ? "," : "", i, i);
    many += "]";
    // Two kinds of failure are kept apart. A body that is not an array, or is too large, gives no
    // result at all. Inside a usable array a bad entry is only skipped, so an array of nothing but
    // bad entries gives an empty list. A repeated uid counts once, and 99999999999 is refused as a
    // score because it lies beyond the 32-bit range.
    struct Case {
        std::string body;
        int entries;  // -1: the answer is unusable
    } cases[] = {
        {"", -1},
        {"null", -1},
        {R"({"uid": "Aaaa1", "score": 5})", -1},
        {"[1, 2, 3]", 0},
        {many, -1},
        {R"([{"uid": "Aaaa1", "score": "5"}])", 0},
        {R"([{"uid": 7, "score": 5}])", 0},
        {R"([{"uid": "Aa/../b", "score": 5}])", 0},
        {R"([{"uid": "Aaaa1", "score": -1}])", 0},
        {R"([{"uid": "Aaaa1", "score": 99999999999}])", 0},
        {R"([{"uid": "Aaaa1", "score": 5.5}])", 0},
        {R"([{"uid": "Aaaa1", "score": 5, "country": "USA"}])", 0},
        {R"([{"uid": "Aaaa1", "score": 5, "country": "u1"}])", 0},
        {R"([{"uid": "Aaaa1", "score": 5, "avatarId": "cat"}])", 0},
        {R"([{"uid": "Aaaa1", "score": 5, "displayName": ")" + longName + R"("}])", 0},
        {R"([{"uid": "Aaaa1", "score": 5}, {"uid": "Aaaa1", "score": 9}])", 1},
        {R"([{"uid": "Aaaa1", "score": 5, "country": "unknow"}, {"uid": "Bbbb2", "score": 1, "country": "Vn"}])", 2},
    };
    for (const Case& c : cases) {
        auto entries = LeaderboardAnswer::Read(c.body);
        // Messages show only the first 80 characters, or a failure with the 10000-entry body would
        // flood the output.
        if (c.entries < 0) {
            EXPECT_FALSE(entries) << c.body.substr(0, 80);
        } else {
            ASSERT_TRUE(entries) << c.body.substr(0, 80);
            EXPECT_EQ(static_cast<int>(entries->size()), c.entries) << c.body.substr(0, 80);
        }
    }
}

TEST_F(RankingControllerTest, APlayerBelowTheHundredListedGetsTheServicesCountedRank) {
    httplib::Client client(services->BaseUrl());
    // Fills the board with a hundred other players scoring 10, 20, up to 1000. Each signs in for a
    // uid and token of its own, and the token is sent along when that uid's document is written.
    for (int i = 1; i <= 100; ++i) {
        auto made = client.Post("/v1/auth/anonymous", "", "application/json");
        ASSERT_TRUE(made && made->status == 200);
        Json user = Json::parse(made->body);
        std::string uid = user["uid"];
        httplib::Headers token = {{"Authorization", "Bearer " + user["token"].get<std::string>()}};
        Json entry = {{"uid", uid}, {"displayName", "P" + std::to_string(i)}, {"score", i * 10}};
        auto put = client.Put("/v1/data/" + uid, token, entry.dump(), "application/json");
        ASSERT_TRUE(put && put->status == 200);
    }
    StartGame();
    Settle();  // asked before the push: the hundred others, then the player's entry (score 0) is written
    Restart();
    StartGame();
    Settle();
    std::vector<RankingUser> listed = ranking->ListedEntries();
    ASSERT_EQ(listed.size(), 100u);
    EXPECT_EQ(listed.front().score, 1000);
    // The player's entry with score 0 is already stored when the second start asks, yet the list
    // stops at a hundred, so the player's place can't be read from it.
    for (const RankingUser& user : listed) ASSERT_NE(user.uid, nimbo->uid());
    auto place = ranking->RequestSelfRank();
    ASSERT_TRUE(Until([&] { return place.isDone(); }));
    // All hundred others score at least 10 against the player's 0, which makes the place 100 + 1.
    EXPECT_EQ(place.value(), 101);
}
