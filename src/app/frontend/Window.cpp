/*
 * Opens the SDL window with its renderer, keeps the engine's screen in step with the window's
 * size, and turns SDL events into engine input. Opening places the window twice, first with
 * guessed borders and then with the real ones. Each size change goes through one layout step,
 * whose play area and point-to-pixel ratio are then used to convert pointer positions. Mouse,
 * fingers and the space key share a single pointer, held down by a count of its sources. Key
 * presses go to the text field instead of the game while a field wants the keyboard.
 */
#include "app/frontend/Window.h"

#include "engine/ui/TextInput.h"

#include <SDL.h>
#include <algorithm>
#include <optional>
#include <cstdlib>
#include <string>
#include <fmt/format.h>

#include "app/frontend/Letterbox.h"
#include "app/frontend/ScreenSync.h"
#include "app/frontend/WindowPlacement.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteCache.h"

namespace frontend {

namespace {

// A variable that is set but empty counts as not set.
bool HasEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// SDL falls back to its invisible offscreen driver when nothing else works; a window there would
// run unseen for ever. It counts only when asked for by name.
bool InvisibleDriver(const char* driver) {
    // SDL gives null when no video driver is running; the empty name then matches none of the
    // three.
    std::string name = driver ? driver : "";
    return name == "offscreen" || name == "dummy" || name == "evdev";
}

// The usable area (without panels and docks) of the display holding point, else of the first.
engine::RectInt UsableBounds(std::optional<SDL_Point> point) {
    int displays = SDL_GetNumVideoDisplays();
    int chosen = 0;
    // Without a point the loop is skipped and display 0 stays chosen. The same happens when no
    // display holds the point, for example after a monitor was unplugged.
    for (int i = 0; point && i < displays; ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&*point, &bounds)) chosen = i;
    }
    SDL_Rect usable{0, 0, 0, 0};
    // Falls back from the usable area to the display's whole bounds, and from there to a 16384 x
    // 16384 area, so that there is always some area to fit a window into.
    if (SDL_GetDisplayUsableBounds(chosen, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        if (SDL_GetDisplayBounds(chosen, &usable) != 0) usable = {0, 0, 1 << 14, 1 << 14};
    }
    return {usable.x, usable.y, usable.w, usable.h};
}

// Before the window exists its decoration is a guess: a title bar.
constexpr WindowPlacement::Borders kGuessedBorders{32, 4, 4, 4};

}  // namespace

