/*
 * Checks that interface sprites get a texture fitting the scale they are shown at, and that these
 * textures follow the life of the shared SpriteCache. One sprite is asked for several scales, then
 * again after the cache is trimmed and cleared, with the rasterization counter telling reuse from
 * new work.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/SvgSpriteSource.h"

namespace engine {
namespace {

using engine::SvgSpriteSource;

TEST(SvgSpriteSource, InterfaceSpritesRasterizeAtTheScaleTheyAreShownAt) {
    auto renderer = engine::SdlRenderer::Offscreen(64, 64);
    ASSERT_TRUE(renderer);
    SvgSpriteSource source;
    // The current source is a plain pointer to a local object, so it must be set back to null
    // before the test returns.
    engine::ui::SpriteSource::SetCurrent(&source);

    engine::ui::SpritePtr tofu = SvgSpriteSource::Named(Fixture("tofu.svg"));
    EXPECT_EQ(tofu->size, (engine::Vec2{300, 120}));
    struct Case {
        float pixelsPerUnit;
        int width;
    };
    // The width is 300 units times the pixels per unit, so 0.5 gives 150 and 2 gives 600.
    for (Case c : {Case{1, 300}, Case{0.5f, 150}, Case{2, 600}}) {
        auto texture = tofu->TextureFor(*renderer, c.pixelsPerUnit);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->width(), c.width) << c.pixelsPerUnit;
    }

    // Asked again, each scale is the texture made before; once the cache lets its sprites go,
    // new ones are made, and never the ones it let go.
    SpriteCache& cache = SpriteCache::Shared();
    auto atOne = tofu->TextureFor(*renderer, 1);
    long long made = cache.rasterizations();
    EXPECT_EQ(tofu->TextureFor(*renderer, 1), atOne);
    EXPECT_EQ(tofu->TextureFor(*renderer, 2)->width(), 600);
    EXPECT_EQ(tofu->TextureFor(*renderer, 1), atOne);
    // Going from scale 1 to 2 and back makes nothing new, so asking for one scale does not push
    // out the other.
    EXPECT_EQ(cache.rasterizations(), made);
    cache.Trim();
    auto trimmed = tofu->TextureFor(*renderer, 1);
    ASSERT_TRUE(trimmed);
    EXPECT_NE(trimmed, atOne);
    EXPECT_EQ(trimmed->width(), 300);
    cache.Clear();
    auto cleared = tofu->TextureFor(*renderer, 1);
    ASSERT_TRUE(cleared);
    EXPECT_NE(cleared, trimmed);
    // One rasterization after Trim and one after Clear.
    EXPECT_EQ(cache.rasterizations(), made + 2);

    engine::ui::SpritePtr missing = SvgSpriteSource::Named("no/such/icon");
    // An unknown name still yields a sprite with a usable size, so callers need no null check for
    // it.
    EXPECT_EQ(missing->size, (engine::Vec2{100, 100}));
    EXPECT_TRUE(missing->TextureFor(*renderer, 1));  // the placeholder, still something to see
    engine::ui::SpriteSource::SetCurrent(nullptr);
}

}  // namespace
}  // namespace engine
