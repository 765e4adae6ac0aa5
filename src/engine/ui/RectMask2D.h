#pragma once
#include "engine/Component.h"

namespace engine::ui {

// Clips everything below its object to the object's rectangle (its screen bounding box), for
// drawing and for hits. Scroll views put one on their viewport.
class RectMask2D : public Component {};

}  // namespace engine::ui
