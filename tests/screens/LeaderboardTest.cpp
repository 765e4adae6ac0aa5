// The leaderboard screen over the built interface: rows, medals, the own row, the countdown.
#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include <httplib.h>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Trace.h"
#include "engine/net/WebRequest.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/storage/Preferences.h"
#include "platform/FakeRemoteConfig.h"
#include "platform/FakeSignIn.h"
#include "screens/Screens.h"
#include "screens/leaderboard/RankingItem.h"
#include "screens/leaderboard/RankingPanel.h"
#include "services/NimboController.h"
#include "services/RankingController.h"
#include "shell/ShellFixture.h"
#include "ui/UIController.h"

using namespace engine;

namespace {

// Drives the ranking panel inside the built interface, signed in as kMe through a fake sign-in and
// fake remote values. Services() comes before Build() in each test, because the panel draws what
// the two controllers made there give it. Open() then goes through the screen table, runs two
// frames and hands back the panel, whose rows are read as plain strings with Text() and
// Medalled(). The player's own data comes from Record(), set before the panel opens so that the
// own row is filled from it.
constexpr const char* kMe = "Me00000000000000000000000001";

class LeaderboardTest : public ShellFixture {
protected:
    // The controllers of the loading scene, signed in, with these remote values.
    void Services(std::map<std::string, std::string> values = {}) {
        // The user is set on the fake before any frame runs, so the controller starts with
        // somebody signed in and uid() gives kMe.
        auto signIn = std::make_shared<platform::FakeSignIn>();
        signIn->currentUser = platform::SignedInUser{kMe, "token"};
        auto remote = std::make_shared<platform::FakeRemoteConfig>();
        remote->serverValues = std::move(values);
        nimbo = GameObject::Create("NimboController")->AddComponent<NimboController>();
        // The default stands when a test passes no RankingFetchTime. A value handed to Services()
        // travels through the fake remote config instead, as 1440 does in the countdown test.
        nimbo->defaultParams = {{"RankingFetchTime", "0"}};
        nimbo->signInService = signIn;
        nimbo->remoteConfigService = remote;
        ranking = GameObject::Create("RankingController")->AddComponent<RankingController>();
        Frames(3);
    }

    // Uses EXPECT and not ASSERT because a function that returns a value cannot hold a fatal
    // assertion: ASSERT returns with no value. The cast is unchecked and relies on the
    // controller's rankingPanel being a RankingPanel.
    RankingPanel& Open() {
        EXPECT_TRUE(Screens::Open("leaderboard"));
        Frames(2);
        auto* panel = static_cast<RankingPanel*>(ui.controller->rankingPanel);
        EXPECT_TRUE(panel->IsShowing());
        return *panel;
    }

    // A row without the text object gives "(none)", so a comparison fails with a readable value
    // where a null pointer would end the whole run.
    static std::string Text(ui::Text* text) { return text ? text->text() : "(none)"; }
    // Reads the medal object's own active flag, so the answer does not depend on whether the panel
    // around it is showing.
    static bool Medalled(const RankingItem& row) { return row.medal->gameObject().activeSelf(); }

    NimboController* nimbo = nullptr;
    RankingController* ranking = nullptr;
};

}  // namespace

TEST_F(LeaderboardTest, TheBuiltInListGivesTenRowsMedalsOnTheFirstThreeAndTheOwnRowWithARoughRank) {
    Services();
    Build();
    Record().nickname = "Tofu <b>Fan</b>";
    // 300 lies below the 527 of the tenth row, so the player has no place in the list and gets a
    // rough rank, "100+", further down.
    Record().highScore = 300;
    RankingPanel& panel = Open();
    ASSERT_EQ(panel.top10.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        // Ranks are shown from 1 while the rows are indexed from 0: row 0 reads "1" and row 9
        // reads "10". Medals go by the index, so 0, 1 and 2 have one.
        EXPECT_EQ(Text(panel.top10[i]->txtRank), std::to_string(i + 1));
        EXPECT_EQ(Medalled(*panel.top10[i]), i < 3) << "row " << i + 1;
    }
    EXPECT_EQ(Text(panel.top1->txtName), Text(panel.top10[0]->txtName));
    EXPECT_EQ(Text(panel.top10[9]->txtScore), "527");
    EXPECT_EQ(Text(panel.self->txtName), "Tofu <b>Fan</b>") << "a name is plain text";
    EXPECT_FALSE(panel.self->txtName->richText);
    EXPECT_EQ(Text(panel.self->txtRank), "100+");
    EXPECT_EQ(Text(panel.self->txtScore), "300");
    EXPECT_FALSE(Medalled(*panel.self));
    EXPECT_EQ(sounds.size(), 1u) << "the door's tap";

    // Opening again leaves ten rows, not twenty.
    panel.Hide();
    Open();
    Frames(1);
    EXPECT_EQ(panel.top10.size(), 10u);
    // The container is counted as well as the vector: rows left behind from the first opening
    // would show here even if top10 had been emptied and filled again.
    EXPECT_EQ(panel.topOtherContainer->transform().childCount(), 10u);
}

