#pragma once
#include <memory>

#include "engine/render/Renderer.h"

struct SDL_Renderer;

namespace engine {

// Shows part of a GL window's back buffer without swapping buffers (GLX_MESA_copy_sub_buffer), so
// the back buffer keeps the whole frame and the next one only repaints what changed. Found only
// on an X11 window drawn by SDL's OpenGL renderer whose GL offers the extension.
class PartialPresent {
public:
    static std::unique_ptr<PartialPresent> Find(SDL_Renderer* renderer);

    // rect in drawable pixels, origin top-left; the drawable is height pixels high.
    void Show(const RectInt& rect, int height);

private:
    using CurrentDisplay = void* (*)();
    using CurrentDrawable = unsigned long (*)();
    using CopySubBuffer = void (*)(void*, unsigned long, int, int, int, int);

    SDL_Renderer* renderer_ = nullptr;
    CurrentDisplay currentDisplay_ = nullptr;
    CurrentDrawable currentDrawable_ = nullptr;
    CopySubBuffer copySubBuffer_ = nullptr;
};

}  // namespace engine
