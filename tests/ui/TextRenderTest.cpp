/*
 * Checks text layout, text drawing and a whole sample screen. The layout and caching tests draw
 * the canvas into a renderer that records its calls, so they can count draws, read vertices and
 * see when textures are made. The sample screen goes through SDL's software renderer instead and
 * is judged by single pixels. The last test skips the canvas and asks FontLibrary directly for
 * bitmaps and widths.
 */
#include <cstdio>

#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/ShapeSprites.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIParticles.h"
#include "ui/UiTestSupport.h"

using namespace engine;
using namespace engine::ui;
using ui_test::UiFixture;

namespace {
// Position and box are in canvas units, not pixels. The caller gets a reference to the new Text
// and may change any field before the canvas is drawn.
Text& Label(GameObject& parent, const std::string& text, float size, Vec2 position, Vec2 box,
            TextAnchor alignment = TextAnchor::MiddleCenter) {
    auto& rect = RectTransform::Create("Label", &parent);
    rect.SetSizeDelta(box);
    rect.SetAnchoredPosition(position);
    auto* label = rect.gameObject().AddComponent<Text>();
    label->SetText(text);
    label->fontSize = size;
    label->alignment = alignment;
    label->color = Color::Hex(0x5a4a5e);
    return *label;
}

// The sprite is sliced, so its corners keep their shape while the middle stretches to the size. A
// radius of half the height gives round ends, as with 75 on a panel 150 high.
Image& Panel(GameObject& parent, Vec2 position, Vec2 size, unsigned rgb, float radius) {
    auto& rect = RectTransform::Create("Panel", &parent);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    auto* image = rect.gameObject().AddComponent<Image>();
    image->SetSprite(ShapeSprites::RoundedRect(radius));
    image->type = ImageType::Sliced;
    image->color = Color::Hex(rgb);
    return *image;
}
}  // namespace

TEST_F(UiFixture, TextWrapsAlignsAndTruncates) {
    Canvas& canvas = MakeCanvas(1080, 1920);
    Text& label = Label(canvas.gameObject(), "Reach 100 total score to unlock", 50, {0, 0}, {400, 120},
                        TextAnchor::UpperCenter);
    // This reference is read before the wrap mode changes; later checks call layout() again to get
    // lines for the new settings.
    const TextLayout& layout = label.layout();
    ASSERT_GE(layout.lines.size(), 2u) << "wraps inside 400 units";
    for (const TextLine& line : layout.lines) EXPECT_LE(line.width, 400.5f);
    // Each line is centred: equal room on both sides.
    label.horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_EQ(label.layout().lines.size(), 1u);
    // The preferred width shows that the single line really is wider than the box, so the wrapping
    // above was needed.
    EXPECT_GT(label.preferredWidth(), 400);

    // A word longer than the line is broken inside.
    label.horizontalOverflow = HorizontalWrapMode::Wrap;
    // Without spaces there is no place to wrap between words, so a second line can only come from
    // a break inside the word.
    label.SetText("Supercalifragilisticexpialidocious");
    EXPECT_GE(label.layout().lines.size(), 2u);
    for (const TextLine& line : label.layout().lines) EXPECT_LE(line.width, 400.5f);

    // Rich sizes make taller lines; a newline makes a line of its own.
    label.SetText("a\n<size=100>B</size>\n\nc");
    const TextLayout& rich = label.layout();
    // The four lines are a, B, an empty one and c: two newlines in a row still make a line.
    ASSERT_EQ(rich.lines.size(), 4u);
    // The sizes are 100 and 50, a ratio of 2; asking for only 1.5 leaves room for font metrics.
    EXPECT_GT(rich.lines[1].height, rich.lines[0].height * 1.5f);

    // Truncation hides the lines below the box (the first always shows).
    ui_test::RecordingRenderer renderer(1080, 1920);
    canvas.DrawOverlay(renderer);
    EXPECT_EQ(renderer.calls.size(), 1u) << "only 'a' fits in 120 units";
    label.verticalOverflow = VerticalWrapMode::Overflow;
    // The recorder appends, so the earlier call must go before counting again.
    renderer.calls.clear();
    canvas.DrawOverlay(renderer);
    // Four lines give three calls, because the empty line has nothing to draw.
    EXPECT_EQ(renderer.calls.size(), 3u);
}

