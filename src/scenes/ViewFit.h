#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Camera;
}

// Keeps the world camera showing at least the play area's width and height on any screen shape,
// its bottom edge where the scene put it: a tall phone sees more sky, a wide one more of the
// slide paths, none a cut-off view. A CameraShake on the same object moves it about that place.
class ViewFit : public engine::Component {
public:
    float halfHeight = 6;        // the least half height shown, world units
    float halfWidth = 3.375f;    // the least half width shown, world units

    // The camera's half height for a screen of width x height pixels.
    static float SizeFor(float halfHeight, float halfWidth, float width, float height);
    // The half height on the current screen.
    float size() const;

    void Awake() override;
    void LateUpdate() override;

private:
    void Fit();

    engine::Vec2 applied_;  // what the rule has added to the camera's position so far
};
