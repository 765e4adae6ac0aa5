#include "scenes/ViewFit.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

float ViewFit::SizeFor(float halfHeight, float halfWidth, float width, float height) {
    if (width <= 0 || height <= 0) return halfHeight;
    return std::max(halfHeight, halfWidth * height / width);
}

float ViewFit::size() const {
    return SizeFor(halfHeight, halfWidth, static_cast<float>(engine::Screen::width()),
                   static_cast<float>(engine::Screen::height()));
}

void ViewFit::Awake() { Fit(); }

// After everything else: a resized window is followed on the frame it is drawn.
void ViewFit::LateUpdate() { Fit(); }

void ViewFit::Fit() {
    auto* camera = GetComponent<engine::Camera>();
    if (!camera) return;
    float half = size();
    camera->orthographicSize = half;
    engine::Vec3 at = transform().position();
    if (at.y != bottom + half) transform().SetPosition({at.x, bottom + half, at.z});
}
