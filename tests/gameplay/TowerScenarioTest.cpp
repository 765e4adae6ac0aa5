// The tower a player can trust: it stands, every run ends, a pause holds it still.
#include <algorithm>
#include <cmath>

#include "RoundFixture.h"
#include "engine/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tweens.h"

namespace {

class TowerScenarioTest : public RoundFixture {
protected:
    // The lose path has run: the run stopped and the popup opened.
    bool RunEnded(float seconds) {
        return RunUntil([this] { return !Controller().started && scene.failPopup->IsShowing(); }, seconds);
    }

    int Count(const std::string& event) { return static_cast<int>(TraceLines(event).size()); }
};

float FeetOf(Character& cat) { return cat.transform().position().y - GameplaySceneDef{}.catSize.y / 2; }

}  // namespace

// A hundred and more perfect landings used to lean the stack of free boxes until the cat slid off.
TEST_F(TowerScenarioTest, APerfectlyStackedClassicTowerStaysStraightAndLevel) {
    Build(true);
    AddBot(BotMode::Perfect, 150);
    Controller().OnStartGame();
    ASSERT_TRUE(RunUntil([this] { return Controller().score >= 150 || !Controller().started; }, 400));
    ASSERT_TRUE(Controller().started) << "lost at score " << Controller().score;
    Seconds(0.5f);  // the last landing settles

    GameplaySceneDef def;
    int landed = 0, simulated = 0;
    for (const auto& entry : Controller().blocks) {
        Block* block = entry.Get();
        if (!block || !block->neutralized) continue;
        ++landed;
        auto* box = block->GetComponent<engine::BoxCollider2D>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->enabled(), !block->buried());
        simulated += box->enabled();
        EXPECT_NEAR(block->transform().position().x, 0, 0.01f) << "block " << landed << " drifted sideways";
        EXPECT_NEAR(block->transform().rotation(), 0, 0.1f) << "block " << landed << " leans";
    }
    EXPECT_GT(landed, 30);
    EXPECT_LE(simulated, GameController::kLiveBlocks + 1) << "the deep blocks have left the physics world";
    EXPECT_GE(simulated, 2) << "the blocks the cat stands on keep theirs";
    EXPECT_NEAR(Cat().transform().position().x, 0, 0.02f);
    EXPECT_NEAR(FeetOf(Cat()), def.towerTop, 0.03f) << "the tower keeps its pitch: the cat stands where it started";
}

// A shaky block far off centre tips in gravity mode and drops from the tower: the cat is back on
// the step below, where no block can reach it any more. That run used to go on for ever.
TEST_F(TowerScenarioTest, AShakyBlockThatTipsOffTheTowerEndsTheRun) {
    Build(false);
    Controller().OnStartGame();
    ASSERT_TRUE(WaitForSlidingBlock());
    Block& shaky = *Newest();
    LandOn(shaky, 0.85f);
    ASSERT_EQ(TraceLines("landing").back()["quality"], "shaky");
    engine::Trace::Open((folder / "trace.jsonl").string());
    AddBot(BotMode::Perfect);  // keeps jumping over whatever comes

    ASSERT_TRUE(RunEnded(30)) << "the run stalled at score " << Controller().score;
    EXPECT_EQ(Count("fall"), 1);
    for (const auto& entry : Controller().blocks) {
        Block* block = entry.Get();
        if (!block || block->neutralized) continue;
        EXPECT_GT(block->transform().position().y, GameplaySceneDef{}.towerTop - 1)
            << "an unlanded block below the tower is taken away";
    }
}

struct EndCase {
    const char* name;
    const char* trace;  // the event that must appear
    bool runEnds;       // else the run goes on with a new block
};
void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

