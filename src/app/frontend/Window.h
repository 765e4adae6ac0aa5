#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderer.h"

struct SDL_Window;
union SDL_Event;

namespace engine {
class World;
}

namespace frontend {

struct WindowSettings {
    std::string title = "Tofu Hop";
    int width = 540;        // window size in points at start
    int height = 960;
    bool vsync = true;      // wait for the display between frames
    bool everyFrame = false;  // show every frame as drawn, slow motion too (SdlRenderer::SetSlowMotionSpared)
    bool fullscreen = false;
    engine::SafeAreaInsets safeArea;  // a simulated notch and home bar, window points
    std::filesystem::path placementFile;  // where the size and position are kept between runs; empty: nowhere
};

// The desktop window: portrait, resizable, high-DPI aware. The game fills any window from 9:21 to
// 3:4 and is centred with bars beyond those shapes; pointer positions are mapped into it. Mouse, touch
// and the space bar are the primary pointer, Escape is back, F11 toggles full screen; focus loss
// and regain pause and resume the application, closing quits it.
class Window {
public:
    // Null, with *error set, when there is no display or SDL cannot make the window.
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    engine::SdlRenderer& renderer() { return *renderer_; }
    SDL_Window* sdl() const { return window_; }
    // Feeds every pending event into world; false once the window has been closed.
    bool PollEvents(engine::World& world);
    void Handle(const SDL_Event& event, engine::World& world);
    void ToggleFullscreen();
    // Re-reads the drawable size: play area, renderer output and Screen.
    void UpdateLayout();

    engine::RectInt playArea() const { return playArea_; }
    bool closed() const { return closed_; }
    bool focused() const { return focused_; }

private:
    Window() = default;
    // Moves and sizes the window inside its display's usable area, now that its decoration is known.
    void PlaceOnDisplay(int wantedWidth, int wantedHeight, bool remembered);
    void RememberPlacement() const;
    engine::Vec2 FromWindowPoint(float x, float y) const;
    void PointerDown(engine::World& world, engine::Vec2 position);
    void PointerUp(engine::World& world, engine::Vec2 position);

    SDL_Window* window_ = nullptr;
    std::unique_ptr<engine::SdlRenderer> renderer_;
    engine::RectInt playArea_;
    float pointsToPixels_ = 1;
    engine::Vec2 pointer_;          // last pointer position in play-area pixels
    bool closed_ = false;
    bool focused_ = true;
    bool fullscreen_ = false;
    engine::SafeAreaInsets safeArea_;
    std::filesystem::path placementFile_;
    bool spaceHeld_ = false;
    int pressedSources_ = 0;        // mouse, touches and space holding the pointer down
};

}  // namespace frontend
