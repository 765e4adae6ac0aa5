/*
 * Checks where a window opens and how its place is kept between runs. A table feeds Fit with a
 * wanted size, an optional remembered place and the usable area of a display, and compares the
 * result with worked values and with the bounds of that area. The second test saves a placement,
 * reads it back, and then overwrites the file with unusable text that Load must refuse.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/frontend/WindowPlacement.h"
#include "support/TempFolder.h"

namespace frontend {
namespace {

using engine::RectInt;

TEST(WindowPlacement, OpensInsideTheUsableAreaScaledDownToFit) {
    const WindowPlacement::Borders title{37, 0, 0, 0};
    struct Case {
        const char* what;
        int width, height;
        std::optional<RectInt> remembered;
        RectInt usable;
        WindowPlacement expected;
    };
    // In the first case 736 - 37 leaves 699 for the height, the width follows as 699 * 540 / 960 =
    // 393, and x is (1366 - 393) / 2 = 486. Centring counts the title bar: in the second case y is
    // (1080 - 37 - 960) / 2 + 37 = 78. Halves are dropped. A remembered place moves only as far as
    // needed, as in 1920 - 540 = 1380.
    const Case cases[] = {
        // 1366x768 with a 32-pixel panel at the top: 960 high does not fit, the window shrinks.
        {"small display", 540, 960, std::nullopt, {0, 32, 1366, 736}, {486, 69, 393, 699}},
        {"large display, centred", 540, 960, std::nullopt, {0, 0, 1920, 1080}, {690, 78, 540, 960}},
        {"remembered place kept", 430, 932, RectInt{100, 50, 430, 932}, {0, 0, 1920, 1080}, {100, 50, 430, 932}},
        {"remembered above the screen moves down", 540, 960, RectInt{200, -56, 540, 960}, {0, 0, 1920, 1080},
         {200, 37, 540, 960}},
        {"remembered off to the right moves in", 540, 960, RectInt{1800, 60, 540, 960}, {0, 0, 1920, 1080},
         {1380, 60, 540, 960}},
        {"second display", 540, 960, std::nullopt, {1920, 0, 1080, 1920}, {2190, 498, 540, 960}},
    };
    for (const Case& c : cases) {
        WindowPlacement placed = WindowPlacement::Fit(c.width, c.height, c.remembered, c.usable, title);
        EXPECT_EQ(placed.x, c.expected.x) << c.what;
        EXPECT_EQ(placed.y, c.expected.y) << c.what;
        EXPECT_EQ(placed.width, c.expected.width) << c.what;
        EXPECT_EQ(placed.height, c.expected.height) << c.what;
        // Title bar included, the window lies inside the usable area.
        EXPECT_GE(placed.y - title.top, c.usable.y) << c.what;
        EXPECT_LE(placed.y + placed.height, c.usable.y + c.usable.height) << c.what;
        EXPECT_GE(placed.x, c.usable.x) << c.what;
        EXPECT_LE(placed.x + placed.width, c.usable.x + c.usable.width) << c.what;
    }
}

TEST(WindowPlacement, IsRememberedAndABadFileFallsBackToTheDefault) {
    std::filesystem::path folder = TestTempPath("tofu_window_placement");
    // Clears what an aborted run may have left, so the first Load really finds no file.
    std::filesystem::remove_all(folder);
    std::filesystem::path file = folder / "window.txt";
    EXPECT_FALSE(WindowPlacement::Load(file)) << "nothing remembered yet";
    // The folder does not exist at this point, so Save has to create it.
    ASSERT_TRUE(WindowPlacement::Save({120, 80, 430, 932}, file));
    auto loaded = WindowPlacement::Load(file);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->x, 120);
    EXPECT_EQ(loaded->y, 80);
    EXPECT_EQ(loaded->width, 430);
    EXPECT_EQ(loaded->height, 932);
    // In order: no text, too few numbers, no numbers, a window too small, a fifth value too many,
    // and a width too large.
    for (const char* bad : {"", "1 2 3", "a b c d", "0 0 10 10", "0 0 540 960 7", "0 0 99999 960"}) {
        // The temporary stream closes at the end of the statement, so the text is on file before
        // Load opens it.
        std::ofstream(file, std::ios::trunc) << bad << "\n";
        EXPECT_FALSE(WindowPlacement::Load(file)) << "'" << bad << "'";
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace frontend
