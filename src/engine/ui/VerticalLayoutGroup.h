/*
 * Fixes the base layout group's axis to vertical at construction, adding no state.
 */
#pragma once
#include "engine/ui/LinearLayoutGroup.h"

namespace engine::ui {

class VerticalLayoutGroup : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(Axis::Vertical) {}
};

}  // namespace engine::ui
