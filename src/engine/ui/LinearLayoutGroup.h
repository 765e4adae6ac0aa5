#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

// Children in a row (horizontal) or a column (vertical, top to bottom).
class LinearLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;   // sets children's widths (else they keep their own)
    bool childControlHeight = false;
    bool childForceExpandWidth = false;   // controlled sizes grow to share the free room
    bool childForceExpandHeight = false;
    bool reverseArrangement = false;

    void Arrange() override;
    Vec2 preferredSize() override;

protected:
    explicit LinearLayoutGroup(Axis axis) : axis_(axis) {}

private:
    float ChildSize(RectTransform& child, Axis axis) const;

    Axis axis_;
};

}  // namespace engine::ui
