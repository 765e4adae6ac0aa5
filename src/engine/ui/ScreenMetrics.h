#pragma once
#include "engine/ui/Rect.h"

namespace engine::ui {

// The interface's view of the screen: its size in pixels and the device's safe area (pixels,
// origin bottom-left). The front end sets them; until it does, canvases adopt the size of the
// renderer they draw to, and the safe area is the whole screen.
class ScreenMetrics {
public:
    static int width();
    static int height();
    static Vec2 size() { return {static_cast<float>(width()), static_cast<float>(height())}; }
    static Rect safeArea();

    // A new size keeps a custom safe area only when it still fits; otherwise it becomes the screen.
    static void SetSize(int width, int height);
    static void SetSafeArea(const Rect& area);
    static bool sizeSet();
    // Used by canvases when no size was set: follows the renderer without marking it set.
    static void AdoptRendererSize(int width, int height);
    // Back to the defaults (1080 x 1920, full safe area, nothing set): for tests.
    static void Reset();
};

}  // namespace engine::ui
