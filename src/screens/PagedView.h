#pragma once
#include "engine/Math.h"
#include "engine/Prefab.h"

namespace engine {
class GameObject;
}
class PageSwiper;

// A screen's row of swipeable pages: the masked, draggable view, its scroll bar, and the page dots
// between the previous and next arrows.
struct PagedView {
    engine::GameObject* pages = nullptr;  // the pages' parent (the scroll content)
    engine::GameObject* dots = nullptr;   // the page dots' parent
    PageSwiper* swiper = nullptr;

    // The view is size x size, its top top units below the parent's; the dots and arrows sit at
    // pagerPosition from pagerAnchor.
    static PagedView Build(engine::GameObject& parent, float top, float size, engine::Vec2 pagerAnchor,
                           engine::Vec2 pagerPosition);
    // One page dot.
    static engine::Prefab DotTemplate();
};
