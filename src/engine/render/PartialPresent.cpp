/*
 * Copies a rectangle of the back buffer to the window through a GLX function looked up at run
 * time. Find returns an object only when driver, renderer, entry points and extension all check
 * out, so Show calls the stored pointers unchecked. Both rely on the SDL renderer's GL context
 * being current.
 */
#include "engine/render/PartialPresent.h"

#include <SDL.h>
#include <cstring>
#include <string>

namespace engine {

std::unique_ptr<PartialPresent> PartialPresent::Find(SDL_Renderer* renderer) {
    const char* driver = SDL_GetCurrentVideoDriver();
    SDL_RendererInfo info{};
    if (!driver || std::strcmp(driver, "x11") != 0 || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
        std::strcmp(info.name, "opengl") != 0)
        return nullptr;
    SDL_RenderFlush(renderer);  // makes the renderer's context current
    using QueryExtensions = const char* (*)(void*, int);
    auto queryExtensions = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    std::unique_ptr<PartialPresent> result(new PartialPresent());
    result->renderer_ = renderer;
    result->currentDisplay_ = reinterpret_cast<CurrentDisplay>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
    result->currentDrawable_ = reinterpret_cast<CurrentDrawable>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
    result->copySubBuffer_ = reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    // Pointers alone prove little: GLX may return an address for a function the display does not
    // support, hence the extension check below.
    if (!queryExtensions || !result->currentDisplay_ || !result->currentDrawable_ || !result->copySubBuffer_)
        return nullptr;
    void* display = result->currentDisplay_();
    if (!display || !result->currentDrawable_()) return nullptr;
    const char* extensions = queryExtensions(display, 0);
    // Spaces at both ends let the search match whole names only, including the first and last.
    std::string list = extensions ? std::string(" ") + extensions + " " : "";
    if (list.find(" GLX_MESA_copy_sub_buffer ") == std::string::npos) return nullptr;
    return result;
}

void PartialPresent::Show(const RectInt& rect, int height) {
    // Draws still queued in SDL must reach GL before the copy. For the row, height 960 with rect.y
    // 100 and rect.height 50 gives 810.
    SDL_RenderFlush(renderer_);
    // GL counts rows from the bottom; the copy flushes GL itself.
    copySubBuffer_(currentDisplay_(), currentDrawable_(), rect.x, height - rect.y - rect.height, rect.width,
                   rect.height);
}

}  // namespace engine
