// Every label of every screen, rendered headless at 540x960: its colour against what lies behind
// it reaches 4.5:1 (large type 3:1), and button labels are at least 16 pixels high.
//
// A new screen joins by adding a row to Screens(): how to open it and which object holds its labels.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "support/ScreenBoxes.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "round/FailPopup.h"
#include "round/TextLabel.h"
#include "ui/UIController.h"
#include "screens/Screens.h"
#include "ui/BasePanel.h"
#include "round/PauseGame.h"
#include "ui/HomeScreenPanel.h"
#include "screens/rewards/RewardPanel.h"
#include "ui/TopbarPanel.h"
#include "ui/TutPanel.h"
#include "screens/rewards/UnlockItemPopup.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::ui::Text;

// Declared ahead because ScreenCase's functions take the fixture by reference, while the fixture
// in turn uses ScreenCase as its test parameter.
class ReadabilityTest;

// One screen: open it (the test runs on until it has settled), and where its labels live.
struct ScreenCase {
    // Shown in failure messages and turned into the test's own name, so two cases must still
    // differ once spaces and punctuation have become underscores.
    std::string name;
    std::function<void(ReadabilityTest&)> open;
    // Called after open, against the scene of the running test. An entry may be null when an
    // object does not exist; LabelsUnder skips it.
    std::function<std::vector<GameObject*>(ReadabilityTest&)> roots;
    std::vector<std::string> smallOnButtons = {};  // label objects let off the 16-pixel rule, with a reason
};

std::vector<ScreenCase> Screens();

