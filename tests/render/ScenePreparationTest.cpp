#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "app/frontend/ScenePreparation.h"
#include "engine/TextureBudget.h"
#include "engine/render/Graphics.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

using frontend::ScenePreparation;

TEST(TextureBudgetTest, ASpentBudgetRefusesAfterItsFirstTextureAndSaysSo) {
    EXPECT_TRUE(TextureBudget::Allow());  // no budget open: always
    TextureBudget::Open(0);
    EXPECT_TRUE(TextureBudget::Allow());   // the first is always made
    EXPECT_FALSE(TextureBudget::Allow());
    EXPECT_TRUE(TextureBudget::Close());   // something waited
    EXPECT_TRUE(TextureBudget::Allow());

    TextureBudget::Open(60);
    EXPECT_TRUE(TextureBudget::Allow());
    EXPECT_TRUE(TextureBudget::Allow());
    EXPECT_FALSE(TextureBudget::Close());
}

// A scene of three pictures, each its own rasterization, behind its own camera.
class ScenePreparationTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        SpriteCache::Shared().Clear();
        world.RegisterScene("Next", [] {
            auto* view = GameObject::Create("Camera")->AddComponent<Camera>();
            view->orthographicSize = 2;
            view->backgroundColor = Color::Hex(0x000080);
            const char* files[] = {"halves.svg", "stripes.svg", "tofu.svg"};
            for (int i = 0; i < 3; ++i) {
                auto* picture = GameObject::Create(files[i])->AddComponent<SpriteRenderer>();
                picture->sprite = SpriteCache::Shared().Get(Fixture(files[i]));
                picture->sortingOrder = i;
                picture->transform().SetPosition({-0.5f + 0.5f * i, 1.f - i, 0});
            }
        });
    }
    void TearDown() override {
        SpriteCache::Shared().Clear();
        RenderFixture::TearDown();
    }

    long long rasterizations() const { return SpriteCache::Shared().rasterizations(); }
};

TEST_F(ScenePreparationTest, ANewScenesFirstFrameWaitsSliceBySliceAndThenShowsWhatADirectDrawShows) {
    auto renderer = Offscreen();
    Graphics graphics(*renderer);
    ScenePreparation preparation(world, graphics, 0);  // one texture a slice
    world.onRender = [&] { preparation.Render(); };
    world.LoadScene("Next");
    world.Step(kFrame);  // the scene is built at the end of this frame
    long long before = rasterizations();
    world.Step(kFrame);  // its first frame: held, nothing made inside the Step
    EXPECT_TRUE(preparation.pending());
    EXPECT_EQ(rasterizations() - before, 0);

    long long frame = world.time().frameCount;
    int slices = 0;
    while (preparation.pending() && slices < 10) {
        preparation.Continue();
        ++slices;
    }
    EXPECT_FALSE(preparation.pending());
    EXPECT_EQ(slices, 4);  // the three pictures, one a slice, then one that only draws
    EXPECT_EQ(rasterizations() - before, 3);
    EXPECT_EQ(world.time().frameCount, frame);  // the world did not move meanwhile
    RgbaImage held;
    ASSERT_TRUE(Screen::Capture(*renderer, held));

    auto direct = Offscreen();
    RgbaImage expected;
    {
        Graphics plain(*direct);
        plain.Render(world);
        ASSERT_TRUE(Screen::Capture(*direct, expected));
    }
    EXPECT_EQ(held.pixels, expected.pixels);
    EXPECT_RGB_NEAR(PixelAt(held, 25, 100), 255, 0, 0, 2);  // the halves picture's red half is there
}

TEST_F(ScenePreparationTest, AFrameWhoseArtIsMadeAlreadyIsShownInOneSliceAndLaterFramesAreNotHeld) {
    auto renderer = Offscreen();
    Graphics graphics(*renderer);
    ScenePreparation preparation(world, graphics, 0);
    world.onRender = [&] { preparation.Render(); };
    world.LoadScene("Next");
    world.Step(kFrame);
    world.Step(kFrame);
    while (preparation.pending()) preparation.Continue();

    world.LoadScene("Next");  // the same pictures again: nothing to make
    world.Step(kFrame);
    world.Step(kFrame);
    ASSERT_TRUE(preparation.pending());
    preparation.Continue();  // one slice draws it
    EXPECT_FALSE(preparation.pending());
    world.Step(kFrame);
    EXPECT_FALSE(preparation.pending());
}

}  // namespace
}  // namespace engine
