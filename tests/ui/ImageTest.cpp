/*
 * Checks the geometry that Image produces and the draw calls a canvas makes from it. The mesh
 * tests call PopulateMesh with a rectangle of their own and judge the triangles by area and
 * centroid or by their coordinates. The canvas tests draw into a recording renderer, then read
 * back colours and positions, or the scales that were asked of the sprite source.
 */
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteSource.h"
#include "ui/UiTestSupport.h"

using namespace engine;
using namespace engine::ui;
using ui_test::UiFixture;

namespace {
struct Coverage {
    float area = 0;
    Vec2 centroid;
};

// Area and centroid of a triangle list.
Coverage Measure(const std::vector<Vertex>& vertices, const std::vector<int>& indices) {
    Coverage c;
    Vec2 weighted;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        Vec2 a = vertices[indices[i]].position, b = vertices[indices[i + 1]].position, d = vertices[indices[i + 2]].position;
        // Half the cross product of two edges; the absolute value makes the winding irrelevant.
        // Overlapping triangles both count, so a mesh that covers a spot twice shows too large an
        // area.
        float area = std::abs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5f;
        c.area += area;
        // A triangle's own centroid is the mean of its corners, here weighted by its area. Corners
        // (0, 0), (100, 0) and (0, 100) give area 5000 and centroid (33.3, 33.3).
        weighted = weighted + (a + b + d) * (area / 3);
    }
    // An empty mesh has no area to divide by; its centroid keeps the default.
    if (c.area > 0) c.centroid = weighted / c.area;
    return c;
}
}  // namespace

TEST_F(UiFixture, FilledImagesCoverTheirFillAmount) {
    Canvas& canvas = MakeCanvas(1080, 1920);
    auto& rect = Box("Fill", canvas.gameObject(), {0, 0}, {200, 200});
    auto* image = rect.gameObject().AddComponent<Image>();
    image->type = ImageType::Filled;
    // Centred on the origin, so a measured centroid is already relative to the centre.
    const Rect r{-100, -100, 200, 200};
    // The one-triangle case can be worked by hand: an eighth of a turn clockwise from the bottom
    // middle (0, -100) ends in the corner (-100, -100). With the centre that makes a triangle of
    // 5000, which is 0.125 of 40000, and a centroid of (-33.33, -66.67).
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        float share;       // of the rectangle's area
        Vec2 centroid;     // where the filled part sits, relative to the centre
    } cases[] = {
        {FillMethod::Horizontal, 0, true, 0, 0, {0, 0}},
        {FillMethod::Horizontal, 0, true, 0.5f, 0.5f, {-50, 0}},
        {FillMethod::Horizontal, 1, true, 0.5f, 0.5f, {50, 0}},
        {FillMethod::Horizontal, 0, true, 1, 1, {0, 0}},
        {FillMethod::Vertical, 1, true, 0.25f, 0.25f, {0, 75}},
        {FillMethod::Radial360, 0, true, 0, 0, {0, 0}},
        {FillMethod::Radial360, 0, true, 0.25f, 0.25f, {-50, -50}},  // bottom, clockwise: the bottom-left quarter
        {FillMethod::Radial360, 0, false, 0.25f, 0.25f, {50, -50}},
        {FillMethod::Radial360, 2, true, 0.5f, 0.5f, {50, 0}},  // top, clockwise: the right half
        {FillMethod::Radial360, 0, true, 0.125f, 0.125f, {-33.33f, -66.67f}},  // one triangle
        {FillMethod::Radial360, 0, true, 1, 1, {0, 0}},
    };
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    for (const Case& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->SetFillAmount(c.amount);
        // The vectors are reused from case to case, so the areas can match only if PopulateMesh
        // replaces what they held.
        image->PopulateMesh(r, vertices, indices);
        Coverage got = Measure(vertices, indices);
        EXPECT_NEAR(got.area / (200 * 200), c.share, 1e-4f) << int(c.method) << " origin " << c.origin << " at " << c.amount;
        if (c.share > 0) {
            EXPECT_NEAR(got.centroid.x, c.centroid.x, 0.1f) << int(c.method) << " at " << c.amount;
            EXPECT_NEAR(got.centroid.y, c.centroid.y, 0.1f) << int(c.method) << " at " << c.amount;
        }
    }
    // Amounts outside 0 to 1 are clamped when set.
    image->SetFillAmount(3);
    EXPECT_EQ(image->fillAmount(), 1);
    image->SetFillAmount(-1);
    EXPECT_EQ(image->fillAmount(), 0);
}

