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
    // Only what this rule adds moves the camera, each as a change, so a screen that frames the cat
    // by moving the camera keeps its framing: the lift of a taller view and the shake.
    engine::Vec2 shake;
    if (auto* shaker = GetComponent<engine::CameraShake>()) shake = shaker->offset();
    engine::Vec2 wanted{shake.x, half - halfHeight + shake.y};
    engine::Vec2 change = wanted - applied_;
    applied_ = wanted;
    if (change.x == 0 && change.y == 0) return;
    engine::Vec3 at = transform().position();
    transform().SetPosition({at.x + change.x, at.y + change.y, at.z});
}
