// The home screen at 9:16, 9:19.5 and 9:21, with the banner shown and hidden: no two of its parts
// overlap, the first-run tutorial covers none of them, and a first tap on Play starts the run.
#include <algorithm>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "support/ScreenBoxes.h"
#include "app/frontend/ScreenSync.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/HomeScreenPanel.h"
#include "ui/NotifiBtn.h"
#include "ui/TopbarPanel.h"
#include "ui/TutPanel.h"
#include "ui/UIController.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::ui::Rect;
using engine::ui::RectTransform;

// One screen shape in pixels, and whether the ad banner takes the strip at the bottom.
struct Layout {
    int width, height;
    bool banner;
};

using screen_boxes::Box;
using screen_boxes::GlyphBox;
using screen_boxes::Union;

// Boxes overlap when they cross by more than the margin on both axes, so parts that merely touch
// pass. On one axis, 0 to 100 against 99.5 to 150 does not count, since 99.5 + 1 is not below 100,
// while 0 to 100 against 90 to 150 does.
bool Overlap(const Rect& a, const Rect& b, float margin = 1) {
    return a.x + margin < b.xMax() && b.x + margin < a.xMax() && a.y + margin < b.yMax() && b.y + margin < a.yMax();
}

// The parameter comes in through WithParamInterface because ShellFixture is already a GoogleTest
// test class; TestWithParam would bring in a second one.
class HomeLayoutTest : public ShellFixture, public ::testing::WithParamInterface<Layout> {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // The size is set and passed on to the interface before a test calls Build(), so the
        // screen is laid out in this shape from the start.
        engine::Screen::SetSize(GetParam().width, GetParam().height);
        frontend::ScreenSync::ToInterface();
        bool banner = GetParam().banner;
        // Captured by value: the callback is called long after this local has gone.
        AdsLinks::Current().isBannerShown = [banner] { return banner; };
        Record().highScore = 12345;
        Record().gold = 98765;
    }
    void TearDown() override {
        // The screen size outlives the fixture, so it is put back here; otherwise later tests
        // would run in this shape.
        engine::Screen::Reset();
        ShellFixture::TearDown();
    }

    struct Part {
        std::string name;
        Rect box;
    };
    // Every part of the home screen a player reads or taps, a door with its caption.
    std::vector<Part> Parts() {
        std::vector<Part> parts;
        // A null or hidden object is left out without a failure. A caption may reach past its
        // button, so its drawn letters are added to the box.
        auto add = [&](const std::string& name, GameObject* object) {
            if (!object || !object->activeInHierarchy()) return;
            Rect box = Box(RectTransform::Of(*object));
            if (GameObject* caption = object->Find("Caption")) {
                box = Union(box, GlyphBox(*caption->GetComponent<engine::ui::Text>()));
            }
            parts.push_back({name, box});
        };
        HomeScreenPanel& home = *ui.home;
        add("gold", &ui.topbar->goldBtn->gameObject());
        // The label's parent is measured, here and for the best score, so that whatever holds the
        // text counts too. Without a parent the null makes add skip the part.
        add("level", ui.topbar->curLevelTxt->transform().parent() ? &ui.topbar->curLevelTxt->transform().parent()->gameObject() : nullptr);
        add("avatar", &home.profileBtn->gameObject());
        // The first pair spells out its type and the braced ones take theirs from it, which also
        // turns the NotifiBtn pointers into plain Button pointers.
        for (auto [name, button] : {std::pair<const char*, engine::ui::Button*>{"settings", home.settingBtn},
                                    {"ranks", home.rankingBtn}, {"challenge", home.challengeButton},
                                    {"share", home.shareBtn}, {"store", home.shopBtn}, {"skins", home.collectionBtn},
                                    {"daily", home.dailyRewardBtn}, {"event", home.eventBtn}, {"play", home.startBtn},
                                    {"shield", home.preShieldButton}, {"rocket", home.preRocketButton},
                                    {"mode switch", ui.swapModeButton}}) {
            add(name, &button->gameObject());
        }
        add("best", home.highScoreTxt->transform().parent() ? &home.highScoreTxt->transform().parent()->gameObject() : nullptr);
        GameObject* banner = ui.controller->classicBanner;
        if (GameObject* title = banner->Find("Title")) {
            // The title is measured by its letters, so empty space in its rectangle cannot count
            // as an overlap.
            parts.push_back({"title", GlyphBox(*title->GetComponent<engine::ui::Text>())});
        }
        return parts;
    }
};