// Texture coordinates follow the cut: a half-filled bar shows the left half of its sprite.
TEST_F(UiFixture, FilledBarTexturesMatchTheCut) {
    Canvas& canvas = MakeCanvas(1080, 1920);
    auto* image = Box("Bar", canvas.gameObject(), {0, 0}, {300, 40}).gameObject().AddComponent<Image>();
    image->type = ImageType::Filled;
    image->fillMethod = FillMethod::Horizontal;
    image->SetFillAmount(0.5f);
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    // The rectangle starts at 0, so the largest x is also the width covered: 150 of 300, with u
    // ending at 0.5 to match.
    image->PopulateMesh({0, 0, 300, 40}, vertices, indices);
    float maxU = 0, maxX = 0;
    for (auto& v : vertices) {
        maxU = std::max(maxU, v.uv.x);
        maxX = std::max(maxX, v.position.x);
    }
    EXPECT_FLOAT_EQ(maxU, 0.5f);
    EXPECT_FLOAT_EQ(maxX, 150);
}

TEST_F(UiFixture, SlicedImagesKeepCornersAndNativeSizeAndAspect) {
    Canvas& canvas = MakeCanvas(1080, 1920);
    auto& rect = Box("Panel", canvas.gameObject(), {0, 0}, {400, 30});
    auto* image = rect.gameObject().AddComponent<Image>();
    image->SetSprite(Sprite::Named("panel", {64, 64}, {20, 20, 20, 20}));
    image->type = ImageType::Sliced;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    image->PopulateMesh({0, 0, 400, 30}, vertices, indices);
    // The height is smaller than both borders: the corners shrink to meet (15 each) and the middle
    // row vanishes; the widths keep their 20.
    EXPECT_EQ(indices.size(), 6u * 6);
    // Six quads of six indices are three columns by two rows. Borders of 20 + 20 in a height of 30
    // are scaled by 0.75 to 15 each; across, the right border begins at 400 - 20 = 380.
    std::set<float> xs, ys;
    for (auto& v : vertices) {
        xs.insert(v.position.x);
        ys.insert(v.position.y);
    }
    EXPECT_EQ(xs, (std::set<float>{0, 20, 380, 400}));
    EXPECT_EQ(ys, (std::set<float>{0, 15, 30}));
    EXPECT_NEAR(Measure(vertices, indices).area, 400 * 30, 0.01f);

    image->SetNativeSize();
    EXPECT_EQ(rect.rect().size(), (Vec2{64, 64}));

    image->type = ImageType::Simple;
    image->preserveAspect = true;
    image->SetSprite(Sprite::Named("wide", {200, 100}));
    // A 200 x 100 sprite in a 100 x 100 square is limited by the width: scaled by 0.5 it is 100 x
    // 50, centred in the height.
    image->PopulateMesh({-50, -50, 100, 100}, vertices, indices);
    Coverage wide = Measure(vertices, indices);
    EXPECT_NEAR(wide.area, 100 * 50, 0.01f);
    EXPECT_NEAR(wide.centroid.y, 0, 0.01f);
}

