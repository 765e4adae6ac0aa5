/*
 * Follows gold from the record to the top bar, frame by frame. One effect rolls the number from
 * the old amount to the new one, another bursts coins out of a button and flies them to the
 * counter, and AddGold joins the two. Each takes a callback for its end, and the tests count the
 * calls to prove that it comes once.
 */
#include <set>

#include "ShellFixture.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "round/SmartPool.h"
#include "ui/HomeScreenPanel.h"
#include "ui/TopbarPanel.h"
#include "ui/UIController.h"

using namespace engine;

namespace {

class GoldTest : public ShellFixture {
protected:
    int Shown() const { return std::stoi(ui.topbar->goldTxt->text()); }
};

TEST_F(GoldTest, CounterRollsFromTheOldAmountToTheNewOne) {
    Record().gold = 100;
    Build();
    EXPECT_EQ(ui.topbar->goldTxt->text(), "100");
    DataManager::Instance().SetGold(400);
    EXPECT_EQ(ui.topbar->goldTxt->text(), "400") << "the top bar writes a change at once";
    int done = 0;
    // The effect is handed a label and a callback but no amounts, so SetGold has to come first to
    // fix both ends of the roll.
    ui.controller->PlayChangeGoldEffect(*ui.topbar->goldTxt, [&done] { ++done; });
    // Step = frame time x change x 2: 10 gold a frame at 60 frames a second.
    EXPECT_EQ(Shown(), 110) << "the first frame overwrites the jump";
    std::vector<int> seen{Shown()};
    // The limit of 60 frames keeps a roll that never ends from hanging the test; it fails at the
    // check of done instead.
    for (int frame = 0; frame < 60 && done == 0; ++frame) {
        Frames(1);
        seen.push_back(Shown());
    }
    EXPECT_EQ(done, 1);
    EXPECT_EQ(seen.back(), 400);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // A change of 300 at 10 a frame takes 30 frames, which is 0.5 s. The tolerance allows three
    // frames either way.
    EXPECT_NEAR(static_cast<float>(seen.size()) / 60.f, 0.5f, 0.05f) << "about half a second";

    // A fall rolls down by the same rule.
    DataManager::Instance().SetGold(300);
    done = 0;
    ui.controller->PlayChangeGoldEffect(*ui.topbar->goldTxt, [&done] { ++done; });
    // A change of -100 moves about 3.3 a frame, so the first frame must land strictly between the
    // two ends.
    EXPECT_LT(Shown(), 400);
    EXPECT_GT(Shown(), 300);
    Seconds(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Shown(), 300);

    // No change: the first frame already ends it.
    DataManager::Instance().SetGold(300);
    done = 0;
    ui.controller->PlayChangeGoldEffect(*ui.topbar->goldTxt, [&done] { ++done; });
    EXPECT_EQ(done, 1);
}

TEST_F(GoldTest, SpawnGoldCallsBackOnceWhenCoinZeroLands) {
    Build();
    Transform& start = ui.home->startBtn->transform();
    Transform& goal = ui.topbar->goldTxt->transform();
    int calls = 0;
    ui.controller->SpawnGold(start, goal, 1, 10, [&calls] { ++calls; });
    std::set<std::string> names;
    // Coins are told from any other child of the button by being active and having a name of one
    // character.
    for (Transform* child : start.children()) {
        if (child->gameObject().activeSelf() && child->gameObject().name.size() == 1) names.insert(child->gameObject().name);
    }
    EXPECT_EQ(names, (std::set<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    Seconds(0.45f);
    EXPECT_EQ(calls, 0) << "still bursting";
    Seconds(2.2f);  // 0.5 s burst plus at most 1.5 s of flight
    EXPECT_EQ(calls, 1);
    int flying = 0;
    for (Transform* child : start.children()) flying += child->gameObject().activeSelf();
    EXPECT_EQ(flying, 0) << "every coin went back to the pool";
    // A second batch reuses the parked coins.
    std::size_t pooled = SmartPool::Instance()->Container().transform().children().size();
    // The pool was counted with the first batch parked. The same count after the second batch
    // shows that its coins came from the pool and went back.
    ui.controller->SpawnGold(start, goal, 1, 10, [&calls] { ++calls; });
    Seconds(2.7f);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(SmartPool::Instance()->Container().transform().children().size(), pooled);
}

TEST_F(GoldTest, AddGoldAddsOnceAndRollsTheTopBar) {
    Record().gold = 50;
    Build();
    int ended = 0;
    ui.controller->AddGold(ui.home->startBtn->transform(), 25, [&ended] { ++ended; });
    Seconds(0.4f);
    EXPECT_EQ(Record().gold, 50) << "the gold arrives with the first coin";
    Seconds(3);
    EXPECT_EQ(Record().gold, 75);
    EXPECT_EQ(DataManager::Instance().GoldBefore, 50);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(ui.topbar->goldTxt->text(), "75");
}

}  // namespace
