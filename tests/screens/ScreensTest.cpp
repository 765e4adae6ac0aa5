// The table of screens: the home doors and --open reach the screens in the game; the others say
// "Coming soon!"; every panel that opens or closes leaves a trace line.
#include <fstream>
#include <set>

#include "engine/Trace.h"
#include "round/SoundController.h"
#include "screens/ScreenOpener.h"
#include "screens/Screens.h"
#include "screens/TraceLines.h"
#include "shell/ShellFixture.h"
#include "ui/HomeScreenPanel.h"
#include "ui/NotifiBtn.h"
#include "ui/UIController.h"

using namespace engine;

namespace {

// Checks the table of screens against the built interface: that a panel exists where the table has
// a builder, what the home doors do, and how ScreenOpener works through a list. Tests that use the
// trace call StartTrace() before Build(), so that the panels shown at start are written too.
// TearDown() closes the trace before the shell's own teardown.
class ScreensTest : public ShellFixture {
protected:
    std::vector<std::string> TraceLines(const std::string& event) { return ReadTraceLines(tracePath, event); }
    void StartTrace() {
        tracePath = (folder / "trace.jsonl").string();
        ASSERT_TRUE(Trace::Open(tracePath));
    }
    void TearDown() override {
        Trace::Close();
        ShellFixture::TearDown();
    }
    std::string tracePath;
};

TEST(ScreenTable, NamesEveryScreenOnceWithWhereItsPanelLives) {
    std::set<std::string> names;
    for (const ScreenEntry& entry : Screens::All()) {
        // insert() reports false for a name already in the set, which is how a duplicate shows up.
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name << " twice";
        EXPECT_NE(entry.panel, nullptr) << entry.name;
        // Compares addresses, so Find() must return the entry of the table itself and not a copy.
        EXPECT_EQ(Screens::Find(entry.name), &entry);
    }
    EXPECT_EQ(names, (std::set<std::string>{"collection", "store", "daily", "events", "challenges", "settings",
                                            "profile", "leaderboard", "share", "rate", "age"}));
    EXPECT_EQ(Screens::Find("Collection"), nullptr) << "names are exact";
    EXPECT_TRUE(Screens::CheckOpenable("collection").empty());
}

TEST_F(ScreensTest, EveryBuiltScreenHasItsPanelAndOpensFromItsDoor) {
    Build();
    for (const ScreenEntry& entry : Screens::All()) {
        BasePanel* panel = entry.panel(*ui.controller);
        // A panel and a builder go together: an entry with one but without the other fails here.
        // Entries that have neither are skipped next.
        EXPECT_EQ(panel != nullptr, entry.build != nullptr) << entry.name;
        if (!panel) continue;
        EXPECT_FALSE(panel->IsShowing()) << entry.name << " starts closed";
        ASSERT_TRUE(Screens::Open(entry.name));
        EXPECT_TRUE(panel->IsShowing()) << entry.name;
        // Closed again so that the next screen is opened from home and not from on top of this
        // one.
        panel->Hide();
        Frames(1);
    }
}

TEST_F(ScreensTest, CollectionDoorTapsPlaysTheClipAndAsksForAnInterstitial) {
    Build();
    // Drops the sounds made while building, so that the first one left is the door's.
    sounds.clear();
    Click(ui.home->collectionBtn);
    EXPECT_TRUE(ui.controller->skinPanel->IsShowing());
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.front(), SoundController::BTN_TAP);
    EXPECT_EQ(ads.interstitials, 1);
}

TEST_F(ScreensTest, DoorsToScreensNotBuiltSayComingSoonWithoutAnAd) {
    Build();
    int doors = 0;
    for (const ScreenEntry& entry : Screens::All()) {
        // Leaves the entries that have a door on the home screen but no builder.
        if (entry.build || !entry.door) continue;
        SCOPED_TRACE(entry.name);
        ++doors;
        // Reset for each door, so that an ad counted at one is not blamed on the next.
        ads.interstitials = 0;
        entry.door(*ui.home);
        EXPECT_TRUE(ui.home->comingSoonNotice->activeSelf());
        EXPECT_EQ(ads.interstitials, 0);
        EXPECT_TRUE(ui.home->IsShowing());
        Seconds(1.5f);
        EXPECT_FALSE(ui.home->comingSoonNotice->activeSelf());
    }
    // With no such door the loop checks nothing, so the test reports itself as skipped and not as
    // passed.
    if (doors == 0) GTEST_SKIP() << "every door's screen is in the game";
}

TEST_F(ScreensTest, OpenerWithAListShowsEachScreenInTurnAfterAWhileOnHome) {
    StartTrace();
    Build();
    auto* opener = GameObject::Create("ScreenOpener")->AddComponent<ScreenOpener>();
    opener->screen = "collection,store";
    // One second of home before a screen and one second for the screen itself: the collection
    // opens at about 1 and closes at about 2, the store opens at about 3. The checks fall between
    // these, at 0.5, 1.5, 2.5 and 3.7 seconds.
    opener->holdSeconds = 1;
    Seconds(0.5f);
    EXPECT_FALSE(ui.controller->skinPanel->IsShowing()) << "home is looked at first";
    Seconds(1);
    EXPECT_TRUE(ui.controller->skinPanel->IsShowing());
    Seconds(1);
    EXPECT_FALSE(ui.controller->skinPanel->IsShowing()) << "closed after its second";
    EXPECT_TRUE(ui.home->IsShowing());
    EXPECT_FALSE(ui.controller->storePanel->IsShowing());
    Seconds(1.2f);
    EXPECT_TRUE(ui.controller->storePanel->IsShowing());
    EXPECT_EQ(world.FindObjectOfType<ScreenOpener>(), nullptr) << "gone after the last";
}

TEST_F(ScreensTest, OpenerWaitsForTheHomeScreenThenTapsTheDoorOnce) {
    StartTrace();
    Build();
    // The screen's name is set before the first frame runs, so the opener already has it when it
    // starts.
    GameObject::Create("ScreenOpener")->AddComponent<ScreenOpener>()->screen = "collection";
    Frames(4);
    EXPECT_TRUE(ui.controller->skinPanel->IsShowing());
    EXPECT_EQ(ads.interstitials, 1) << "as a tap on the door";
    EXPECT_EQ(world.FindObjectOfType<ScreenOpener>(), nullptr) << "gone after its one tap";

    ui.controller->skinPanel->Hide();
    Frames(1);
    auto lines = TraceLines("panel");
    auto has = [&](const std::string& fragment) {
        for (auto& line : lines)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has(R"("name":"SkinPanel","shown":true)"));
    EXPECT_TRUE(has(R"("name":"SkinPanel","shown":false)"));
    EXPECT_TRUE(has(R"("name":"HomeScreenPanel","shown":false)")) << "the collection hides the home screen";
    int homeShown = 0;
    // Each line found adds 1, so a home screen shown more often than needed fails as well as one
    // that does not come back.
    for (auto& line : lines) homeShown += line.find(R"("name":"HomeScreenPanel","shown":true)") != std::string::npos;
    EXPECT_EQ(homeShown, 2) << "once at start, once back from the collection";
}

}  // namespace
