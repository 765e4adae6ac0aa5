// The reusable controls: tab groups and tabs, the page swiper's snap values and buttons, toggles.
#include <gtest/gtest.h>

#include "engine/BuildScope.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "support/WorldFixture.h"
#include "ui/PageSwiper.h"
#include "ui/TabBtn.h"
#include "ui/TabGroup.h"
#include "ui/ToggleBtn.h"

using namespace engine;

namespace {

// The pages divide the bar evenly from 0 to 1, so page i of n sits at i / (n - 1): with 4 pages,
// page 2 is at 2/3. A single page has no spacing to divide by and must give 0.
TEST(PageSwiperRule, SnapValuesSpreadThePagesOverTheBar) {
    struct Case {
        int pages;
        std::vector<float> values;
    };
    for (const Case& c : {Case{4, {0, 1.f / 3, 2.f / 3, 1}}, Case{2, {0, 1}}, Case{1, {0}}}) {
        for (int i = 0; i < c.pages; ++i)
            EXPECT_FLOAT_EQ(PageSwiper::SnapValue(i, c.pages), c.values[static_cast<std::size_t>(i)])
                << c.pages << " pages, page " << i;
    }
}

TEST(PageSwiperRule, ADragTurnsAtMostOnePageTheWayItWent) {
    struct Case {
        int page, pages;
        float start, end;
        int expected;
    };
    const Case cases[] = {
        {0, 3, 0.0f, 0.02f, 1},  // a short drag forward
        {0, 3, 0.0f, 1.0f, 1},   // dragged all the way: still one page
        {1, 3, 0.5f, 0.5f, 1},   // ended where it began
        {1, 3, 0.5f, 0.1f, 0},   // back
        {2, 3, 1.0f, 1.2f, 2},   // past the last page
        {0, 3, 0.0f, -0.1f, 0},  // before the first
        {0, 1, 0.0f, 0.3f, 0},   // a single page
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PageSwiper::PageAfterDrag(c.page, c.pages, c.start, c.end), c.expected)
            << "page " << c.page << " of " << c.pages << ", " << c.start << " -> " << c.end;
    }
}

class ControlsTest : public WorldFixture {
protected:
    GameObject& Make(const std::string& name, GameObject* parent = nullptr) {
        return ui::RectTransform::Create(name, parent).gameObject();
    }
};

TEST_F(ControlsTest, SwiperButtonsShowWhereAMoveIsPossible) {
    PageSwiper* swiper = nullptr;
    ui::Button* next = nullptr;
    ui::Button* prev = nullptr;
    GameObject* pages = nullptr;
    {
        // The bar and the buttons are assigned after the swiper is added, so the scope stays open
        // until the wiring is complete. The first frame runs after it closes.
        BuildScope scope;
        GameObject& root = Make("Root");
        pages = &Make("Pages", &root);
        for (int i = 0; i < 3; ++i) Make("Page", pages);
        next = Make("Next", &root).AddComponent<ui::Button>();
        prev = Make("Prev", &root).AddComponent<ui::Button>();
        swiper = pages->AddComponent<PageSwiper>();
        swiper->scrollBar = Make("Bar", &root).AddComponent<ui::Scrollbar>();
        swiper->nextBtn = next;
        swiper->prevBtn = prev;
    }
    Frames(1);
    ASSERT_EQ(swiper->pageCount(), 3);
    EXPECT_TRUE(next->gameObject().activeSelf());
    EXPECT_FALSE(prev->gameObject().activeSelf()) << "first page";
    next->Click();
    // The page index changes within the click, while the bar follows over later frames; that is
    // why this check needs no frame in between.
    EXPECT_EQ(swiper->possisi, 1);
    EXPECT_TRUE(prev->gameObject().activeSelf());
    next->Click();
    EXPECT_FALSE(next->gameObject().activeSelf()) << "last page";
    // Gives the easing 120 frames to finish, and the check still leaves a tolerance of 0.01.
    Frames(120);
    EXPECT_NEAR(swiper->scrollBar->value(), 1, 0.01f) << "eased onto the last page";

    // One page: neither button; its snap value is 0.
    pages->transform().children()[1]->gameObject().SetActive(false);
    // With two of the three pages inactive one is left. The swiper stands on page 2 at this point,
    // so OnUpdateTab has to bring it back to a page that still exists as well as hide both
    // buttons.
    pages->transform().children()[2]->gameObject().SetActive(false);
    swiper->OnUpdateTab();
    EXPECT_FALSE(next->gameObject().activeSelf());
    EXPECT_FALSE(prev->gameObject().activeSelf());
    Frames(2);
    EXPECT_FLOAT_EQ(swiper->scrollBar->value(), 0);
}

