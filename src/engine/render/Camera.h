#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

// How the world maps onto an output of some pixel size: the camera's view of one frame.
struct CameraView {
    Vec2 center;                 // world point at the middle of the output
    float pixelsPerUnit = 96;    // output pixels per world unit
    int width = 540;             // output pixels
    int height = 960;

    // Output pixels, origin top-left (what Renderer draws in).
    Vec2 ToPixels(Vec2 world) const {
        return {width * 0.5f + (world.x - center.x) * pixelsPerUnit, height * 0.5f - (world.y - center.y) * pixelsPerUnit};
    }
};

// An orthographic camera: it looks at its transform's position; orthographicSize is half the
// visible height in world units. Position and size can be tweened like any other value.
class Camera : public Component {
public:
    Camera() { ListAs(ComponentKind::Camera); }

    float orthographicSize = 5;                  // half the view height, world units
    Color backgroundColor = Color::Hex(0x30475e);  // what the frame is cleared to
    int depth = 0;                               // the lowest depth of the active cameras is the main one

    // The active, enabled camera with the lowest depth (first made on a tie); null when none.
    static Camera* main();

    CameraView View(int outputWidth, int outputHeight) const;
    // Screen pixels (Screen size, origin bottom-left) to and from world units.
    Vec2 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec2 screen) const;
    // Half the visible width in world units on the current screen.
    float orthographicWidth() const;

    // Tweens orthographicSize; the tween dies with the camera.
    TweenPtr TweenOrthographicSize(float end, float duration);
};

}  // namespace engine
