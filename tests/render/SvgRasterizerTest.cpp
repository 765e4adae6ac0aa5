/*
 * Checks the step from SVG text to RGBA pixels without a renderer or a world. A small document
 * with one opaque and one half transparent half is rasterized at several scales and sampled, and
 * the conversion from premultiplied words is also tested alone with hand-written values. Failures
 * are expected to return false and fill in a message.
 */
#include <gtest/gtest.h>

#include "engine/render/SvgRasterizer.h"

namespace engine {
namespace {

// A 200x100 document: left half opaque red, right half blue at half opacity.
constexpr const char* HalfAndHalf =
    "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100'>"
    "<rect x='0' y='0' width='100' height='100' fill='#ff0000'/>"
    "<rect x='100' y='0' width='100' height='100' fill='#0000ff' fill-opacity='0.5'/></svg>";

TEST(SvgRasterizer, ImageSizeFollowsTheScale) {
    struct Case {
        float scale;
        int width;
        int height;
    };
    // A fractional size rounds up: at 0.333 the height is 33.3 and becomes 34, the width 66.6
    // becomes 67. The reported size stays that of the document at every scale.
    for (Case c : {Case{1, 200, 100}, Case{0.5f, 100, 50}, Case{2.25f, 450, 225}, Case{0.333f, 67, 34}}) {
        RgbaImage image;
        Vec2 size;
        std::string error;
        ASSERT_TRUE(SvgRasterizer::RasterizeText(HalfAndHalf, c.scale, image, &size, &error)) << error;
        EXPECT_EQ(image.width, c.width) << "scale " << c.scale;
        EXPECT_EQ(image.height, c.height) << "scale " << c.scale;
        EXPECT_EQ(size, (Vec2{200, 100}));
    }
}

TEST(SvgRasterizer, PixelsComeOutWithStraightAlpha) {
    RgbaImage image;
    ASSERT_TRUE(SvgRasterizer::RasterizeText(HalfAndHalf, 1, image));
    const std::uint8_t* red = image.at(50, 50);
    EXPECT_EQ(red[0], 255);
    EXPECT_EQ(red[1], 0);
    EXPECT_EQ(red[2], 0);
    EXPECT_EQ(red[3], 255);
    // Premultiplied, this pixel would read (0, 0, 128, 128); straight, the colour stays full blue.
    const std::uint8_t* blue = image.at(150, 50);
    EXPECT_EQ(blue[0], 0);
    EXPECT_EQ(blue[2], 255);
    // Half of 255 is 127.5, so either neighbour is accepted.
    EXPECT_NEAR(blue[3], 128, 1);
}

TEST(SvgRasterizer, UnpremultiplyRestoresColourAndKeepsClearPixelsBlack) {
    // Native-endian ARGB words as cairo writes them.
    std::uint32_t words[3] = {0x80400000u, 0x00000000u, 0xff102030u};
    RgbaImage image;
    // Three pixels wide, one high, with rows of 3 * 4 = 12 bytes.
    SvgRasterizer::Unpremultiply(reinterpret_cast<const std::uint8_t*>(words), 3, 1, 12, image);
    // 64 * 255 / 128 = 127.5, which rounds up to 128.
    EXPECT_EQ(image.at(0, 0)[0], 128);  // 0x40 at alpha 0x80 is half intensity: 0x80 straight
    EXPECT_EQ(image.at(0, 0)[3], 128);
    // With alpha 0 there is nothing to divide by, so all four channels stay 0.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(image.at(1, 0)[i], 0);
    // Full alpha leaves the colour as it is, so the three different values show that the channels
    // land in R, G, B order.
    EXPECT_EQ(image.at(2, 0)[0], 0x10);
    EXPECT_EQ(image.at(2, 0)[1], 0x20);
    EXPECT_EQ(image.at(2, 0)[2], 0x30);
}

TEST(SvgRasterizer, BadInputFailsWithAMessage) {
    RgbaImage image;
    std::string error;
    EXPECT_FALSE(SvgRasterizer::RasterizeText("<svg this is not xml", 1, image, nullptr, &error));
    EXPECT_FALSE(error.empty());
    // Cleared so that the second check cannot pass on the message left by the first.
    error.clear();
    EXPECT_FALSE(SvgRasterizer::RasterizeFile("/nonexistent/file.svg", 1, image, nullptr, &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace engine
