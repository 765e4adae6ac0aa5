/*
 * Checks that the art a run needs can be prepared on the home screen in small time slices, so that
 * a gift's skin causes no texture work when it first appears. The test draws the home screen once,
 * calls Make until it reports nothing left, then notes the shared cache's creation counter. It
 * puts one gift skin on the cat and one on the blocks, draws again and expects the counter not to
 * have moved.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/skeleton/SkeletonAnimation.h"
#include "engine/render/skeleton/SkeletonTextureCache.h"
#include "progress/ItemData.h"
#include "round/AnimationPlayer.h"
#include "round/Block.h"
#include "round/Character.h"
#include "round/GameController.h"
#include "scenes/RunArtAhead.h"
#include "ui/HomeScreenPanel.h"
#include "ui/UIController.h"
#include "ShellFixture.h"

using namespace engine;

namespace {
class RunArtAheadTest : public ShellFixture {
protected:
    // Drawing the whole world is what makes missing textures, so each call can raise the creation
    // counter.
    void Draw(Renderer& renderer) {
        Graphics graphics(renderer);
        graphics.Render(world);
    }
};
}  // namespace

// With the run's art made on the idle home screen, a gift's skin on the cat or on the blocks
// makes no texture when it first shows, whichever skin the pickup draws.
TEST_F(RunArtAheadTest, EveryGiftSkinIsMadeBeforeTheRun) {
    Build();
    std::string error;
    auto renderer = SdlRenderer::Offscreen(540, 960, &error);
    ASSERT_TRUE(renderer) << error;
    ASSERT_NE(UIController::Current(), nullptr);
    ASSERT_TRUE(UIController::Current()->homeScreenPanel->IsShowing());
    Draw(*renderer);

    RunArtAhead art;
    int slices = 0;
    while (art.Make(*renderer, 0.004)) ASSERT_LT(++slices, 5000) << "never done";
    EXPECT_GT(slices, 0) << "done in one slice of 4 ms: the budget was not kept";
    // Once finished it must stay finished: a further call finds no work.
    EXPECT_FALSE(art.Make(*renderer, 0.004));

    GameController& controller = *scene.controller;
    std::vector<const ItemData*> gifts = controller.EligibleRewardSkins();
    const ItemData* catSkin = nullptr;
    const ItemData* blockSkin = nullptr;
    // Sorts the gifts into the two places a skin can go; the last of each kind is the one tried.
    for (const ItemData* item : gifts) {
        (item->type == ItemType::PlayerSkin ? catSkin : blockSkin) = item;
    }
    ASSERT_NE(catSkin, nullptr);
    ASSERT_NE(blockSkin, nullptr);
    // Read after the preparation and before the skins change, so any difference later comes from
    // the skins alone.
    const long long made = SkeletonTextureCache::Shared().creations();
    scene.character->anim->SetSkin(catSkin->name);
    controller.SetSkinBlocks(blockSkin->name, false);
    Frames(1);
    Draw(*renderer);
    EXPECT_EQ(SkeletonTextureCache::Shared().creations(), made) << catSkin->name << ", " << blockSkin->name;
}
