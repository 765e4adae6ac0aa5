/*
 * Runs the moving background, tiled sprites, the mesh combiner and the mesh renderer in a small
 * world and checks the results as numbers or as rendered pixels. The pixel tests draw offscreen,
 * capture the picture and look at chosen points, with 100 pixels to a world unit and the world's
 * origin at pixel (100, 200). Components do their work during frames, so a test sets the fields
 * first and then steps the world.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/TiledSpriteRenderer.h"
#include "round/MeshCombiner.h"
#include "round/PatternMoving.h"

namespace engine {
namespace {

using DecorationTest = RenderFixture;

// Three frames add 3 * 0.02 = 0.06 on x and, with the axis at -0.5, -0.03 on y. Scaled by real
// frame time, x would come to about 0.074. The offset is read through the second sprite to show
// that both share one material.
TEST_F(DecorationTest, PatternMovesByTheAxisTimesThePhysicsStepEveryFrame) {
    auto* first = GameObject::Create("Pattern")->AddComponent<TiledSpriteRenderer>();
    auto* second = GameObject::Create("Same material")->AddComponent<TiledSpriteRenderer>();
    second->SetMaterial(first->material());
    auto* mover = GameObject::Create("Mover")->AddComponent<PatternMoving>();
    mover->bg = first;
    mover->axis = {1, -0.5f};
    // Frame times vary; the step per frame does not.
    world.Step(1.f / 60);
    world.Step(1.f / 20);
    world.Step(1.f / 144);
    Vec2 offset = second->material()->mainTextureOffset;
    EXPECT_NEAR(offset.x, 3 * 0.02f, 1e-6f);
    EXPECT_NEAR(offset.y, 3 * -0.01f, 1e-6f);
}

TEST_F(DecorationTest, PatternWithoutAMaterialLogsOnceAndDoesNothing) {
    auto* mover = GameObject::Create("Mover")->AddComponent<PatternMoving>();
    // A camera is a component with no material to move.
    mover->bg = camera;
    mover->axis = {1, 0};
    Frames(3);
    EXPECT_EQ(CountLog("PatternMoving"), 1);
}

TEST_F(DecorationTest, ScrolledTilesShiftThePicture) {
    // The tile is blue on its left half; a 2x1 strip of two tiles over x -1..1, y -0.5..0.5.
    auto* tiles = GameObject::Create("Strip")->AddComponent<TiledSpriteRenderer>();
    tiles->sprite = SpriteCache::Shared().Get(Fixture("stripes.svg"));
    tiles->size = {2, 1};
    auto renderer = Offscreen();
    Graphics graphics(*renderer);
    RgbaImage image;
    graphics.Render(world);
    ASSERT_TRUE(Screen::Capture(*renderer, image));
    // Each tile is 100 pixels wide, so blue covers 0 to 50 and 100 to 150.
    EXPECT_RGB_NEAR(PixelAt(image, 25, 200), 0, 0, 255, 2);
    EXPECT_RGB_NEAR(PixelAt(image, 75, 200), 255, 255, 255, 2);
    EXPECT_RGB_NEAR(PixelAt(image, 125, 200), 0, 0, 255, 2);

    // Half a tile of offset: the pattern moves left by half a tile.
    tiles->material()->mainTextureOffset = {0.5f, 0};
    graphics.Render(world);
    ASSERT_TRUE(Screen::Capture(*renderer, image));
    // With the offset each point shows what was 50 pixels to its right: 25 now shows the white of
    // 75, and 75 the blue of 125.
    EXPECT_RGB_NEAR(PixelAt(image, 25, 200), 255, 255, 255, 2);
    EXPECT_RGB_NEAR(PixelAt(image, 75, 200), 0, 0, 255, 2);
    EXPECT_RGB_NEAR(PixelAt(image, 175, 200), 0, 0, 255, 2);
    EXPECT_RGB_NEAR(PixelAt(image, 100, 120), 0, 0, 128, 2);  // above the strip: background
}

// Each call makes a new mesh, so the parts in a test don't share one.
std::shared_ptr<Mesh> Triangle() {
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->uv = {{0, 0}, {1, 0}, {0, 1}};
    mesh->triangles = {0, 1, 2};
    return mesh;
}

TEST_F(DecorationTest, CombinerMergesPartsInWorldSpaceAndReleasesTheOldMesh) {
    auto* a = GameObject::Create("A")->AddComponent<MeshFilter>();
    a->mesh = Triangle();
    a->transform().SetPosition({2, 0, 0});
    auto* b = GameObject::Create("B")->AddComponent<MeshFilter>();
    b->mesh = Triangle();
    b->transform().SetPosition({0, 3, 0});
    b->transform().SetLocalScale({2, 2, 1});
    auto* target = GameObject::Create("Merged")->AddComponent<MeshFilter>();
    auto* combiner = GameObject::Create("Combiner")->AddComponent<MeshCombiner>();
    combiner->meshFilters = {a, b};
    combiner->meshFilter = target;

    Frames(1);
    ASSERT_TRUE(target->mesh);
    const Mesh& merged = *target->mesh;
    ASSERT_EQ(merged.vertices.size(), 6u);
    // Vertices follow the order of meshFilters. A's second corner (1,0,0) moves by (2,0,0) to
    // (3,0,0); B's third, (0,1,0), is doubled and then moved up by 3 to (0,5,0).
    EXPECT_EQ(merged.vertices[1], (Vec3{3, 0, 0}));
    EXPECT_EQ(merged.vertices[5], (Vec3{0, 5, 0}));
    // B's indices are raised by the three vertices of A that come before them.
    EXPECT_EQ(merged.triangles, (std::vector<int>{0, 1, 2, 3, 4, 5}));

    // A weak pointer watches the mesh without keeping it alive. The next frame frees that mesh, so
    // the reference merged must not be used from there on.
    std::weak_ptr<Mesh> previous = target->mesh;
    Frames(1);
    EXPECT_TRUE(previous.expired()) << "the merged mesh of the previous frame is still held";
    EXPECT_NE(target->mesh, nullptr);

    // The combiner's list still names B after this; the three vertices left are A's.
    Destroy(&b->gameObject());
    Frames(2);  // a destroyed part is skipped, not read
    EXPECT_EQ(target->mesh->vertices.size(), 3u);
}

TEST_F(DecorationTest, MeshRendererDrawsTheMeshWithItsColour) {
    auto* filter = GameObject::Create("Mesh")->AddComponent<MeshFilter>();
    filter->mesh = Triangle();
    auto* renderer = filter->gameObject().AddComponent<MeshRenderer>();
    renderer->color = Color::Hex(0xff8000);
    auto output = Offscreen();
    Graphics graphics(*output);
    graphics.Render(world);
    RgbaImage image;
    ASSERT_TRUE(Screen::Capture(*output, image));
    // Pixel (120, 180) is world (0.2, 0.2), inside since x + y is below 1; (190, 110) is (0.9,
    // 0.9), where the sum is 1.8.
    EXPECT_RGB_NEAR(PixelAt(image, 120, 180), 255, 128, 0, 2);  // inside the triangle (0,0)-(1,0)-(0,1)
    EXPECT_RGB_NEAR(PixelAt(image, 190, 110), 0, 0, 128, 2);    // beyond its long edge
}

}  // namespace
}  // namespace engine