TEST_F(ControlsTest, ArrowKeysAndTheWheelTurnPages) {
    PageSwiper* swiper = nullptr;
    {
        BuildScope scope;
        GameObject& root = Make("Root");
        GameObject& pages = Make("Pages", &root);
        for (int i = 0; i < 3; ++i) Make("Page", &pages);
        swiper = pages.AddComponent<PageSwiper>();
        swiper->scrollBar = Make("Bar", &root).AddComponent<ui::Scrollbar>();
    }
    Frames(1);
    // Input is fed first and takes effect in the frame that follows, so each feed is paired with a
    // Frames call before the index is read.
    world.input().FeedKeyDown(KeyCode::RightArrow);
    Frames(1);
    EXPECT_EQ(swiper->possisi, 1);
    world.input().FeedKeyUp(KeyCode::RightArrow);
    world.input().FeedScroll({0, -1});  // wheel towards the player: on
    Frames(1);
    EXPECT_EQ(swiper->possisi, 2);
    // Prev steps back to page 1 directly, so a wheel event that still counted would show up as
    // page 2. This one comes one frame after the last and must be ignored.
    swiper->Prev();
    world.input().FeedScroll({0, -1});
    Frames(1);
    EXPECT_EQ(swiper->possisi, 1) << "the rest of the same gesture";
    // Twenty frames without scrolling end the gesture, and the next wheel event turns a page
    // again.
    Frames(20);
    world.input().FeedScroll({0, -1});
    Frames(1);
    EXPECT_EQ(swiper->possisi, 2);
    Frames(20);
    world.input().FeedScroll({0, -1});
    Frames(1);
    EXPECT_EQ(swiper->possisi, 2) << "no page after the last";
    world.input().FeedKeyDown(KeyCode::LeftArrow);
    Frames(1);
    EXPECT_EQ(swiper->possisi, 1);
}

TEST_F(ControlsTest, ClickingTheSelectedTabKeepsItAndReturnsToTheFirstPage) {
    TabGroup* group = nullptr;
    TabBtn* cats = nullptr;
    TabBtn* blocks = nullptr;
    PageSwiper* swiper = nullptr;
    GameObject* catPages[2] = {};
    GameObject* blockPage = nullptr;
    {
        BuildScope scope;
        GameObject& root = Make("Root");
        GameObject& pages = Make("Pages", &root);
        swiper = pages.AddComponent<PageSwiper>();
        swiper->scrollBar = Make("Bar", &root).AddComponent<ui::Scrollbar>();
        GameObject& tabs = Make("Tabs", &root);
        group = tabs.AddComponent<TabGroup>();
        group->pageSwiper = swiper;
        cats = Make("Cats", &tabs).AddComponent<TabBtn>();
        cats->gameObject().AddComponent<ui::Image>();
        blocks = Make("Blocks", &tabs).AddComponent<TabBtn>();
        blocks->gameObject().AddComponent<ui::Image>();
        blocks->tabType = ItemType::TofuSkin;
        // The loop variable refers to the array element itself, so the assignment fills catPages
        // while the same pointer goes into the tab's targets.
        for (auto*& page : catPages) {
            page = &Make("CatPage", &pages);
            cats->tabTarget.push_back(page);
        }
        blockPage = &Make("BlockPage", &pages);
        blocks->tabTarget.push_back(blockPage);
        cats->tabActiveImg = ui::Sprite::Named("active", {10, 10});
        cats->tabIdleImg = ui::Sprite::Named("idle", {10, 10});
    }
    // Nothing here adds the tabs to the group or sets their tabGroup. They must have found each
    // other through the hierarchy by the time the scope closes, before any frame has run.
    ASSERT_EQ(group->tabs.size(), 2u);
    EXPECT_EQ(cats->tabGroup, group);
    TabBtn* opened = nullptr;
    group->onTabOpened.AddListener([&](TabBtn* tab) { opened = tab; });

    // Opening the other tab first makes the next Open a real change of tab, which has to hide the
    // block page and leave the two cat pages for the swiper to count.
    blocks->Open();
    cats->Open();
    EXPECT_EQ(group->tabSelected, cats);
    EXPECT_EQ(opened, cats);
    EXPECT_FALSE(blockPage->activeSelf());
    EXPECT_EQ(swiper->pageCount(), 2) << "only the open tab's pages count";
    swiper->Next();
    ASSERT_EQ(swiper->possisi, 1);

    // The tab is already selected and the swiper is on page 1. Opening it again must not deselect
    // it or hide its pages, but must send the swiper back to page 0.
    cats->Open();
    EXPECT_EQ(group->tabSelected, cats);
    EXPECT_TRUE(catPages[0]->activeSelf());
    EXPECT_TRUE(catPages[1]->activeSelf());
    EXPECT_EQ(cats->bg->sprite(), cats->tabActiveImg);
    EXPECT_EQ(swiper->possisi, 0) << "back on the first page";
}

TEST_F(ControlsTest, ToggleShowsItsStateAndTellsOnlyOnClicks) {
    ToggleBtn* toggle = nullptr;
    GameObject* on = nullptr;
    GameObject* off = nullptr;
    {
        BuildScope scope;
        GameObject& object = Make("Toggle");
        // The button is put on the object before the toggle, and the test never sets toggle->btn;
        // the toggle has to pick up the button by itself.
        object.AddComponent<ui::Button>();
        toggle = object.AddComponent<ToggleBtn>();
        on = &Make("On", &object);
        off = &Make("Off", &object);
        toggle->ons = {on};
        toggle->offs = {off};
    }
    std::vector<bool> told;
    toggle->onEnableChange.AddListener([&](bool state) { told.push_back(state); });

    // Setting the state from code swaps the on and off objects but must not reach the listeners,
    // so code that shows a stored state does not set off a change.
    toggle->SetEnable(false);
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());
    EXPECT_TRUE(told.empty()) << "SetEnable is quiet";

    ASSERT_NE(toggle->btn, nullptr);
    // The click flips the state from false to true and reports the new value once, so the list
    // holds a single true.
    toggle->btn->Click();
    EXPECT_TRUE(toggle->IsEnable());
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
    EXPECT_EQ(told, std::vector<bool>{true});
}

}  // namespace