// The built-in list is on screen (nothing kept, no answer yet) while the services would place a
// new player first among their few documents: the own row follows the list it is shown with.
TEST_F(LeaderboardTest, WithTheBuiltInListTheOwnRowTakesItsPlaceInThatList) {
    httplib::Server rankServer;
    // Atomic because the handler counts on a server thread while the test reads the value on its
    // own.
    std::atomic<int> asked{0};
    rankServer.Get(R"(/v1/rank/(\w+))", [&](const httplib::Request& req, httplib::Response& res) {
        ++asked;
        // Answers rank 1 for whoever asks. If the panel used this answer, the labels expected for
        // 0, 300, 527 and 600 would all turn into "1"; for 5000 the label is "1" either way, and
        // the request counter tells the two apart.
        res.set_content(R"({"uid":")" + req.matches[1].str() + R"(","rank":1,"total":1})", "application/json");
    });
    // The system picks a free port, so runs side by side do not collide. Binding comes before the
    // thread starts, because listen_after_bind() blocks and the port is needed for the address
    // below.
    int port = rankServer.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { rankServer.listen_after_bind(); });
    while (!rankServer.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    Services();
    ranking->rankUrl = "http://127.0.0.1:" + std::to_string(port) + "/v1/rank";
    ASSERT_FALSE(ranking->listsServiceEntries());
    Build();
    // The built-in list ends at 527. A best of 527 equals the tenth score and still takes place
    // 10, 600 comes fourth and 5000 first; 300 and 0 fall below the list and get the rough labels.
    struct Case {
        int best;
        std::string label;
    } cases[] = {{0, "10000+"}, {300, "100+"}, {527, "10"}, {600, "4"}, {5000, "1"}};
    for (const Case& c : cases) {
        // Set before Open(), as the own row is filled when the panel opens.
        Record().highScore = c.best;
        RankingPanel& panel = Open();
        // Long enough for an own-rank answer to come back and be drawn, were one asked for.
        for (int i = 0; i < 40; ++i) {
            Frames(1);
            // A real sleep, since the server answers in wall-clock time and not in the world's
            // time. Forty rounds of 10 ms give each case about 0.4 seconds.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_EQ(panel.top10.size(), 10u);
        EXPECT_EQ(Text(panel.self->txtRank), c.label) << "best " << c.best;
        panel.Hide();
        Frames(1);
    }
    EXPECT_EQ(asked.load(), 0) << "the services' rank belongs with the services' list";
    // The order matters: idle kept-alive connections are dropped first so that the server does not
    // wait on them, stop() makes listen_after_bind() return, and then join() can finish. The
    // thread and handler use rankServer and asked by reference, so the join has to come before
    // these go out of scope.
    engine::WebRequest::CloseIdleConnections();
    rankServer.stop();
    serving.join();
}

TEST_F(LeaderboardTest, TheRoughRankOfAnUnplacedPlayer) {
    Services();
    Build();
    // The scores sit on both sides of each step: 101 gives "100+" but 100 gives "1000+", and 51
    // gives "1000+" but 50 gives "10000+". 600 and 900 are high enough for an exact place in the
    // built-in list.
    struct Case {
        int score;
        std::string label;
    } cases[] = {{300, "100+"}, {101, "100+"}, {100, "1000+"}, {51, "1000+"}, {50, "10000+"}, {0, "10000+"},
                 {600, "4"}, {900, "1"}};
    for (const Case& c : cases) {
        RankingUser user;
        user.score = c.score;
        EXPECT_EQ(RankingItem::FakeRank(user), c.label) << c.score;
    }
    // A line break becomes a space, which keeps a name on one line of its row.
    EXPECT_EQ(RankingItem::ShownName("Line\nbreak"), "Line break");
    // A long name is cut to sixteen characters and an ellipsis. The kana case shows that
    // characters are counted and not bytes: sixteen kana are 48 bytes of UTF-8, and a cut by bytes
    // could split a letter.
    EXPECT_EQ(RankingItem::ShownName(std::string(5000, 'x')), std::string(16, 'x') + "…");
    EXPECT_EQ(RankingItem::ShownName("ねこねこねこねこねこねこねこねこねこ"), "ねこねこねこねこねこねこねこねこ…");
}

TEST_F(LeaderboardTest, TheCountdownCountsToTheNextRefreshAndStopsAtZero) {
    Services({{"RankingFetchTime", "1440"}});
    Build();
    // The period is 1440 minutes, or 24 hours, and the last fetch is put 2.5 hours back: 24:00
    // less 2:30 leaves the 21:30:00 expected below.
    Record().rankingFetchTime = RankingController::LocalNow() - 2.5 * 3600;
    RankingPanel& panel = Open();
    EXPECT_EQ(Text(panel.txtCountdown), "The leaderboard will be updated in 21:30:00");
    // Slightly more than a second, so that one step of the countdown has surely passed but not a
    // second one.
    Seconds(1.05f);
    EXPECT_EQ(Text(panel.txtCountdown), "The leaderboard will be updated in 21:29:59");
    // A time already past is held at zero and not shown as a negative.
    EXPECT_EQ(RankingPanel::CountdownText(-65), "The leaderboard will be updated in 00:00:00");
    // Whole days are dropped: three days and 61 seconds show as one minute and one second.
    EXPECT_EQ(RankingPanel::CountdownText(3 * 86400 + 61), "The leaderboard will be updated in 00:01:01");
}

TEST_F(LeaderboardTest, TheServicesPlayersAreListedAndTheOwnRowTakesItsPlace) {
    // An answer kept from an earlier start, the period not over: the services' players are listed.
    std::string kept = std::string(R"([{"uid":"Other000000000000000000000001","displayName":"Best","avatarId":12,"score":90,"country":"jp"},)") +
                       R"({"uid":")" + kMe + R"(","displayName":"Me","avatarId":3,"score":40,"country":"vn"}])";
    // The kept answer and the fetch time are written before Services(), so that the controller
    // finds them when it starts. With the fetch time at now, the full 24 hours are still to run.
    Preferences::Shared().SetString(RankingController::kCacheKey, kept);
    Record().rankingFetchTime = RankingController::LocalNow();
    Services({{"RankingFetchTime", "1440"}});
    ASSERT_TRUE(ranking->listsServiceEntries());
    std::string tracePath = (folder / "trace.jsonl").string();
    // Opened before the panel, so that the line written on opening is caught, and closed again
    // before the file is read back.
    ASSERT_TRUE(Trace::Open(tracePath));
    Build();
    RankingPanel& panel = Open();
    Trace::Close();
    // Two players give two rows; the list is not filled up to ten from the built-in one.
    ASSERT_EQ(panel.top10.size(), 2u);
    EXPECT_EQ(Text(panel.top1->txtName), "Best");
    EXPECT_EQ(Text(panel.self->txtName), "Me");
    EXPECT_EQ(Text(panel.self->txtRank), "2");
    std::ifstream in(tracePath);
    std::string line, found;
    while (std::getline(in, line)) {
        // Each match replaces the one before, so the last leaderboard line is the one checked.
        // With no match, found stays empty and the check below fails.
        if (line.find("\"event\":\"leaderboard\"") != std::string::npos) found = line;
    }
    EXPECT_NE(found.find(R"("entries":2,"source":"service","selfRank":2)"), std::string::npos) << found;

    // Share opens the share popup over the leaderboard; the back key then leaves the leaderboard open.
    panel.btnShare->Click();
    Frames(1);
    BasePanel* share = ui.controller->sharePopup;
    ASSERT_TRUE(share->IsShowing());
    EXPECT_EQ(share->transform().parent()->children().back(), &share->transform()) << "drawn in front";
    share->Hide();
    panel.btnClose->Click();
    Frames(1);
    EXPECT_FALSE(panel.IsShowing());

    // The back key closes it too, and keeps the player signed in.
    Open();
    // Feeds the key through the world's input and not through Hide(), so the panel's own handling
    // of Escape is what closes it.
    world.input().FeedKeyDown(KeyCode::Escape);
    Frames(2);
    EXPECT_FALSE(panel.IsShowing());
    EXPECT_EQ(nimbo->uid(), kMe);
}
