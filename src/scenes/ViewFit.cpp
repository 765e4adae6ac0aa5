#include "scenes/ViewFit.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraShake.h"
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
    engine::Vec2 shake;
    if (auto* shaker = GetComponent<engine::CameraShake>()) shake = shaker->offset();
    engine::Vec3 at = transform().position();
    engine::Vec3 wanted{centerX + shake.x, bottom + half + shake.y, at.z};
    if (at.x != wanted.x || at.y != wanted.y) transform().SetPosition(wanted);
}