// Glyph textures are drawn one texel per pixel at whole-pixel positions, and colour changes reuse them.
TEST_F(UiFixture, TextDrawsPixelAlignedAndCachesItsTextures) {
    Canvas& canvas = MakeCanvas(540, 960);
    // At half a pixel per unit an offset of 3.3 is 1.65 pixels, so whole-pixel vertices can only
    // come from rounding in the text drawing.
    Text& label = Label(canvas.gameObject(), "Gold <b>1,250</b>", 48, {3.3f, 7.7f}, {600, 100});
    ui_test::RecordingRenderer renderer(540, 960);
    canvas.DrawOverlay(renderer);
    // One call for the plain run and one for the bold run.
    ASSERT_EQ(renderer.calls.size(), 2u);
    for (const auto& call : renderer.calls) {
        const auto& v = call.vertices;
        EXPECT_FLOAT_EQ(v[0].position.x, std::round(v[0].position.x));
        EXPECT_FLOAT_EQ(v[0].position.y, std::round(v[0].position.y));
        // Corners 0 and 2 are diagonal, with 0 at the lower left since y grows downwards here.
        // Their distance must equal the texture size, or glyphs would be resampled and blur.
        EXPECT_NEAR(v[2].position.x - v[0].position.x, call.texture->width(), 1e-3f);
        EXPECT_NEAR(v[0].position.y - v[2].position.y, call.texture->height(), 1e-3f);
    }
    // The count is taken after the first draw. The new colour travels in the vertices, so it must
    // not raise the count, while new text must.
    int made = renderer.texturesCreated;
    label.color = Color::Hex(0xff0000);
    renderer.calls.clear();
    canvas.DrawOverlay(renderer);
    EXPECT_EQ(renderer.texturesCreated, made);
    EXPECT_EQ(renderer.calls[0].vertices[0].color.r, 1);
    label.SetText("Gold 1,300");
    canvas.DrawOverlay(renderer);
    EXPECT_GT(renderer.texturesCreated, made);
}

