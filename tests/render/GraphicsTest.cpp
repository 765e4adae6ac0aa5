#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/Graphics.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

class GraphicsTest : public RenderFixture {
protected:
    SpriteRenderer* AddSprite(const std::string& name, Vec3 position, int order = 0) {
        auto* renderer = GameObject::Create(name)->AddComponent<SpriteRenderer>();
        renderer->sprite = SpriteCache::Shared().Get(Fixture("halves.svg"));
        renderer->sortingOrder = order;
        renderer->transform().SetPosition(position);
        return renderer;
    }

    RgbaImage Draw(Renderer& renderer) {
        Graphics graphics(renderer);
        graphics.Render(world);
        RgbaImage image;
        EXPECT_TRUE(Screen::Capture(renderer, image));
        return image;
    }
};

TEST_F(GraphicsTest, OffscreenFrameShowsTheSpriteWhereTheCameraPutsIt) {
    // One unit square with its red half left; at (0.5, 1) it covers x 100..200, y 50..150 (from the top).
    AddSprite("halves", {0.5f, 1, 0});
    auto renderer = Offscreen();
    RgbaImage image = Draw(*renderer);
    ASSERT_EQ(image.width, W);
    ASSERT_EQ(image.height, H);
    EXPECT_RGB_NEAR(PixelAt(image, 125, 100), 255, 0, 0, 2);
    EXPECT_RGB_NEAR(PixelAt(image, 175, 100), 0, 255, 0, 2);
    EXPECT_RGB_NEAR(PixelAt(image, 50, 100), 0, 0, 128, 2);   // left of it: background
    EXPECT_RGB_NEAR(PixelAt(image, 150, 300), 0, 0, 128, 2);  // below the middle: background
    EXPECT_EQ(image.at(10, 10)[3], 255);                      // the frame is opaque
}

TEST_F(GraphicsTest, TintFlipAndCameraMoveChangeTheFrame) {
    SpriteRenderer* sprite = AddSprite("halves", {0, 0, 0});
    sprite->flipX = true;
    sprite->color = {1, 1, 1, 0.5f};
    camera->transform().SetPosition({-0.5f, 0, 0});  // the sprite moves right by half a unit
    auto renderer = Offscreen();
    RgbaImage image = Draw(*renderer);
    // The sprite covers x 100..200; flipped, green is now on the left; half alpha over navy.
    EXPECT_RGB_NEAR(PixelAt(image, 125, 200), 0, 128, 64, 3);
    EXPECT_RGB_NEAR(PixelAt(image, 175, 200), 128, 0, 64, 3);
    EXPECT_RGB_NEAR(PixelAt(image, 75, 200), 0, 0, 128, 2);
}

TEST_F(GraphicsTest, SortingOrderDecidesWhatIsOnTopThenCreationOrder) {
    auto* a = AddSprite("a", {0, 0, 0}, 1);
    a->color = Color::Hex(0xff0000);
    auto* b = AddSprite("b", {0, 0, 0}, 0);
    b->color = Color::Hex(0x0000ff);
    auto* c = AddSprite("c", {0, -1, 0}, 5);
    auto* d = AddSprite("d", {0, -1, 0}, 5);  // same order, made later: drawn over c
    d->color = Color::Hex(0x808080);
    auto* hidden = AddSprite("hidden", {0, 0, 0}, 9);
    hidden->gameObject().SetActive(false);
    auto* disabled = AddSprite("disabled", {0, 0, 0}, 9);
    disabled->SetEnabled(false);

    auto renderer = Offscreen();
    Graphics graphics(*renderer);
    graphics.Render(world);
    std::vector<WorldDrawer*> expected{b, a, c, d};
    EXPECT_EQ(graphics.lastWorldDrawers(), expected);

    RgbaImage image;
    ASSERT_TRUE(Screen::Capture(*renderer, image));
    EXPECT_RGB_NEAR(PixelAt(image, 80, 200), 255, 0, 0, 2);   // a (order 1, red tint) over b (blue tint)
    EXPECT_RGB_NEAR(PixelAt(image, 80, 300), 128, 0, 0, 2);   // d (grey tint) over c (untinted)
}

TEST_F(GraphicsTest, NullRendererDrawsNothingAndRasterizesNothing) {
    AddSprite("halves", {0, 0, 0});
    long long before = SpriteCache::Shared().rasterizations();
    NullRenderer renderer(W, H);
    Graphics graphics(renderer);
    graphics.Render(world);
    EXPECT_EQ(renderer.drawCalls(), 0);
    EXPECT_EQ(renderer.presentedFrames(), 1);
    EXPECT_EQ(SpriteCache::Shared().rasterizations(), before);
    RgbaImage image;
    EXPECT_FALSE(Screen::Capture(renderer, image));
}

TEST_F(GraphicsTest, MissingSpriteLogsOnceAndDrawsAMagentaPlaceholder) {
    auto* first = GameObject::Create("missing")->AddComponent<SpriteRenderer>();
    first->SetSprite("no/such/sprite");
    auto* second = GameObject::Create("missing again")->AddComponent<SpriteRenderer>();
    second->SetSprite("no/such/sprite");
    ASSERT_TRUE(first->sprite);
    EXPECT_TRUE(first->sprite->placeholder);
    EXPECT_EQ(first->sprite->worldSize(), (Vec2{1, 1}));
    EXPECT_EQ(CountLog("no/such/sprite"), 1);

    auto renderer = Offscreen();
    RgbaImage image = Draw(*renderer);
    EXPECT_RGB_NEAR(PixelAt(image, 100 - 30, 200 - 10), 255, 0, 255, 2);  // inside the box, off its white cross
}

TEST_F(GraphicsTest, TexturesFollowTheRendererThatDrawsThem) {
    AddSprite("halves", {0, 0, 0});
    auto first = Offscreen();
    Draw(*first);
    first.reset();  // its textures die with it
    auto second = Offscreen();
    RgbaImage image = Draw(*second);
    EXPECT_RGB_NEAR(PixelAt(image, 75, 200), 255, 0, 0, 2);
}

}  // namespace
}  // namespace engine
