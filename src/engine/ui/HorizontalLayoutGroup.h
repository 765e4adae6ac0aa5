/*
 * Binds the shared linear layout to the horizontal axis at construction.
 */
#pragma once
#include "engine/ui/LinearLayoutGroup.h"

namespace engine::ui {

class HorizontalLayoutGroup : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(Axis::Horizontal) {}
};

}  // namespace engine::ui