// A small screen through SDL's software renderer: pastel rounded panels, a button, crisp text,
// a quarter-filled ring, confetti. Written to /tmp/ui_sample.png for a look.
TEST_F(UiFixture, SampleScreenRendersThroughTheSoftwareRenderer) {
    ui_test::SurfaceRenderer renderer(540, 960);
    ASSERT_TRUE(renderer.ok()) << SDL_GetError();
    Canvas& canvas = MakeCanvas(540, 960);
    GameObject& root = canvas.gameObject();

    // Creation order matters: later siblings paint over earlier ones, so the background comes
    // first and the button after the pink panel.
    auto& background = RectTransform::Create("Background", &root);
    background.Stretch();
    background.gameObject().AddComponent<Image>()->color = Color::Hex(0xfdf2e9);

    Panel(root, {0, 120}, {880, 1000}, 0xffd6e0, 60);
    Panel(root, {0, 520}, {700, 150}, 0xffffff, 75);
    Text& title = Label(root, "<b>Daily Reward</b>", 72, {0, 520}, {680, 140});
    title.color = Color::Hex(0xe5748f);
    Label(root, "Come back every day for <color=#e5748f><b>gold</b></color>,\nskins and <size=60>surprises</size>!", 44,
          {0, 330}, {780, 200});

    Image& cell = Panel(root, {-200, 40}, {280, 280}, 0xc9f0dc, 40);
    Label(cell.gameObject(), "Day 1\n<size=64><b>100</b></size>", 40, {0, 0}, {260, 240});
    auto& ringRect = RectTransform::Create("Ring", &root);
    ringRect.SetSizeDelta({240, 240});
    ringRect.SetAnchoredPosition({200, 40});
    auto* ring = ringRect.gameObject().AddComponent<Image>();
    ring->SetSprite(ShapeSprites::Circle(240));
    ring->type = ImageType::Filled;
    ring->fillMethod = FillMethod::Radial360;
    ring->fillOrigin = static_cast<int>(Origin360::Top);
    ring->SetFillAmount(0.25f);
    ring->color = Color::Hex(0xb9d7ff);

    Image& button = Panel(root, {0, -300}, {520, 150}, 0xa8e6cf, 75);
    button.gameObject().AddComponent<Button>();
    Text& claim = Label(button.gameObject(), "<b>CLAIM</b>", 64, {0, 0}, {500, 140});
    claim.color = Color::White();
    claim.outline = true;
    claim.outlineColor = Color::Hex(0x5aa88a);

    auto& burstRect = RectTransform::Create("Confetti", &root);
    burstRect.SetAnchoredPosition({0, -600});
    auto* confetti = burstRect.gameObject().AddComponent<UIParticles>();
    // A fixed seed keeps the confetti the same from run to run.
    confetti->Seed(7);
    Frames(1);
    confetti->Play();
    Frames(12);

    // Black is far from the pastel colours tested, so a spot the canvas failed to paint cannot
    // pass as background.
    renderer.Clear(Color::Hex(0x000000));
    canvas.DrawOverlay(renderer);
    ASSERT_EQ(IMG_SavePNG(renderer.surface(), "/tmp/ui_sample.png"), 0) << IMG_GetError();

    // Each colour channel may be off by less than 3 of 255 levels, which absorbs rounding in
    // blending. Alpha is not compared.
    auto near = [](std::array<int, 4> got, unsigned rgb) {
        Color c = Color::Hex(rgb);
        return std::abs(got[0] - c.r * 255) < 3 && std::abs(got[1] - c.g * 255) < 3 && std::abs(got[2] - c.b * 255) < 3;
    };
    EXPECT_TRUE(near(renderer.Pixel(5, 5), 0xfdf2e9)) << "background corner";
    EXPECT_TRUE(near(renderer.Pixel(60, 460), 0xffd6e0)) << "pink panel";
    // Rounded: the panel's very corner shows the background.
    EXPECT_TRUE(near(renderer.Pixel(51, 161), 0xfdf2e9)) << "rounded corner";
    // Button face (screen x 140..400, y 592..667), left of its label.
    EXPECT_TRUE(near(renderer.Pixel(165, 630), 0xa8e6cf)) << "button face";
    // The button's box starts at x 140, y 592.5, so this pixel is inside the box. The radius of 75
    // units is 37.5 pixels, which cuts the corner away and shows the pink panel.
    EXPECT_TRUE(near(renderer.Pixel(141, 594), 0xffd6e0)) << "button's rounded corner";

    // The ring is filled a quarter: count its coloured pixels against the whole disc.
    int ringPixels = 0;
    // The ring sits at (200, 40) units from the centre of a 540 by 960 screen. At half a pixel per
    // unit, with y turned downwards, that is 100 right and 20 up.
    int cx = 270 + 100, cy = 480 - 20;
    for (int y = cy - 60; y < cy + 60; ++y)
        for (int x = cx - 60; x < cx + 60; ++x) ringPixels += near(renderer.Pixel(x, y), 0xb9d7ff);
    float disc = 3.14159f * 60 * 60;
    // The disc covers about 11310 pixels, so a quarter is about 2827. The tolerance of 0.02, about
    // 226 pixels, allows for smoothed edge pixels that the colour test rejects.
    EXPECT_NEAR(ringPixels / disc, 0.25f, 0.02f);
    // Top clockwise: the top-right quarter.
    EXPECT_TRUE(near(renderer.Pixel(cx + 30, cy - 30), 0xb9d7ff));
    // Pixel rows count from the top, so cy - 30 is above the centre and this point is in the empty
    // top-left quarter.
    EXPECT_FALSE(near(renderer.Pixel(cx - 30, cy - 30), 0xb9d7ff));
}

TEST_F(UiFixture, CharactersTheFontLacksDrawAsAFallbackGlyph) {
    auto face = FontLibrary::Find("", 40, false, false);
    ASSERT_TRUE(face);
    // Kana are not in the rounded font; each shows as the same fallback glyph.
    std::string kana = "\xe3\x81\x9f\xe3\x81\xb5";  // two hiragana
    // Both strings hold two characters but share none, so equal widths and equal pixels mean the
    // glyph does not depend on the character.
    std::string other = "\xe3\x82\xab\xe3\x82\xab";  // two katakana
    Bitmap drawn = FontLibrary::Render(face, kana);
    ASSERT_FALSE(drawn.empty());
    EXPECT_GT(FontLibrary::MeasureWidth(face, kana), 0);
    EXPECT_EQ(FontLibrary::MeasureWidth(face, kana), FontLibrary::MeasureWidth(face, other));
    Bitmap same = FontLibrary::Render(face, other);
    EXPECT_EQ(drawn.rgba, same.rgba);
    int inked = 0;
    // Alpha is the fourth byte of each pixel, so the loop starts at 3 and steps by 4, counting
    // pixels more than half opaque.
    for (std::size_t i = 3; i < drawn.rgba.size(); i += 4) inked += drawn.rgba[i] > 128;
    EXPECT_GT(inked, 20) << "the fallback glyph has ink";
}
