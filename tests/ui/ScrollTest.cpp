#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PagedScrollView.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "ui/UiTestSupport.h"

using namespace engine;
using namespace engine::ui;
using ui_test::UiFixture;

// A view 800 wide at the screen centre (screen x 140..940) with 4 pages of 800 in a row.
class PagedTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Canvas& canvas = MakeCanvas(1080, 1920);
        auto& viewRect = Box("View", canvas.gameObject(), {0, 0}, {800, 600});
        viewRect.gameObject().AddComponent<Image>();
        viewRect.gameObject().AddComponent<RectMask2D>();
        scroll = viewRect.gameObject().AddComponent<ScrollRect>();
        paged = viewRect.gameObject().AddComponent<PagedScrollView>();
        auto& content = RectTransform::Create("Content", &viewRect.gameObject());
        content.SetAnchors({0, 0}, {0, 1});
        content.SetPivot({0, 0.5f});
        content.SetSizeDelta({0, 0});
        content.gameObject().AddComponent<HorizontalLayoutGroup>();
        content.gameObject().AddComponent<ContentSizeFitter>()->horizontalFit = FitMode::PreferredSize;
        for (int i = 0; i < 4; ++i) {
            auto& page = Box("Page", content.gameObject(), {0, 0}, {800, 600});
            page.gameObject().AddComponent<Image>();
            pageButtons.push_back(page.gameObject().AddComponent<Button>());
        }
        scroll->SetContent(&content);
        paged->onPageChanged.AddListener([this](int page) { changes.push_back(page); });
        Frames(2);
    }

    // A slow drag from x0 to x1 at the view's height, in steps of 20 pixels.
    void Drag(float x0, float x1, float step = 20) {
        Press({x0, 960});
        float direction = x1 > x0 ? 1.f : -1.f;
        for (float x = x0; (x1 - x) * direction > 0; x += step * direction) MoveTo({x, 960});
        MoveTo({x1, 960});
        MoveTo({x1, 960});  // rests a moment: no flick
        Release({x1, 960});
    }

    ScrollRect* scroll = nullptr;
    PagedScrollView* paged = nullptr;
    std::vector<Button*> pageButtons;
    std::vector<int> changes;
};

TEST_F(PagedTest, SnapsToTheNearestPageOnRelease) {
    ASSERT_EQ(paged->pageCount(), 4);
    EXPECT_NEAR(scroll->ContentBounds().width, 3200, 0.01f);
    Drag(800, 300);  // 500 of 800 to the left: nearer page 1
    EXPECT_EQ(paged->currentPage(), 1);
    Seconds(1);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1.f / 3, 1e-3f);

    Drag(800, 600);  // 200 of 800: back to where it was
    EXPECT_EQ(paged->currentPage(), 1);
    Seconds(1);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1.f / 3, 1e-3f);

    Drag(300, 900);  // 600 to the right: page 0
    Seconds(1);
    EXPECT_EQ(paged->currentPage(), 0);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0, 1e-3f);
    EXPECT_EQ(changes, (std::vector<int>{1, 0}));
}

TEST_F(PagedTest, FlickTurnsOnePageAndEdgesHold) {
    // A short fast swipe: 120 pixels in two frames.
    Press({700, 960});
    MoveTo({640, 960});
    MoveTo({580, 960});
    Release({580, 960});
    EXPECT_EQ(paged->currentPage(), 1);

    // Past the first page to the right: stays on page 0 and springs back.
    paged->SetPage(0, false);
    Drag(300, 900);
    Seconds(1);
    EXPECT_EQ(paged->currentPage(), 0);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0, 1e-3f);

    paged->SetPage(9, false);
    EXPECT_EQ(paged->currentPage(), 3);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1, 1e-3f);
}

// A drag that starts on a page's button scrolls and does not click it.
TEST_F(PagedTest, DragOverAButtonDoesNotClickIt) {
    int clicks = 0;
    pageButtons[0]->onClick.AddListener([&] { ++clicks; });
    Drag(700, 400);
    EXPECT_EQ(clicks, 0);
    paged->SetPage(0, false);
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, ElasticListSpringsBackAndScrollbarFollows) {
    Canvas& canvas = MakeCanvas(1080, 1920);
    auto& viewRect = Box("View", canvas.gameObject(), {0, 0}, {600, 400});
    viewRect.gameObject().AddComponent<Image>();
    auto* scroll = viewRect.gameObject().AddComponent<ScrollRect>();
    scroll->horizontal = false;
    auto& content = RectTransform::Create("Content", &viewRect.gameObject());
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({0, 1200});
    scroll->SetContent(&content);
    auto& barRect = Box("Bar", canvas.gameObject(), {320, 0}, {20, 400});
    auto* bar = barRect.gameObject().AddComponent<Scrollbar>();
    bar->direction = ScrollbarDirection::BottomToTop;
    auto& handle = RectTransform::Create("Handle", &barRect.gameObject());
    handle.gameObject().AddComponent<Image>();
    bar->SetHandleRect(&handle);
    scroll->SetVerticalScrollbar(bar);
    Frames(2);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-3f) << "starts at the top";
    EXPECT_NEAR(bar->size(), 400.f / 1200, 1e-3f);

    // Pull down past the top: the content follows less than the pointer, then springs back.
    Press({540, 960});
    for (int y = 960; y >= 760; y -= 20) MoveTo({540, static_cast<float>(y)});
    float pulled = content.anchoredPosition().y;
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -200);
    Release({540, 760});
    Seconds(1.5f);
    EXPECT_NEAR(content.anchoredPosition().y, 0, 0.5f);

    // Scroll to the middle through the scroll bar.
    bar->SetValue(0.5f);
    EXPECT_NEAR(content.anchoredPosition().y, 400, 0.5f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-3f);
    Frames(1);
    EXPECT_NEAR(handle.anchorMin().y, 0.5f * (1 - 1.f / 3), 1e-3f);
}
