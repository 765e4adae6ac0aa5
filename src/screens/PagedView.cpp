/*
 * Builds the nodes of a swipeable page row under one parent and wires them to a single PageSwiper.
 * The scroll rect and the swiper share one scrollbar, which links the scroll position to the
 * paging. Pages and dots start empty: the caller fills the two returned parents. The returned
 * pointers own nothing and point into the parent's tree.
 */
#include "screens/PagedView.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "ui/PageSwiper.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Node.h"
#include "ui/kit/Palette.h"
#include "ui/kit/Picture.h"

using namespace engine;
using namespace kit;
using engine::ui::RectTransform;

namespace {
// The offsets used below, -300 and 300, centre the arrows on the ends of the 600 wide dot row, so
// each 96 wide button covers 48 units of it. That leaves 504 for dots: nine at 34 with gaps of 22
// take 482, ten take 538 and run under the arrows.
ui::Button* Arrow(GameObject& parent, const std::string& name, const std::string& icon, float x) {
    auto& rect = Node(name, parent, kCentre, {x, 0}, {96, 96});
    ui::Button* button = MakeButton(rect.gameObject());
    Picture(rect.gameObject(), Art("ui/button_round_pink"), true);
    Picture(Node("Icon", rect.gameObject(), kCentre, {0, 2}, {56, 56}).gameObject(), Art("ui/" + icon));
    return button;
}
}  // namespace

// Starts with the same picture the swiper gets as basePoint, so a new dot looks unselected until
// the swiper marks it.
Prefab PagedView::DotTemplate() {
    return {"PageDot", [](GameObject* parent) {
                auto& rect = RectTransform::Create("PageDot", parent);
                rect.SetSizeDelta({34, 34});
                Picture(rect.gameObject(), Art("ui/dot_off"));
                return &rect.gameObject();
            }};
}

PagedView PagedView::Build(GameObject& parent, float top, float size, Vec2 pagerAnchor, Vec2 pagerPosition) {
    PagedView built;
    // Positions count from the parent's top edge to the node's centre, hence the half size: top
    // 200 and size 900 put the centre at -650.
    auto& view = Node("View", parent, kTop, {0, -top - size / 2}, {size, size});
    Flat(view.gameObject(), 0xffffff, 0, 0, true);  // catches drags between the cells
    view.gameObject().AddComponent<ui::RectMask2D>();
    auto* scroll = view.gameObject().AddComponent<ui::ScrollRect>();
    scroll->vertical = false;
    scroll->inertia = false;

    auto& pages = RectTransform::Create("Pages", &view.gameObject());
    // Anchored to the view's left edge at its full height, with the pivot on the left, so the
    // strip grows only to the right as pages are added. The fitter below sets the width from the
    // layout group; the zero size is just a start.
    pages.SetAnchors({0, 0}, {0, 1});
    pages.SetPivot({0, 0.5f});
    pages.SetSizeDelta({0, 0});
    pages.gameObject().AddComponent<ui::HorizontalLayoutGroup>();
    pages.gameObject().AddComponent<ui::ContentSizeFitter>()->horizontalFit = ui::FitMode::PreferredSize;
    scroll->SetContent(&pages);
    built.pages = &pages.gameObject();

    auto& bar = Node("ScrollBar", parent, kTop, {0, -top - size}, {size, 4});
    auto* scrollBar = bar.gameObject().AddComponent<ui::Scrollbar>();
    scroll->SetHorizontalScrollbar(scrollBar);

    auto* swiper = pages.gameObject().AddComponent<PageSwiper>();
    swiper->scrollBar = scrollBar;
    swiper->selectedPoint = Art("ui/dot_on");
    swiper->basePoint = Art("ui/dot_off");
    built.swiper = swiper;

    auto& pager = Node("Pager", parent, pagerAnchor, pagerPosition, {size, 100});
    auto& dots = Node("PageDots", pager.gameObject(), kCentre, {0, 0}, {600, 40});
    auto* row = dots.gameObject().AddComponent<ui::HorizontalLayoutGroup>();
    row->spacing = 22;
    row->childAlignment = ui::TextAnchor::MiddleCenter;
    built.dots = &dots.gameObject();
    swiper->pagePointTransform = &dots.gameObject();
    swiper->prevBtn = Arrow(pager.gameObject(), "PrevBtn", "icon_arrow_left", -300);
    swiper->nextBtn = Arrow(pager.gameObject(), "NextBtn", "icon_arrow_right", 300);
    return built;
}
