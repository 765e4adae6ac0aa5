#pragma once
#include "engine/Component.h"

namespace engine::ui {
class Image;
}
class FillImage;

// Draws a fill the round keeps (the lose popup's countdown ring) with an interface image.
class FillImageView : public engine::Component {
public:
    FillImage* source = nullptr;        // scene
    engine::ui::Image* image = nullptr; // scene; the image on the same object when unset

    void Start() override;
    void LateUpdate() override;
};