class RunEndsTest : public TowerScenarioTest, public ::testing::WithParamInterface<EndCase> {
protected:
    // Puts the run into the state the case is about, once the first block slides.
    void Arrange(const std::string& name) {
        Block& block = *Newest();
        if (name == "CatPushedOffTheSide") {
            Cat().transform().SetPosition({2.5f, Cat().transform().position().y, 0});
        } else if (name == "BlockStoppedOffTheTower") {
            // Stopped dead beside the tower: it drops past the top.
            engine::Tweens::KillAll();
            block.transform().SetPosition({-2.5f, block.transform().position().y, 0});
            block.rb->SetBodyType(engine::BodyType::Dynamic);
        } else if (name == "CatStandsBesideTheTower") {
            // On a ledge of its own: the block arrives, misses it and lies on the tower out of reach.
            engine::GameObject* ledge = engine::GameObject::Create("Ledge");
            ledge->transform().SetPosition({2.4f, GameplaySceneDef{}.towerTop - 0.25f, 0});
            ledge->AddComponent<engine::BoxCollider2D>()->SetSize({1, 0.5f});
            Cat().transform().SetPosition({2.4f, Cat().transform().position().y, 0});
        }
    }
};

// Each of these used to leave the run without a block, a loss or a popup, for ever.
TEST_P(RunEndsTest, TheRunEndsOrGoesOnWithTheNextBlock) {
    const EndCase& c = GetParam();
    Build(true);
    Controller().OnStartGame();
    ASSERT_TRUE(WaitForSlidingBlock());
    Block* first = Newest();
    Arrange(c.name);
    if (c.runEnds) {
        ASSERT_TRUE(RunEnded(10));
        EXPECT_NE(Cat().anim->CurrentAnimationName().find("lose_"), std::string::npos);
        EXPECT_EQ(CountSound("4_GirlHit"), 1) << "the ordinary lose path";
        EXPECT_TRUE(scene.failPopup->continueBtn->activeInHierarchy()) << "a continue is offered";
    } else {
        ASSERT_TRUE(RunUntil([&] { return Newest() != first && Newest() && Newest()->IsSliding(); }, 5));
        EXPECT_TRUE(Controller().started);
        EXPECT_EQ(std::count_if(Controller().blocks.begin(), Controller().blocks.end(),
                                [first](const auto& entry) { return entry.Get() == first; }),
                  0)
            << "the lost block left the tower's list";
    }
    EXPECT_EQ(Count(c.trace), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, RunEndsTest,
                         ::testing::Values(EndCase{"CatPushedOffTheSide", "fall", true},
                                           EndCase{"BlockStoppedOffTheTower", "block_lost", false},
                                           EndCase{"CatStandsBesideTheTower", "fall", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A block landed on over the tower's edge tips under the cat. Through the 6 seconds of warning,
// advertisement and countdown it used to tip on, so the run resumed with the cat sliding off.
TEST_F(TowerScenarioTest, TheAdvertisementPauseHoldsTheTowerWhereItStopped) {
    GameplaySceneDef def;
    def.classicBody = def.gravityBody;  // free boxes: the kind that can tip
    Build(true, def);
    ads.blockCount = 1;
    ads.interstitialReady = true;
    Seconds(0.5f);  // the cat has settled on the tower before the start, as on the home screen
    Controller().OnStartGame();
    ASSERT_TRUE(WaitForSlidingBlock());
    Block& top = *Newest();
    Cat().transform().SetPosition({0.6f, Cat().transform().position().y, 0});
    LandOn(top, 0.45f);  // a normal landing, counted: the run pauses for the interstitial
    ASSERT_EQ(TraceLines("landing").back()["quality"], "normal");
    ASSERT_FALSE(Controller().started);
    Seconds(0.3f);  // the tower's step down is over
    engine::Vec3 block = top.transform().position();
    float tilt = top.transform().rotation();
    engine::Vec3 cat = Cat().transform().position();

    ASSERT_TRUE(RunUntil([this] { return Controller().started; }, 10)) << "the countdown resumes the run";
    EXPECT_EQ(ads.interstitials, 1);
    EXPECT_NEAR(top.transform().rotation(), tilt, 0.05f);
    EXPECT_NEAR(top.transform().position().x, block.x, 1e-3f);
    EXPECT_NEAR(top.transform().position().y, block.y, 1e-3f);
    EXPECT_NEAR(Cat().transform().position().x, cat.x, 1e-3f);
    EXPECT_NEAR(Cat().transform().position().y, cat.y, 1e-3f);
    Frames(2);
    EXPECT_FALSE(top.rb->IsSleeping()) << "awake again once the run goes on";
}
