/*
 * Checks that textures can be made while their drawers are still inactive, so that the first
 * visible frame has no rasterizing left to do. A sprite and a particle system share one picture;
 * both prepare it through the same draw context, are then switched on and rendered, and the
 * counter must not move again.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/Graphics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

class TexturesAheadTest : public RenderFixture {};

// World drawers hidden until later make their textures ahead for the view: their first frame
// rasterizes nothing more, and draws what it would have drawn.
TEST_F(TexturesAheadTest, HiddenDrawersMadeAheadRasterizeNothingWhenTheyFirstShow) {
    auto* picture = GameObject::Create("picture")->AddComponent<SpriteRenderer>();
    picture->sprite = SpriteCache::Shared().Get(Fixture("halves.svg"));
    // This places the centre at pixel (150, 100): 100 + 0.5 * 100 across, and 200 - 1 * 100 down.
    // The picture is 100 pixels wide, so its red half is sampled at x = 125 and its green half at
    // 175.
    picture->transform().SetPosition({0.5f, 1, 0});
    auto* sparks = GameObject::Create("sparks")->AddComponent<ParticleSystem>();
    sparks->sprite = SpriteCache::Shared().Get(Fixture("halves.svg"));
    picture->gameObject().SetActive(false);
    sparks->gameObject().SetActive(false);

    auto renderer = Offscreen();
    // The view has the same camera and size as the later render. Another scale here would prepare
    // a texture that the frame could not use.
    WorldDrawContext context{*renderer, SpriteCache::Shared(), camera->View(W, H)};
    const long long before = SpriteCache::Shared().rasterizations();
    picture->MakeTextures(context);
    sparks->MakeTextures(context);
    EXPECT_EQ(SpriteCache::Shared().rasterizations(), before + 1) << "one picture at one scale, shared";

    picture->gameObject().SetActive(true);
    sparks->gameObject().SetActive(true);
    // Emits directly, because no world step runs before the render to do it.
    sparks->Emit(5);
    Graphics graphics(*renderer);
    graphics.Render(world);
    EXPECT_EQ(SpriteCache::Shared().rasterizations(), before + 1);
    RgbaImage image;
    ASSERT_TRUE(Screen::Capture(*renderer, image));
    EXPECT_RGB_NEAR(PixelAt(image, 125, 100), 255, 0, 0, 2);
    EXPECT_RGB_NEAR(PixelAt(image, 175, 100), 0, 255, 0, 2);
}

}  // namespace
}  // namespace engine
