#pragma once
#include "engine/Math.h"

namespace engine::ui {

// Something that knows how big it would like to be (canvas units): texts, images with a sprite,
// layout groups. Content size fitters and layout groups ask it.
class PreferredSizeSource {
public:
    virtual ~PreferredSizeSource() = default;
    virtual Vec2 preferredSize() = 0;
};

}  // namespace engine::ui