TEST_P(HomeLayoutTest, NoTwoPartsOverlapAndAllStayOnTheScreen) {
    Build();
    Frames(2);
    std::vector<Part> parts = Parts();
    // Parts() tries 17 names and leaves out what is hidden, so this minimum keeps the checks below
    // from passing on a nearly empty list.
    ASSERT_GE(parts.size(), 14u);
    float width = static_cast<float>(GetParam().width), height = static_cast<float>(GetParam().height);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Rect& box = parts[i].box;
        EXPECT_GE(box.x, -0.5f) << parts[i].name;
        EXPECT_LE(box.xMax(), width + 0.5f) << parts[i].name;
        EXPECT_GE(box.y, -0.5f) << parts[i].name;
        EXPECT_LE(box.yMax(), height + 0.5f) << parts[i].name;
        // The banner is a sixth of the width high, 90 pixels at 540 wide, and y grows upwards, so
        // every box must begin above that.
        if (GetParam().banner) {
            EXPECT_GE(box.y, width / 6 - 0.5f) << parts[i].name << " under the banner";
        }
        // Starting at i + 1 compares each pair once and no part with itself.
        for (std::size_t j = i + 1; j < parts.size(); ++j) {
            EXPECT_FALSE(Overlap(box, parts[j].box)) << parts[i].name << " overlaps " << parts[j].name;
        }
    }
}

TEST_P(HomeLayoutTest, TheTutorialCoversNoDoorAndAFirstTapOnPlayStartsTheRun) {
    // Set before Build(), so that the tutorial is already wanted when the shell starts.
    tutorial = true;
    Build();
    Seconds(0.5f);
    ASSERT_TRUE(ui.tutorial->IsShowing());
    GameObject* card = ui.tutorial->gameObject().Find("Card");
    ASSERT_NE(card, nullptr);
    Rect bubble = Box(RectTransform::Of(*card));
    for (const Part& part : Parts()) {
        EXPECT_FALSE(Overlap(bubble, part.box)) << "the tutorial bubble covers " << part.name;
    }
    // One tap on Play: the press closes the tutorial, the release over the button starts the run.
    Rect play = Box(RectTransform::Of(ui.home->startBtn->gameObject()));
    // Press and release go into separate frames, so the tutorial closes in between and the release
    // must still count as a click on the button beneath.
    world.input().FeedPointerDown(play.center());
    Frames(1);
    world.input().FeedPointerUp(play.center());
    Frames(2);
    EXPECT_FALSE(ui.tutorial->IsShowing());
    EXPECT_FALSE(ui.home->IsShowing()) << "the first tap on Play starts the run";
}

// 443x960 is 9:19.5 and 540x1260 is 9:21. 720x960 is 3:4, wider than 9:16, where the canvas
// matches the height instead of the width.
INSTANTIATE_TEST_SUITE_P(Shapes, HomeLayoutTest,
                         ::testing::Values(Layout{540, 960, true}, Layout{540, 960, false}, Layout{443, 960, true},
                                           Layout{540, 1260, true}, Layout{540, 1260, false}, Layout{720, 960, true}),
                         [](const ::testing::TestParamInfo<Layout>& info) {
                             // GoogleTest wants unique names of letters, digits and underscores,
                             // which gives for example "540x960_banner".
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
                                    (info.param.banner ? "_banner" : "_nobanner");
                         });

}  // namespace
