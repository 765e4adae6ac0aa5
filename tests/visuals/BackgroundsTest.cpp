/*
 * Checks how Backgrounds colours and scrolls its two layers as the score grows. The fixture gives
 * each colour field its own tag, so a sprite's colour alone tells which set, tier and layer was
 * chosen. Tests call the component's SetUp for the season, then its update, combo or return
 * methods, and let enough time pass for the tweens to end before comparing. Some kill all tweens
 * midway to see that the final state is still reached.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "round/Backgrounds.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {
// The scroll step passed to each update. One bonus point moves the slide by a fifth of it, 0.7 / 5
// = 0.14.
constexpr float kStep = 0.7f;

// The tolerance is far below 0.1, the smallest step between two tags, so different tags can never
// count as equal.
bool Near(Color a, Color b) {
    return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f &&
           std::abs(a.a - b.a) < 1e-4f;
}
::testing::AssertionResult SameColor(Color actual, Color expected) {
    // Returning an AssertionResult makes a failure print both colours. Alpha is compared too,
    // though not printed.
    if (Near(actual, expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "colour (" << actual.r << ", " << actual.g << ", " << actual.b
                                         << ") instead of (" << expected.r << ", " << expected.g << ", "
                                         << expected.b << ")";
}

// Every colour of the sets told apart by its components: set s (0 normal, 1 Halloween, 2 Christmas,
// 3 combo), tier t, layer (0 slide, 1 back).
Color Tag(int set, int tier, int layer) { return {0.1f + 0.2f * set, 0.1f * tier, 0.5f * layer, 1}; }
}  // namespace

class BackgroundsTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        GameObject* camera = GameObject::Create("Camera");
        // Half the view height. With the slide 24 high, half of that is 12, and 12 - 6 gives the
        // starting height of 6 that the scroll test expects.
        camera->AddComponent<Camera>()->orthographicSize = 6;
        GameObject* root = GameObject::Create("Backgrounds");
        backgrounds = root->AddComponent<Backgrounds>();
        slide = GameObject::Create("Slide", root)->AddComponent<SpriteRenderer>();
        slide->sprite = SpriteCache::Shared().Get("world/bg_slide");
        slide->size = {8, 24};
        back = GameObject::Create("Back", root)->AddComponent<SpriteRenderer>();
        back->sprite = SpriteCache::Shared().Get("world/bg_back");
        snow = GameObject::Create("Snow", root);
        Backgrounds& b = *backgrounds;
        b.slideBackground = slide;
        b.backBackground = back;
        b.snowVFX = snow;
        // These tables of pointers let one loop fill the 24 separate colour fields. Rows follow
        // the set numbers of Tag; columns are tier - 1, as tiers count from 1. For example hallo3
        // gets Tag(1, 3, 0), which is (0.3, 0.3, 0).
        Color* slides[3][4] = {{&b.bg1, &b.bg2, &b.bg3, &b.bg4},
                               {&b.hallo1, &b.hallo2, &b.hallo3, &b.hallo4},
                               {&b.xmas1, &b.xmas2, &b.xmas3, &b.xmas4}};
        Color* backs[3][4] = {{&b.back1, &b.back2, &b.back3, &b.back4},
                              {&b.backHallo1, &b.backHallo2, &b.backHallo3, &b.backHallo4},
                              {&b.backXmas1, &b.backXmas2, &b.backXmas3, &b.backXmas4}};
        for (int set = 0; set < 3; ++set) {
            for (int tier = 1; tier <= 4; ++tier) {
                *slides[set][tier - 1] = Tag(set, tier, 0);
                *backs[set][tier - 1] = Tag(set, tier, 1);
            }
        }
        // The combo colours have no tiers, so they are tagged with tier 0, which no seasonal
        // colour uses.
        b.comboBG = Tag(3, 0, 0);
        b.backCombo = Tag(3, 0, 1);
        Frames(1);
    }

    float SlideY() const { return slide->transform().position().y; }

    Backgrounds* backgrounds = nullptr;
    SpriteRenderer* slide = nullptr;
    SpriteRenderer* back = nullptr;
    GameObject* snow = nullptr;
};

// One row of the table below: a score and season with the tier and colour set they must choose.
// The rows sit on the edges: 99 reaches no tier, 100 and 199 give 2, 200 gives 3, and 300 or more
// gives 4. Tier 1 is what SetUp applies, so no score maps to it.
struct TierCase {
    int score;
    bool halloween;
    bool christmas;
    int tier;  // 0: the score reaches no tier
    int set;   // which colour set answers
};

class ColorTierTest : public BackgroundsTest, public ::testing::WithParamInterface<TierCase> {};

TEST_P(ColorTierTest, ScoreAndSeasonChooseTheColours) {
    const TierCase& c = GetParam();
    EXPECT_EQ(Backgrounds::ColorTier(c.score), c.tier) << "score " << c.score;
    // This is the component's own SetUp, not the fixture's. Its colours must be there at once,
    // without a tween, since no frame runs before the checks.
    backgrounds->SetUp(c.halloween, c.christmas);
    EXPECT_TRUE(SameColor(slide->color, Tag(c.set, 1, 0))) << "tier 1 at the start";
    EXPECT_TRUE(SameColor(back->color, Tag(c.set, 1, 1)));
    EXPECT_EQ(snow->activeSelf(), c.christmas) << "snow only at Christmas";
    // Tier 0 names no colour, so there is nothing further to look up or tween to.
    if (c.tier == 0) return;
    EXPECT_TRUE(SameColor(backgrounds->SlideColor(c.tier), Tag(c.set, c.tier, 0)));
    EXPECT_TRUE(SameColor(backgrounds->BackColor(c.tier), Tag(c.set, c.tier, 1)));

    // No bonus and none in a row, so only the score can act. The stored colour must change at
    // once, while the sprites take 2 s to follow.
    backgrounds->UpdateBackground(c.score, 0, 0, kStep);
    EXPECT_TRUE(SameColor(backgrounds->curBGColor, Tag(c.set, c.tier, 0))) << "the stored tier colour";
    Seconds(1);
    EXPECT_FALSE(Near(slide->color, Tag(c.set, c.tier, 0))) << "still on the way after 1 s";
    // The total is 2.1 s, a little over the tween's length, so that it has surely ended.
    Seconds(1.1f);
    EXPECT_TRUE(SameColor(slide->color, Tag(c.set, c.tier, 0))) << "there after 2 s";
    EXPECT_TRUE(SameColor(back->color, Tag(c.set, c.tier, 1)));
}

INSTANTIATE_TEST_SUITE_P(Table, ColorTierTest,
                         ::testing::Values(TierCase{0, false, false, 0, 0}, TierCase{99, false, false, 0, 0},
                                           TierCase{100, false, false, 2, 0}, TierCase{199, false, false, 2, 0},
                                           TierCase{200, false, false, 3, 0}, TierCase{300, false, false, 4, 0},
                                           TierCase{1000, false, false, 4, 0}, TierCase{150, true, false, 2, 1},
                                           TierCase{310, true, false, 4, 1}, TierCase{100, false, true, 2, 2},
                                           TierCase{250, false, true, 3, 2},
                                           TierCase{200, true, true, 3, 1}));  // Halloween wins

TEST_F(BackgroundsTest, SlideStartsBottomAlignedAndScrollsOnlyOnBonusPoints) {
    backgrounds->SetUp(false, false);
    // Half height 12, half view 6: up by 6 from where the scene put it; the limit 18 below that.
    EXPECT_NEAR(SlideY(), 6, 1e-4f);
    // The origin and limit are 24 apart, the slide's full height.
    EXPECT_NEAR(backgrounds->slideBGOrigin.y, 6, 1e-4f);
    EXPECT_NEAR(backgrounds->slideBGLimit.y, -18, 1e-4f);

    backgrounds->UpdateBackground(1, 0, 0, kStep);
    Seconds(0.3f);
    EXPECT_NEAR(SlideY(), 6, 1e-4f) << "a point without bonus does not scroll";

    // Three bonus points move the slide by 3 * 0.14 = 0.42, from 6 to 5.58. After 0.1 s it must
    // still be above that.
    backgrounds->UpdateBackground(5, 3, 4, kStep);
    Seconds(0.1f);
    EXPECT_GT(SlideY(), 6 - kStep / 5 * 3 + 1e-3f) << "the scroll takes 0.2 s";
    Seconds(0.15f);
    EXPECT_NEAR(SlideY(), 6 - kStep / 5 * 3, 1e-4f) << "down by step / 5 per bonus point";

    // A landing stops every tween of the game; the scroll still ends where it was going.
    backgrounds->UpdateBackground(10, 5, 13, kStep);
    // Killing the tweens at 0.05 s catches the 0.2 s scroll on its way. The target counts on from
    // the previous one: 8 bonus points in all, 8 * 0.14 = 1.12, so 4.88.
    Seconds(0.05f);
    Tweens::KillAll();
    Seconds(0.3f);
    EXPECT_NEAR(SlideY(), 6 - kStep / 5 * 8, 1e-4f);

    backgrounds->ReturnBackground();
    Seconds(2.05f);
    EXPECT_NEAR(SlideY(), 6, 1e-4f) << "back at the origin after 2 s";
}

TEST_F(BackgroundsTest, AtTheLimitNeitherScrollNorTierChange) {
    backgrounds->SetUp(false, false);
    Vec3 at = slide->transform().position();
    // Puts the slide exactly on the limit without scrolling there.
    slide->transform().SetPosition({at.x, backgrounds->slideBGLimit.y, at.z});
    // Anywhere else this call would choose tier 2 and scroll by 4 * 0.14 = 0.56. At the limit it
    // must do neither, and the stored colour must stay at tier 1 as well.
    backgrounds->UpdateBackground(120, 4, 9, kStep);
    Seconds(2.1f);
    EXPECT_NEAR(SlideY(), backgrounds->slideBGLimit.y, 1e-4f);
    EXPECT_TRUE(SameColor(slide->color, Tag(0, 1, 0)));
    EXPECT_TRUE(SameColor(backgrounds->curBGColor, Tag(0, 1, 0)));
}

TEST_F(BackgroundsTest, LongComboKeepsItsColoursButStoresTheTier) {
    backgrounds->SetUp(false, true);
    backgrounds->ComboColors();
    Seconds(2.05f);
    EXPECT_TRUE(SameColor(slide->color, Tag(3, 0, 0)));
    EXPECT_TRUE(SameColor(back->color, Tag(3, 0, 1)));

    // Score 101 reaches tier 2, but 13 in a row is past 12, so the sprites keep the combo colours.
    // The tier is still stored because ClearComboColors needs a colour to go back to.
    backgrounds->UpdateBackground(101, 5, 13, kStep);
    Seconds(2.05f);
    EXPECT_TRUE(SameColor(slide->color, Tag(3, 0, 0))) << "more than 12 in a row: no tier tween";
    EXPECT_TRUE(SameColor(backgrounds->curBGColor, Tag(2, 2, 0))) << "but xmas2 is stored";

    // Broken combo: back to the stored tier within a second, even when a landing cuts it short.
    backgrounds->ClearComboColors();
    Seconds(0.5f);
    Tweens::KillAll();
    // Only 1.05 s have passed since the combo broke, and the tween was killed halfway, yet both
    // layers must show the stored tier.
    Seconds(0.55f);
    EXPECT_TRUE(SameColor(slide->color, Tag(2, 2, 0)));
    EXPECT_TRUE(SameColor(back->color, Tag(2, 2, 1)));

    // The end of a run goes back to tier 1 of the season, not to the tier 2 stored last.
    backgrounds->ReturnBackground();
    Seconds(2.05f);
    EXPECT_TRUE(SameColor(slide->color, Tag(2, 1, 0))) << "the season's tier 1 at the end of a run";
    EXPECT_TRUE(SameColor(back->color, Tag(2, 1, 1)));
}
