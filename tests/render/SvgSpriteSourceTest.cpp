#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/SvgSpriteSource.h"

namespace engine {
namespace {

using engine::SvgSpriteSource;

TEST(SvgSpriteSource, InterfaceSpritesRasterizeAtTheScaleTheyAreShownAt) {
    auto renderer = engine::SdlRenderer::Offscreen(64, 64);
    ASSERT_TRUE(renderer);
    SvgSpriteSource source;
    engine::ui::SpriteSource::SetCurrent(&source);

    engine::ui::SpritePtr tofu = SvgSpriteSource::Named(Fixture("tofu.svg"));
    EXPECT_EQ(tofu->size, (engine::Vec2{300, 120}));
    struct Case {
        float pixelsPerUnit;
        int width;
    };
    for (Case c : {Case{1, 300}, Case{0.5f, 150}, Case{2, 600}}) {
        auto texture = tofu->TextureFor(*renderer, c.pixelsPerUnit);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->width(), c.width) << c.pixelsPerUnit;
    }

    engine::ui::SpritePtr missing = SvgSpriteSource::Named("no/such/icon");
    EXPECT_EQ(missing->size, (engine::Vec2{100, 100}));
    EXPECT_TRUE(missing->TextureFor(*renderer, 1));  // the placeholder, still something to see
    engine::ui::SpriteSource::SetCurrent(nullptr);
}

}  // namespace
}  // namespace engine
