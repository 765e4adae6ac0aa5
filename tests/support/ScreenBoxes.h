#pragma once
#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// Where interface parts are on the screen, in pixels from the bottom-left.
namespace screen_boxes {

inline engine::ui::Rect Bounding(engine::Vec2 a, engine::Vec2 b) {
    return engine::ui::Rect::MinMax({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
}

// A rectangle's box.
inline engine::ui::Rect Box(const engine::ui::RectTransform& rect) {
    auto corners = rect.GetWorldCorners();
    engine::Vec2 lo = corners[0], hi = corners[0];
    for (engine::Vec2 c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return engine::ui::Rect::MinMax(lo, hi);
}
inline engine::ui::Rect Box(engine::GameObject& object) { return Box(engine::ui::RectTransform::Of(object)); }

// Where a label's glyphs are (its rectangle is often wider than its text).
inline engine::ui::Rect GlyphBox(engine::ui::Text& label) {
    auto& rect = engine::ui::RectTransform::Of(label.gameObject());
    engine::Vec2 size = label.preferredSize();
    engine::Vec2 centre = rect.rect().center();
    auto toWorld = rect.localToWorld();
    return Bounding(toWorld.Apply(centre - size * 0.5f), toWorld.Apply(centre + size * 0.5f));
}

inline engine::ui::Rect Union(const engine::ui::Rect& a, const engine::ui::Rect& b) {
    return engine::ui::Rect::MinMax({std::min(a.x, b.x), std::min(a.y, b.y)},
                                    {std::max(a.xMax(), b.xMax()), std::max(a.yMax(), b.yMax())});
}

}  // namespace screen_boxes
