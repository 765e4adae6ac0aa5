/*
 * Drives buttons and toggles through simulated pointer input and checks which one reacts.
 * MakeButton puts a button on a canvas and ties its onClick to a counter; the tests press, move,
 * release or tap at screen points and compare the counters. Between them they fix when a press
 * becomes a click, which of several overlapping objects takes it, and how disabled, inactive and
 * grouped objects change that.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "ui/UiTestSupport.h"

using namespace engine;
using namespace engine::ui;
using ui_test::UiFixture;

namespace {
struct Clickable {
    Button* button;
    int clicks = 0;
};
}  // namespace

class ButtonTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = &MakeCanvas(1080, 1920);
    }
    // A button with an image at a centre position (screen = canvas units here).
    Clickable& MakeButton(const std::string& name, Vec2 center, Vec2 size, GameObject* parent = nullptr) {
        // Box places relative to the middle of the canvas, which is {540, 960}: a centre of {700,
        // 960} becomes {160, 0}.
        auto& rect = Box(name, parent ? *parent : canvas->gameObject(), center - Vec2{540, 960}, size);
        rect.gameObject().AddComponent<Image>();
        auto* button = rect.gameObject().AddComponent<Button>();
        // The listener keeps a pointer to the entry, so each one has its own allocation: its
        // address stays valid when the vector grows.
        buttons.push_back(std::make_unique<Clickable>(Clickable{button}));
        Clickable* entry = buttons.back().get();
        button->onClick.AddListener([entry] { ++entry->clicks; });
        return *entry;
    }

    Canvas* canvas = nullptr;
    std::vector<std::unique_ptr<Clickable>> buttons;
};

TEST_F(ButtonTest, ClicksOnReleaseOverTheButtonOnly) {
    Clickable& play = MakeButton("Play", {540, 960}, {300, 120});
    Press({540, 960});
    EXPECT_EQ(play.clicks, 0) << "a press alone does not click";
    EXPECT_TRUE(play.button->isPressed());
    EXPECT_LT(play.button->drawScale(), 1.f);
    Release({545, 962});
    EXPECT_EQ(play.clicks, 1);
    EXPECT_FALSE(play.button->isPressed());

    // Slides off before the release: no click.
    Press({540, 960});
    // The button reaches from x = 390 to 690, so 900 is off it.
    MoveTo({900, 960});
    Release({900, 960});
    EXPECT_EQ(play.clicks, 1);

    // Pressed elsewhere, released over it: no click either.
    Press({100, 100});
    MoveTo({540, 960});
    Release({540, 960});
    EXPECT_EQ(play.clicks, 1);

    // A tap within one frame counts.
    Tap({600, 1000});
    EXPECT_EQ(play.clicks, 2);
}

TEST_F(ButtonTest, TopmostHitWins) {
    Clickable& below = MakeButton("Below", {540, 960}, {400, 400});
    // The small one spans x 440 to 640, the large one 340 to 740, so a tap at 700 meets the large
    // one alone.
    Clickable& above = MakeButton("Above", {540, 960}, {200, 200});
    Tap({540, 960});
    EXPECT_EQ(above.clicks, 1);
    EXPECT_EQ(below.clicks, 0);
    Tap({700, 960});  // outside the smaller one
    EXPECT_EQ(below.clicks, 1);

    // Moving the lower one last among its siblings puts it on top.
    below.button->transform().SetAsLastSibling();
    Tap({540, 960});
    EXPECT_EQ(below.clicks, 2);
    EXPECT_EQ(above.clicks, 1);

    // A child drawn over its parent's button takes the hit; its label image passes it up when it
    // belongs to the button itself.
    auto& label = Box("Label", below.button->gameObject(), {0, 0}, {50, 50});
    label.gameObject().AddComponent<Image>();
    Tap({540, 960});
    EXPECT_EQ(below.clicks, 3);
}

TEST_F(ButtonTest, DisabledAndInactiveButtonsTakeNoClick) {
    Clickable& below = MakeButton("Below", {540, 960}, {400, 400});
    Clickable& above = MakeButton("Above", {540, 960}, {200, 200});

    above.button->interactable = false;
    Tap({540, 960});
    EXPECT_EQ(above.clicks, 0);
    EXPECT_EQ(below.clicks, 0) << "a disabled button still covers what lies under it";
    Frames(1);
    EXPECT_EQ(above.button->targetGraphic()->tint, above.button->colors.disabledColor);

    above.button->gameObject().SetActive(false);
    Tap({540, 960});
    EXPECT_EQ(below.clicks, 1) << "an inactive object takes no hit";

    // Either switch of the group stops the click. With blocksRaycasts off the pointer does not
    // even count as over the button.
    auto* group = below.button->gameObject().AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap({540, 960});
    EXPECT_EQ(below.clicks, 1);
    group->interactable = true;
    group->blocksRaycasts = false;
    Tap({540, 960});
    EXPECT_EQ(below.clicks, 1);
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());

    group->blocksRaycasts = true;
    Tap({540, 960});
    EXPECT_EQ(below.clicks, 2);
    below.button->gameObject().SetActive(false);
    // Click called from code obeys the same rule: on an inactive button it does not reach the
    // listeners.
    below.button->Click();
    EXPECT_EQ(below.clicks, 2);
}

// The canvas with the higher sorting order is hit first, whatever the creation order.
TEST_F(ButtonTest, HigherCanvasWins) {
    Clickable& onTop = MakeButton("OnTop", {540, 960}, {200, 200});
    // The first canvas gets the higher order, so a rule that favoured the canvas created last
    // would pick the wrong button.
    canvas->sortingOrder = 5;
    Canvas& second = MakeCanvas(1080, 1920);
    Clickable& under = MakeButton("Under", {540, 960}, {200, 200}, &second.gameObject());
    Tap({540, 960});
    EXPECT_EQ(onTop.clicks, 1);
    EXPECT_EQ(under.clicks, 0);
}

TEST_F(ButtonTest, ToggleFlipsAndShowsItsGraphic) {
    auto& rect = Box("Toggle", canvas->gameObject(), {0, 0}, {100, 100});
    rect.gameObject().AddComponent<Image>();
    auto* toggle = rect.gameObject().AddComponent<Toggle>();
    auto* check = Box("Check", rect.gameObject(), {0, 0}, {50, 50}).gameObject().AddComponent<Image>();
    toggle->SetGraphic(check);
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    // Linking the graphic is enough to hide it, as the toggle starts off.
    EXPECT_FALSE(check->enabled());
    Tap({540, 960});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->enabled());
    // Changes the state and the graphic but calls no listener, so changes still holds just the
    // true from the tap.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(check->enabled());
    EXPECT_EQ(changes, (std::vector<bool>{true}));
}