// The canvas draws in hierarchy order in output pixels (origin top-left), with group alpha.
TEST_F(UiFixture, CanvasDrawsInHierarchyOrderWithGroupAlpha) {
    Canvas& canvas = MakeCanvas(540, 960);
    auto& back = Box("Back", canvas.gameObject(), {0, 0}, {1080, 1920});
    auto* backImage = back.gameObject().AddComponent<Image>();
    backImage->color = Color::Hex(0xff0000);
    auto& front = Box("Front", back.gameObject(), {0, 0}, {200, 100}, {0, 1});
    front.SetPivot({0, 1});
    auto* frontImage = front.gameObject().AddComponent<Image>();
    auto* hiddenImage = Box("Hidden", back.gameObject(), {0, 0}, {10, 10}).gameObject().AddComponent<Image>();
    hiddenImage->gameObject().SetActive(false);
    auto* group = back.gameObject().AddComponent<CanvasGroup>();
    // The group sits on Back and counts for its child as well: 1 x 0.5 = 0.5 for Back, 0.5 x 0.5 =
    // 0.25 for Front.
    group->alpha = 0.5f;
    frontImage->color.a = 0.5f;

    ui_test::RecordingRenderer renderer(540, 960);
    canvas.DrawOverlay(renderer);
    ASSERT_EQ(renderer.calls.size(), 2u);
    EXPECT_EQ(renderer.calls[0].vertices[0].color.r, 1);
    EXPECT_FLOAT_EQ(renderer.calls[0].vertices[0].color.a, 0.5f);
    EXPECT_FLOAT_EQ(renderer.calls[1].vertices[0].color.a, 0.25f);
    // Front: top-left corner of the screen, 200x100 canvas units = 100x50 pixels.
    float minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (auto& v : renderer.calls[1].vertices) {
        minX = std::min(minX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxX = std::max(maxX, v.position.x);
        maxY = std::max(maxY, v.position.y);
    }
    EXPECT_FLOAT_EQ(minX, 0);
    EXPECT_FLOAT_EQ(minY, 0);
    EXPECT_FLOAT_EQ(maxX, 100);
    EXPECT_FLOAT_EQ(maxY, 50);
}

// A stretched picture asks its source for as many pixels as it covers; a sliced one keeps its scale.
TEST_F(UiFixture, StretchedImagesAskForThePixelsTheyCover) {
    struct Source : SpriteSource {
        std::vector<float> asked;
        std::shared_ptr<Texture> GetTexture(Renderer&, const Sprite&, float pixelsPerUnit) override {
            asked.push_back(pixelsPerUnit);
            return std::make_shared<ui_test::FakeTexture>(8, 8);
        }
    } source;
    SpriteSource* previous = SpriteSource::current();
    SpriteSource::SetCurrent(&source);
    Canvas& canvas = MakeCanvas(540, 960);  // half a pixel per canvas unit
    auto& big = Box("Big", canvas.gameObject(), {0, 0}, {400, 400});
    auto* stretched = big.gameObject().AddComponent<Image>();
    stretched->SetSprite(Sprite::Named("icon", {100, 100}));
    auto& panel = Box("Panel", canvas.gameObject(), {0, 300}, {400, 200});
    auto* sliced = panel.gameObject().AddComponent<Image>();
    sliced->SetSprite(Sprite::Named("panel", {100, 100}, {30, 30, 30, 30}));
    sliced->type = ImageType::Sliced;
    ui_test::RecordingRenderer renderer(540, 960);
    canvas.DrawOverlay(renderer);
    // Put back right after drawing, before the ASSERT below: that returns from the test when it
    // fails, and source is a local that must not stay installed.
    SpriteSource::SetCurrent(previous);
    ASSERT_EQ(source.asked.size(), 2u);
    // 400 / 100 is the stretch of 4, so the request is for 2 pixels per sprite unit. The sliced
    // panel is larger than its sprite too, but its borders keep their size, so it asks for the
    // plain canvas scale.
    EXPECT_FLOAT_EQ(source.asked[0], 0.5f * 4) << "drawn at four times its size";
    EXPECT_FLOAT_EQ(source.asked[1], 0.5f);
}
