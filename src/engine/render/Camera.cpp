/*
 * Picks the main camera and converts between world units and pixels, using the scale that View
 * derives from orthographicSize and the output height. Screen points count up from the bottom left
 * while CameraView counts down from the top left, so WorldToScreenPoint flips y.
 */
#include "engine/render/Camera.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tweens.h"

namespace engine {

Camera* Camera::main() {
    World* world = World::CurrentOrNull();
    if (!world) return nullptr;
    Camera* best = nullptr;
    world->ForEachLive(ComponentKind::Camera, [&best](Component& component) {
        auto& camera = static_cast<Camera&>(component);
        if (!best || camera.depth < best->depth) best = &camera;
    });
    return best;
}

CameraView Camera::View(int outputWidth, int outputHeight) const {
    CameraView view;
    view.center = transform().position().xy();
    view.width = outputWidth;
    view.height = outputHeight;
    // The floor keeps the scale finite for a zero or negative size. At size 5, an output 960
    // pixels high gives 96 pixels per unit.
    float size = orthographicSize > 1e-4f ? orthographicSize : 1e-4f;
    view.pixelsPerUnit = outputHeight / (2 * size);
    return view;
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
    CameraView view = View(Screen::width(), Screen::height());
    Vec2 pixels = view.ToPixels(world.xy());
    return {pixels.x, view.height - pixels.y};
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
    CameraView view = View(Screen::width(), Screen::height());
    // On a 540 by 960 screen at size 5, the top right corner lies 2.8125 right of and 5 above the
    // centre.
    return {view.center.x + (screen.x - view.width * 0.5f) / view.pixelsPerUnit,
            view.center.y + (screen.y - view.height * 0.5f) / view.pixelsPerUnit, 0};
}

float Camera::orthographicWidth() const {
    return orthographicSize * static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

TweenPtr Camera::TweenOrthographicSize(float end, float duration) {
    TweenPtr tween = Tweens::To<float>([this] { return orthographicSize; },
                                       [this](float value) { orthographicSize = value; }, end, duration);
    tween->SetTarget(this, AliveToken());
    return tween;
}

}  // namespace engine
