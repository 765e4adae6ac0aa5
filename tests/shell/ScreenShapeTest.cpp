// Every phone shape from 9:21 to 3:4, with and without a notch: the world fills the view with no
// gap, the camera shows the whole play width, and the interface keeps inside the safe area.
#include <algorithm>

#include "ShellFixture.h"
#include "support/ScreenBoxes.h"
#include "app/frontend/ScreenSync.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "round/Backgrounds.h"
#include "round/FailPopup.h"
#include "ui/HomeScreenPanel.h"
#include "ui/TopbarPanel.h"

namespace {

using engine::Vec2;

struct Shape {
    const char* name;
    int width, height;
};
// Height over width runs from 1.33 to 2.33. Each size here has to be different, since the test
// names are made from it.
const Shape kShapes[] = {{"9:16", 540, 960}, {"9:19.5", 443, 960}, {"9:21", 540, 1260}, {"3:4", 720, 960}};

using screen_boxes::Box;

// Every test sets the screen before building the scene, so the layout is made for the shape under
// test from the start.
class ScreenShapeTest : public ShellFixture, public ::testing::WithParamInterface<Shape> {
protected:
    // Size and insets are set through static calls, so they are put back before the next test
    // builds its scene.
    void TearDown() override {
        engine::Screen::Reset();
        ShellFixture::TearDown();
    }
    void UseScreen(int width, int height, engine::SafeAreaInsets insets = {}) {
        engine::Screen::SetSize(width, height);
        engine::Screen::SetSafeAreaInsets(insets);
        // Comes after both the size and the insets, because it passes the current screen on to the
        // interface.
        frontend::ScreenSync::ToInterface();
    }
    // The world rectangle the main camera shows.
    engine::Bounds View() {
        engine::Camera* camera = engine::Camera::main();
        EXPECT_NE(camera, nullptr);
        // The orthographic size is half the visible height, while Bounds takes a centre and full
        // sizes, hence the doubling below. Depth is left at 0 as only x and y are compared.
        float half = camera->orthographicSize;
        float halfWidth = camera->orthographicWidth();
        engine::Vec3 at = camera->transform().position();
        return {{at.x, at.y, 0}, {2 * halfWidth, 2 * half, 0}};
    }
    // Covering means reaching at least as far on all four sides; the thousandth of a unit allows
    // for float rounding.
    static void ExpectCovers(const engine::Bounds& cover, const engine::Bounds& view, const std::string& what) {
        EXPECT_LE(cover.min().x, view.min().x + 1e-3f) << what;
        EXPECT_GE(cover.max().x, view.max().x - 1e-3f) << what;
        EXPECT_LE(cover.min().y, view.min().y + 1e-3f) << what;
        EXPECT_GE(cover.max().y, view.max().y - 1e-3f) << what;
    }
};

TEST_P(ScreenShapeTest, TheViewShowsThePlayWidthAndTheLayersCoverIt) {
    const Shape& shape = GetParam();
    {
        UseScreen(shape.width, shape.height);
        Build();
        engine::Bounds view = View();
        // 6.75 by 12 units is exactly 9:16. At 3:4 a height of 12 makes the view 9 wide; at 9:21 a
        // width of 6.75 needs a height of 15.75, which with the bottom fixed at -6 puts the top at
        // 9.75.
        EXPECT_GE(view.size.x, 6.75f - 1e-3f) << "the slide paths' full width";
        EXPECT_GE(view.size.y, 12.f - 1e-3f);
        EXPECT_NEAR(view.min().y, -6.f, 1e-3f) << "the table stays at the bottom; taller screens see more sky";
        Backgrounds* backgrounds = scene.controller->backgrounds;
        ExpectCovers(backgrounds->slideBackground->bounds(), view, "sky");
        ExpectCovers(backgrounds->backBackground->bounds(), view, "back layer");
        // The kitchen wall spans the view's width from the bottom up; the sky shows over it.
        engine::Bounds wall = ui.home->BG->bounds();
        // Left, right and bottom only: the wall may end below the top of the view, where the sky
        // takes over.
        EXPECT_LE(wall.min().x, view.min().x);
        EXPECT_GE(wall.max().x, view.max().x);
        EXPECT_LE(wall.min().y, view.min().y);
        // The canvas spans the whole screen.
        engine::ui::Rect canvas = Box(ui.canvas->rectTransform());
        EXPECT_NEAR(canvas.width, shape.width, 0.5f);
        EXPECT_NEAR(canvas.height, shape.height, 0.5f);
    }
}

TEST_P(ScreenShapeTest, TopBarHomeAndPopupsStayInsideTheSafeArea) {
    const Shape& shape = GetParam();
    const engine::SafeAreaInsets notch{80, 40, 0, 0};
    {
        UseScreen(shape.width, shape.height, notch);
        Build();
        // Box measures y upwards from the bottom, so the notch is taken off the height. On a 960
        // pixel screen with 80 at the top, nothing may reach above 880.
        float safeTop = static_cast<float>(shape.height) - notch.top;
        auto below = [&](engine::GameObject& object, const std::string& what) {
            engine::ui::Rect box = Box(object);
            EXPECT_LE(box.yMax(), safeTop + 0.5f) << what << " under the notch";
            EXPECT_GE(box.y, notch.bottom - 0.5f) << what << " over the home bar";
        };
        below(ui.topbar->goldBtn->gameObject(), "gold counter");
        below(ui.home->profileBtn->gameObject(), "avatar");
        below(ui.home->startBtn->gameObject(), "start button");
        scene.failPopup->Show();
        // Two frames let the popup become active and lay itself out before its card is measured.
        Frames(2);
        // Looked up by object name, so renaming the card in the popup breaks this test.
        engine::GameObject* card = scene.failPopup->gameObject().Find("Card");
        ASSERT_NE(card, nullptr);
        below(*card, "lose popup card");
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapeTest, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             // Built from the size because a shape's own name, such as "9:16",
                             // holds characters GoogleTest does not accept in a test name.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