// Relative luminance and contrast ratio of sRGB colours.
double Channel(double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
// The weights add up to 1, so black gives 0 and white gives 1. Alpha is ignored: a translucent
// colour has to be blended with its background before it comes here.
double Luminance(Color c) { return 0.2126 * Channel(c.r) + 0.7152 * Channel(c.g) + 0.0722 * Channel(c.b); }
// The lighter colour goes on top, so the order of the arguments does not matter. Equal colours
// give 1; black against white gives 1.05 / 0.05 = 21. The 0.05 also keeps the division from
// reaching zero.
double Contrast(Color a, Color b) {
    double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The helpers are public because the lambdas in Screens() are not members, and reach the running
// scene and interface through them.
class ReadabilityTest : public ShellFixture, public ::testing::WithParamInterface<ScreenCase> {
public:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;

    void SetUp() override {
        ShellFixture::SetUp();
        // The same size as the offscreen renderer in Backdrop, so a label's box in screen pixels
        // can be used directly to index the captured image.
        engine::Screen::SetSize(kWidth, kHeight);
        Record().playedGames = 3;
        Record().highScore = 37;
        Record().gold = 1250;
    }
    void TearDown() override {
        // The screen size is set through a static call and would otherwise outlast this test and
        // reach the next one.
        engine::Screen::Reset();
        ShellFixture::TearDown();
    }

    void RunSeconds(float seconds) { Seconds(seconds); }
    Interface& Ui() { return ui; }
    GameplayScene& Scene() { return scene; }
    // The first player skin in catalogue order whose id is not 0, or a default item when the
    // catalogue holds none.
    ItemData AnySkin() {
        for (const ItemData& item : DataManager::Instance().itemDatas) {
            if (item.type == ItemType::PlayerSkin && item.id != 0) return item;
        }
        return {};
    }

    // The frame as drawn now, with every label of the roots hidden: what lies behind them.
    engine::RgbaImage Backdrop(const std::vector<Text*>& labels) {
        // The labels must be hidden while drawing, or their own glyphs would be sampled as
        // background. Only enabled labels may be passed in, as LabelsUnder ensures, since the loop
        // at the end switches every one of them back on.
        for (Text* label : labels) label->SetEnabled(false);
        auto renderer = engine::SdlRenderer::Offscreen(kWidth, kHeight);
        engine::RgbaImage image;
        // Without a renderer the image stays empty. The labels are still switched back on, and the
        // test then stops at its check for an empty backdrop.
        if (renderer) {
            engine::Graphics graphics(*renderer);
            graphics.Render(world);
            engine::Screen::Capture(*renderer, image);
        }
        for (Text* label : labels) label->SetEnabled(true);
        return image;
    }

    // The part of the glyphs' box that is drawn (a scroll view clips to its mask), pixels from the
    // top-left as the image is stored; nothing when the label is clipped away entirely.
    static std::optional<engine::ui::Rect> GlyphBox(Text& label) {
        engine::ui::Rect box = screen_boxes::GlyphBox(label);
        // The walk starts at the parent and goes up to the root, cutting the box by each mask on
        // the way, so nested scroll views leave only the area they share.
        for (engine::Transform* up = label.transform().parent(); up; up = up->parent()) {
            if (!up->gameObject().GetComponent<engine::ui::RectMask2D>()) continue;
            engine::ui::Rect mask = screen_boxes::Box(up->gameObject());
            Vec2 lo{std::max(box.x, mask.x), std::max(box.y, mask.y)};
            Vec2 hi{std::min(box.xMax(), mask.xMax()), std::min(box.yMax(), mask.yMax())};
            // Less than one pixel left in either direction counts as clipped away. This also
            // catches a box wholly outside the mask, where the difference is negative.
            if (hi.x - lo.x < 1 || hi.y - lo.y < 1) return std::nullopt;
            box = engine::ui::Rect::MinMax(lo, hi);
        }
        // Boxes measure y upwards from the bottom of the screen, image rows count downwards from
        // the top. A box from y 900 to 930 becomes rows 30 to 60 of 960, and the old top edge
        // becomes the new lower bound.
        return engine::ui::Rect::MinMax({box.x, kHeight - box.yMax()}, {box.xMax(), kHeight - box.y});
    }

    // The middle colour (by luminance) of the backdrop under a box.
    static Color MedianUnder(const engine::RgbaImage& image, const engine::ui::Rect& box) {
        std::vector<std::pair<double, Color>> samples;
        // Clamped to the image, since a label may hang over the edge of the screen and pixels
        // outside must not be read.
        int x0 = std::max(0, static_cast<int>(box.x)), x1 = std::min(image.width, static_cast<int>(box.xMax()));
        int y0 = std::max(0, static_cast<int>(box.y)), y1 = std::min(image.height, static_cast<int>(box.yMax()));
        // Every second pixel in both directions, about a quarter of the area, is enough for a
        // median.
        for (int y = y0; y < y1; y += 2) {
            for (int x = x0; x < x1; x += 2) {
                const std::uint8_t* p = image.at(x, y);
                Color c{p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, 1};
                samples.emplace_back(Luminance(c), c);
            }
        }
        // Nothing was sampled when the box lies off the image; white stands in so that there is a
        // colour to return.
        if (samples.empty()) return Color::White();
        // Only the middle element needs to be in its sorted place, so a full sort is not needed.
        // With an even count the upper of the two middle samples is taken: index 2 of 4.
        std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end(),
                         [](auto& a, auto& b) { return a.first < b.first; });
        return samples[samples.size() / 2].second;
    }

    static std::vector<Text*> LabelsUnder(const std::vector<GameObject*>& roots) {
        std::vector<Text*> labels;
        for (GameObject* root : roots) {
            if (!root || !root->activeInHierarchy()) continue;
            for (Text* label : root->GetComponentsInChildren<Text>()) {
                // Labels that are switched off, empty or almost fully faded put nothing readable
                // on the screen, so they are not held to the rules.
                if (label->isActiveAndEnabled() && !label->text().empty() && label->color.a > 0.05f)
                    labels.push_back(label);
            }
        }
        return labels;
    }
};

// The labels are collected only after the screen has been opened and has settled, then the
// backdrop is drawn once without them and each label is measured against its own patch of it.
// Failures are expectations, not assertions, so one run reports every unreadable label of the
// screen.
TEST_P(ReadabilityTest, EveryLabelStandsOutFromWhatIsBehindIt) {
    const ScreenCase& screen = GetParam();
    Build();
    screen.open(*this);
    std::vector<Text*> labels = LabelsUnder(screen.roots(*this));
    ASSERT_FALSE(labels.empty()) << screen.name << " shows no label";
    // Font sizes and outline widths are in canvas units; this factor turns them into the screen
    // pixels the limits are written in.
    float scale = ui.canvas->scaleFactor();
    engine::RgbaImage backdrop = Backdrop(labels);
    ASSERT_FALSE(backdrop.empty());
    for (Text* label : labels) {
        std::string what = screen.name + " \"" + label->text() + "\" (" + label->gameObject().name + ")";
        float pixels = label->fontSize * scale;
        // Large type starts at 24 pixels, or at about 18.7 when bold. A bold label of 20 pixels
        // therefore needs 3:1, a regular one of the same size 4.5:1.
        bool large = pixels >= 24 || (label->bold && pixels >= 18.7f);
        double needed = large ? 3.0 : 4.5;
        std::optional<engine::ui::Rect> drawn = GlyphBox(*label);
        if (!drawn) continue;  // scrolled out of its view: not on the screen
        Color behind = MedianUnder(backdrop, *drawn);
        Color fill = label->color;
        // What the eye gets is the label's colour mixed with the background by its alpha. Black at
        // alpha 0.5 over white is seen as mid grey, and that grey is what gets compared.
        Color seen{fill.r * fill.a + behind.r * (1 - fill.a), fill.g * fill.a + behind.g * (1 - fill.a),
                   fill.b * fill.a + behind.b * (1 - fill.a), 1};
        // An opaque outline wide enough to see carries the glyph over any background.
        double ratio = Contrast(seen, behind);
        if (label->outline && label->outlineColor.a >= 0.9f && label->outlineWidth * scale >= 1.5f) {
            // The better of the two ratios counts, so an outline can rescue a label but cannot
            // make a readable one fail.
            ratio = std::max(ratio, Contrast(seen, label->outlineColor));
        }
        EXPECT_GE(ratio, needed) << what << ": " << ratio << ":1 at " << pixels << " px over rgb("
                                 << int(behind.r * 255) << ", " << int(behind.g * 255) << ", " << int(behind.b * 255)
                                 << ")";
        // Looks up through the ancestors, so a label nested several levels below its button is
        // still treated as a button label.
        bool onButton = label->gameObject().GetComponentInParent<engine::ui::Button>() != nullptr;
        bool excused = std::find(screen.smallOnButtons.begin(), screen.smallOnButtons.end(),
                                 label->gameObject().name) != screen.smallOnButtons.end();
        if (onButton && !excused) {
            // The small allowance absorbs rounding in font size times scale, so a label meant to
            // be exactly 16 pixels passes.
            EXPECT_GE(pixels, 16.f - 1e-3f) << what << " is a button label of " << pixels << " px";
        }
    }
}

// GoogleTest calls this while it registers the tests, before a test has built its scene. That is
// why a case holds functions that look objects up later, and not pointers to them.
std::vector<ScreenCase> Screens() {
    // Captured by value in the cases below, because they are run long after this function has
    // returned.
    auto settle = [](ReadabilityTest& t, float seconds) { t.RunSeconds(seconds); };
    std::vector<ScreenCase> cases = {
        {"home", [settle](ReadabilityTest& t) { settle(t, 1.5f); },
         [](ReadabilityTest& t) -> std::vector<GameObject*> {
             return {&t.Ui().home->gameObject(), &t.Ui().topbar->gameObject()};
         }},
        {"tutorial",
         [settle](ReadabilityTest& t) {
             t.Ui().tutorial->Show();
             settle(t, 1);
         },
         [](ReadabilityTest& t) -> std::vector<GameObject*> { return {&t.Ui().tutorial->gameObject()}; }},
        {"run",
         [settle](ReadabilityTest& t) {
             t.Ui().home->startBtn->Click();
             settle(t, 2);
             // Gives the score a visible text, since LabelsUnder drops empty labels; the further
             // half second lets it reach the screen.
             t.Scene().controller->scoreText->text = "12";
             settle(t, 0.5f);
         },
         [](ReadabilityTest& t) -> std::vector<GameObject*> {
             return {t.Ui().scoreText ? &t.Ui().scoreText->gameObject() : nullptr, &t.Ui().topbar->gameObject()};
         }},
        {"lose popup",
         [settle](ReadabilityTest& t) {
             t.Ui().home->startBtn->Click();
             settle(t, 1);
             // The end of a run is set up by hand, score first and then the stopped state, so the
             // popup opens without a real fall.
             t.Scene().controller->score = 12;
             t.Scene().controller->started = false;
             t.Scene().failPopup->Show();
             settle(t, 2.5f);
         },
         [](ReadabilityTest& t) -> std::vector<GameObject*> { return {&t.Scene().failPopup->gameObject()}; }},
        {"resume countdown",
         [settle](ReadabilityTest& t) {
             t.Ui().home->startBtn->Click();
             settle(t, 1);
             t.Scene().pauseGame->OnPauseGame();
             settle(t, 1.5f);
         },
         [](ReadabilityTest& t) -> std::vector<GameObject*> { return {&t.Scene().pauseGame->gameObject()}; }},
        {"gift offer",
         [settle](ReadabilityTest& t) {
             t.Ui().controller->rewardPanel->Show(t.AnySkin());
             settle(t, 1.5f);
         },
         [](ReadabilityTest& t) -> std::vector<GameObject*> {
             return {&t.Ui().controller->rewardPanel->gameObject()};
         }},
        {"new skin",
         [settle](ReadabilityTest& t) {
             t.Ui().controller->unlockItemPopup->Show(t.AnySkin());
             // The reveal shows the name only after 3 seconds and closes about 3 seconds later, so
             // 4 falls between the two.
             settle(t, 4);
         },
         [](ReadabilityTest& t) -> std::vector<GameObject*> {
             return {&t.Ui().controller->unlockItemPopup->gameObject()};
         }},
    };
    // Every screen of the screens' table that is in the game, opened as its door would.
    for (const ScreenEntry& entry : ::Screens::All()) {
        // An entry without a builder or without a way to find its panel cannot be opened and
        // measured, so it gets no case.
        if (!entry.build || !entry.panel) continue;
        std::string name = entry.name;
        auto panel = entry.panel;
        cases.push_back({name,
                         [settle, name](ReadabilityTest& t) {
                             // If opening fails the test goes on, and a missing panel then gives a
                             // null root, which ends in the "shows no label" failure.
                             EXPECT_TRUE(::Screens::Open(name)) << name;
                             settle(t, 1.5f);
                         },
                         [panel](ReadabilityTest& t) -> std::vector<GameObject*> {
                             BasePanel* shown = panel(*t.Ui().controller);
                             return {shown ? &shown->gameObject() : nullptr};
                         }});
        // The collection's tiles carry the skin's name inside them at 12.5 px: the longest names
        // would not fit a tile at 16; the contrast rule still holds for them.
        if (name == "collection") cases.back().smallOnButtons = {"Name"};
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Screens, ReadabilityTest, ::testing::ValuesIn(Screens()),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                             std::string name;
                             // Test names may hold only letters, digits and underscores, so "lose
                             // popup" becomes "lose_popup". The cast matters because isalnum is
                             // undefined for negative char values.
                             for (char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

}  // namespace