// Returns null on failure, with the reason in error when the caller passed one. Until the Window
// object exists, each failing path after SDL_InitSubSystem has to quit the subsystems itself.
std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string* error) {
    bool driverChosen = HasEnvironment("SDL_VIDEODRIVER");
    if (!driverChosen && !HasEnvironment("DISPLAY") && !HasEnvironment("WAYLAND_DISPLAY")) {
        if (error) *error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    // A driver named in SDL_VIDEODRIVER is accepted as it is, so an invisible one can still be had
    // on request.
    if (!driverChosen && InvisibleDriver(SDL_GetCurrentVideoDriver())) {
        if (error) *error = fmt::format("only the \"{}\" video driver is available", SDL_GetCurrentVideoDriver());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // Drawn flat: no depth or stencil buffer (a software rasterizer then drops a tile's earlier
    // work once an opaque draw covers it all).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::optional<WindowPlacement> remembered;
    if (!settings.placementFile.empty()) remembered = WindowPlacement::Load(settings.placementFile);
    int wantedWidth = remembered ? remembered->width : settings.width;
    int wantedHeight = remembered ? remembered->height : settings.height;
    std::optional<SDL_Point> rememberedAt;
    // The window's middle decides which display it belongs to. With a first display 1920 wide, a
    // window 540 wide at x 1900 has its middle at 2170 and so belongs to the second one, though
    // its corner is on the first.
    if (remembered) rememberedAt = SDL_Point{remembered->x + remembered->width / 2, remembered->y + remembered->height / 2};
    std::optional<engine::RectInt> at;
    if (remembered) at = engine::RectInt{remembered->x, remembered->y, remembered->width, remembered->height};
    WindowPlacement placed =
        WindowPlacement::Fit(wantedWidth, wantedHeight, at, UsableBounds(rememberedAt), kGuessedBorders);
    SDL_Window* sdlWindow =
        SDL_CreateWindow(settings.title.c_str(), placed.x, placed.y, placed.width, placed.height, flags);
    if (!sdlWindow) {
        if (error) *error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(sdlWindow, 90, 160);
    // From here the Window owns the SDL window: the null return below, when no renderer can be
    // made, destroys it and quits the subsystems through the destructor.
    std::unique_ptr<Window> window(new Window());
    window->window_ = sdlWindow;
    window->fullscreen_ = settings.fullscreen;
    window->safeArea_ = settings.safeArea;
    window->placementFile_ = settings.placementFile;
    // A fullscreen window covers its display and has no borders to allow for, so this second pass
    // is skipped.
    if (!settings.fullscreen) window->PlaceOnDisplay(wantedWidth, wantedHeight, remembered.has_value());
    window->renderer_ = engine::SdlRenderer::ForWindow(sdlWindow, settings.vsync, error);
    if (!window->renderer_) return nullptr;
    window->renderer_->SetSlowMotionSpared(!settings.everyFrame);
    window->UpdateLayout();
    return window;
}

// Repeats the fit now that the window exists and its real borders can be asked for. It starts from
// the wanted size again, not from the size fitted with the guess, so the guess does not carry over
// into the result.
void Window::PlaceOnDisplay(int wantedWidth, int wantedHeight, bool remembered) {
    WindowPlacement::Borders borders = kGuessedBorders;
    if (SDL_GetWindowBordersSize(window_, &borders.top, &borders.left, &borders.bottom, &borders.right) != 0) {
        borders = kGuessedBorders;  // not known on this system: keep the guess
    }
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    std::optional<engine::RectInt> at;
    // Only a remembered window passes its position to the fit; for a new one, the current position
    // merely picks the display.
    if (remembered) at = engine::RectInt{x, y, wantedWidth, wantedHeight};
    SDL_Point middle{x + wantedWidth / 2, y + wantedHeight / 2};
    WindowPlacement placed = WindowPlacement::Fit(wantedWidth, wantedHeight, remembered ? at : std::nullopt,
                                                  UsableBounds(middle), borders);
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    if (width != placed.width || height != placed.height) SDL_SetWindowSize(window_, placed.width, placed.height);
    // A window without a remembered place is moved in any case; a remembered one only when the fit
    // changed its position.
    if (!remembered || x != placed.x || y != placed.y) SDL_SetWindowPosition(window_, placed.x, placed.y);
}

void Window::RememberPlacement() const {
    // In fullscreen the window's size is the display's, and saving that would replace the size of
    // the normal window.
    if (placementFile_.empty() || fullscreen_) return;
    WindowPlacement placement;
    SDL_GetWindowPosition(window_, &placement.x, &placement.y);
    SDL_GetWindowSize(window_, &placement.width, &placement.height);
    WindowPlacement::Save(placement, placementFile_);
}

// The order matters: the placement is read while the window still exists, and the renderer goes
// before the window it draws into.
Window::~Window() {
    if (window_) RememberPlacement();
    renderer_.reset();
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

// Recomputes everything that depends on the window's size, from the sizes SDL reports now. The
// drawable is measured in pixels and the window in points, which differ on a high-density display:
// 1080 pixels over 540 points gives a ratio of 2, and an inset of 40 points becomes 80 pixels.
// Needs the renderer, so Open calls it only after making one.
void Window::UpdateLayout() {
    int pixelsWide = 0, pixelsHigh = 0, pointsWide = 0, pointsHigh = 0;
    renderer_->DrawableSize(pixelsWide, pixelsHigh);
    SDL_GetWindowSize(window_, &pointsWide, &pointsHigh);
    pointsToPixels_ = pointsWide > 0 ? static_cast<float>(pixelsWide) / pointsWide : 1.f;
    playArea_ = Letterbox::Fit(pixelsWide, pixelsHigh);
    renderer_->SetOutput(playArea_.width, playArea_.height, playArea_);
    engine::Screen::SetSize(playArea_.width, playArea_.height);
    engine::Screen::SetDpiScale(pointsToPixels_);
    const float k = pointsToPixels_;
    engine::Screen::SetSafeAreaInsets({safeArea_.top * k, safeArea_.bottom * k, safeArea_.left * k, safeArea_.right * k});
    engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
    // Copies from Screen, so it has to follow the setters above.
    ScreenSync::ToInterface();
    // Sprites rasterized for the old size are no longer drawn; let them go.
    engine::SpriteCache::Shared().Trim();
}

void Window::ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    UpdateLayout();
}

// SDL gives positions in window points, while the play area is in drawable pixels, so the ratio is
// applied first: x 100 at a ratio of 2 is pixel 200, from which the left bar is then taken off.
engine::Vec2 Window::FromWindowPoint(float x, float y) const {
    return Letterbox::ToPlayArea({x * pointsToPixels_, y * pointsToPixels_}, playArea_);
}

// Each press is fed to the input, but a release only when the count is back at zero. With two
// fingers down, lifting one takes the count from 2 to 1 and feeds nothing; lifting the other feeds
// the release.
void Window::PointerDown(engine::World& world, engine::Vec2 position) {
    pointer_ = position;
    ++pressedSources_;
    world.input().FeedPointerDown(position);
}

void Window::PointerUp(engine::World& world, engine::Vec2 position) {
    pointer_ = position;
    // A release can still arrive after a focus loss has already emptied the count. Without the
    // floor it would reach -1, the next press and release would make it 0 and -1, and that release
    // would never be fed.
    pressedSources_ = std::max(0, pressedSources_ - 1);
    // The pointer is up only when the last thing holding it lets go.
    if (pressedSources_ == 0) world.input().FeedPointerUp(position);
}

// Handles all waiting events, those queued behind a quit included, and returns false once a quit
// has been seen.
bool Window::PollEvents(engine::World& world) {
    // The on-screen keyboard (desktop: SDL's text events) is on while a text field wants it.
    bool wanted = engine::ui::TextInput::wanted();
    // SDL is told only about a change, so text input is not restarted on each call.
    if (wanted != SDL_IsTextInputActive()) {
        if (wanted) SDL_StartTextInput();
        else SDL_StopTextInput();
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event, world);
    return !closed_;
}

namespace {

// A key pressed while a text field has the keyboard: it edits the field and never taps.
void FeedEditingKey(const SDL_KeyboardEvent& key) {
    using engine::ui::TextInput;
    switch (key.keysym.sym) {
    case SDLK_BACKSPACE: TextInput::FeedBackspace(); break;
    case SDLK_DELETE: TextInput::FeedKey(TextInput::Kind::Delete); break;
    case SDLK_LEFT: TextInput::FeedKey(TextInput::Kind::Left); break;
    case SDLK_RIGHT: TextInput::FeedKey(TextInput::Kind::Right); break;
    case SDLK_HOME: TextInput::FeedKey(TextInput::Kind::Home); break;
    case SDLK_END: TextInput::FeedKey(TextInput::Kind::End); break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        // Holding the key submits once, whereas backspace, delete and the arrows above act again
        // with each repeat.
        if (!key.repeat) TextInput::FeedSubmit();
        break;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        if (!key.repeat) TextInput::FeedCancel();
        break;
    case SDLK_v:
        // Without Ctrl nothing is done here, because the letter itself arrives as a text event.
        // The clipboard text belongs to the caller, hence the SDL_free.
        if ((key.keysym.mod & KMOD_CTRL) && SDL_HasClipboardText()) {
            char* text = SDL_GetClipboardText();
            if (text) TextInput::FeedPaste(text);
            SDL_free(text);
        }
        break;
    default: break;
    }
}

}  // namespace

void Window::Handle(const SDL_Event& event, engine::World& world) {
    engine::Input& input = world.input();
    switch (event.type) {
    case SDL_QUIT:
        // The world hears of the quit once, even if SDL reports it again.
        if (!closed_) world.SendApplicationQuit();
        closed_ = true;
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A press the window no longer sees the end of is let go now.
            if (pressedSources_ > 0) {
                // Set to 1 so that the single PointerUp below brings the count to zero, however
                // many sources were held.
                pressedSources_ = 1;
                PointerUp(world, pointer_);
            }
            // Cleared here so that a later key-up of the space bar does not release the pointer a
            // second time.
            spaceHeld_ = false;
            // The flag pairs the calls: a repeated loss or gain of focus sends no second pause or
            // resume.
            if (focused_) world.SendApplicationPause(true);
            focused_ = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (!focused_) world.SendApplicationPause(false);
            focused_ = true;
            break;
        // One resize can bring both events; the layout is worked out from the current sizes, so
        // running it twice gives the same result.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            UpdateLayout();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            renderer_->Invalidate();  // what the window showed may be gone: the next frame is shown whole
            break;
        default:
            break;
        }
        break;
    // Touches also arrive as synthetic mouse events; those are skipped so a tap counts once.
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
            PointerDown(world, FromWindowPoint(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
            PointerUp(world, FromWindowPoint(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        }
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID) {
            // Remembered as well as fed, because the space key and a focus loss act at the last
            // known position.
            pointer_ = FromWindowPoint(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            input.FeedPointerMove(pointer_);
        }
        break;
    case SDL_MOUSEWHEEL: {
        // With a flipped wheel direction SDL reports both axes with the opposite sign; this turns
        // them back.
        float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
        input.FeedScroll({event.wheel.preciseX * flip, event.wheel.preciseY * flip});
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        // Finger positions are 0..1 of the window.
        int pointsWide = 0, pointsHigh = 0;
        SDL_GetWindowSize(window_, &pointsWide, &pointsHigh);
        // Scaled to window points first, as FromWindowPoint expects: 0.5 across a window 540
        // points wide is 270.
        engine::Vec2 position = FromWindowPoint(event.tfinger.x * pointsWide, event.tfinger.y * pointsHigh);
        if (event.type == SDL_FINGERDOWN) {
            PointerDown(world, position);
        } else if (event.type == SDL_FINGERUP) {
            PointerUp(world, position);
        } else {
            pointer_ = position;
            input.FeedPointerMove(position);
        }
        break;
    }
    case SDL_TEXTINPUT:
        // Text still queued after the field gave up the keyboard is dropped.
        if (engine::ui::TextInput::wanted()) engine::ui::TextInput::Feed(event.text.text);
        break;
    case SDL_KEYDOWN:
        if (engine::ui::TextInput::wanted()) {
            // While a text field has the keyboard, keys edit it and never tap.
            FeedEditingKey(event.key);
            break;
        }
        // A held key counts as one press for the game.
        if (event.key.repeat) break;
        switch (event.key.keysym.sym) {
        case SDLK_SPACE:
            input.FeedKeyDown(engine::KeyCode::Space);
            // The space bar presses the pointer where it last was. The flag makes it a single
            // source, so its key-up takes back exactly one press.
            if (!spaceHeld_) PointerDown(world, pointer_);
            spaceHeld_ = true;
            break;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            input.FeedKeyDown(engine::KeyCode::Escape);
            break;
        case SDLK_F11:
            input.FeedKeyDown(engine::KeyCode::F11);
            ToggleFullscreen();
            break;
        case SDLK_RETURN:
            input.FeedKeyDown(engine::KeyCode::Return);
            break;
        case SDLK_BACKSPACE:
            input.FeedKeyDown(engine::KeyCode::Backspace);
            break;
        case SDLK_LEFT:
            input.FeedKeyDown(engine::KeyCode::LeftArrow);
            break;
        case SDLK_RIGHT:
            input.FeedKeyDown(engine::KeyCode::RightArrow);
            break;
        default:
            break;
        }
        break;
    // Releases are handled even while a text field has the keyboard, so a key pressed before the
    // field took over is still let go.
    case SDL_KEYUP:
        switch (event.key.keysym.sym) {
        case SDLK_SPACE:
            input.FeedKeyUp(engine::KeyCode::Space);
            // A space typed into a text field never pressed the pointer, so its release must not
            // lower the count.
            if (spaceHeld_) PointerUp(world, pointer_);
            spaceHeld_ = false;
            break;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            input.FeedKeyUp(engine::KeyCode::Escape);
            break;
        case SDLK_F11:
            input.FeedKeyUp(engine::KeyCode::F11);
            break;
        case SDLK_RETURN:
            input.FeedKeyUp(engine::KeyCode::Return);
            break;
        case SDLK_BACKSPACE:
            input.FeedKeyUp(engine::KeyCode::Backspace);
            break;
        case SDLK_LEFT:
            input.FeedKeyUp(engine::KeyCode::LeftArrow);
            break;
        case SDLK_RIGHT:
            input.FeedKeyUp(engine::KeyCode::RightArrow);
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

}  // namespace frontend
