#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "RenderTestSupport.h"
#include "support/GlDrivers.h"
#include "app/frontend/Window.h"
#include "app/frontend/WindowRunner.h"
#include "engine/Input.h"
#include "engine/render/Graphics.h"
#include "engine/ui/TextInput.h"

namespace frontend {
namespace {

using engine::Vec2;

// Counts what the application hears.
class Listener : public engine::Component {
public:
    std::vector<bool> pauses;
    int quits = 0;
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
    void OnApplicationQuit() override { ++quits; }
};

// SDL's offscreen video driver, asked for by name: a real SDL window with no display.
class WindowTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        KeepGlDriversMapped();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        window = Window::Open({}, &error);
        ASSERT_TRUE(window) << error;
        listener = engine::GameObject::Create("Listener")->AddComponent<Listener>();
        Frames(1);
    }
    void TearDown() override {
        window.reset();
        unsetenv("SDL_VIDEODRIVER");
        RenderFixture::TearDown();
    }

    void Send(SDL_Event event) { window->Handle(event, world); }
    void WindowEvent(SDL_WindowEventID id) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = id;
        Send(event);
    }
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        Send(event);
    }
    void Key(Uint32 type, SDL_Keycode key) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        Send(event);
    }

    std::unique_ptr<Window> window;
    Listener* listener = nullptr;
};

TEST_F(WindowTest, OpensPortraitAndDrawsIntoTheFrame) {
    // 540x960 unless the display is smaller: then shrunk to fit its usable area, same shape.
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    int x = 0, y = 0;
    SDL_GetWindowPosition(window->sdl(), &x, &y);
    EXPECT_GE(y, usable.y);
    EXPECT_LE(y + engine::Screen::height(), usable.y + usable.h);
    EXPECT_LE(engine::Screen::height(), 960);
    EXPECT_NEAR(engine::Screen::width() * 16.0 / engine::Screen::height(), 9.0, 0.05);
    const int width = engine::Screen::width(), height = engine::Screen::height();
    engine::Graphics graphics(window->renderer());
    // The frame is read as drawn, before it is presented (a share card is taken that way).
    graphics.Draw(world);
    engine::RgbaImage image;
    ASSERT_TRUE(engine::Screen::Capture(window->renderer(), image));
    EXPECT_EQ(image.width, width);
    EXPECT_EQ(image.height, height);
    EXPECT_RGB_NEAR(PixelAt(image, width / 2, height / 2), 0, 0, 128, 2);
    window->renderer().Present();

    // With bars beside the play area the frame is the play area alone, bars left out.
    SDL_SetWindowSize(window->sdl(), 1000, 960);
    window->UpdateLayout();
    ASSERT_EQ(window->playArea().x, 140);
    graphics.Draw(world);
    ASSERT_TRUE(engine::Screen::Capture(window->renderer(), image));
    EXPECT_EQ(image.width, 720);
    EXPECT_EQ(image.height, 960);
    EXPECT_RGB_NEAR(PixelAt(image, 0, 0), 0, 0, 128, 2);
    EXPECT_RGB_NEAR(PixelAt(image, 719, 959), 0, 0, 128, 2);
    window->renderer().Present();
}

// Draws straight through the renderer: a frame of flat and textured quads.
struct Scene {
    struct Quad {
        float x0, y0, x1, y1;
        engine::Color color;
        int texture = 0;  // 0: flat colour, else the scene's texture number
        bool clipped = false;
    };
    engine::Color clear;
    std::vector<Quad> quads;
};

void DrawScene(engine::Renderer& renderer, std::vector<const engine::Texture*> textures, const Scene& scene) {
    renderer.Clear(scene.clear);
    for (const Scene::Quad& q : scene.quads) {
        engine::Vertex vertices[4] = {{{q.x0, q.y0}, q.color, {0, 0}},
                                      {{q.x1, q.y0}, q.color, {1, 0}},
                                      {{q.x1, q.y1}, q.color, {1, 1}},
                                      {{q.x0, q.y1}, q.color, {0, 1}}};
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        engine::RectInt clip{0, 0, 60, 500};
        renderer.SetClipRect(q.clipped ? &clip : nullptr);
        renderer.DrawTriangles(q.texture ? textures.at(q.texture - 1) : nullptr, vertices, indices);
    }
    renderer.SetClipRect(nullptr);
}

// A block: transparent corners, a soft rim, an opaque inside (texels 3..12 across, 2..13 down).
std::vector<std::uint8_t> Rounded() {
    std::vector<std::uint8_t> rgba(16 * 16 * 4);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            std::uint8_t* t = &rgba[(y * 16 + x) * 4];
            t[0] = static_cast<std::uint8_t>(x * 16), t[1] = static_cast<std::uint8_t>(y * 16), t[2] = 150;
            bool inside = x >= 3 && x <= 12 && y >= 2 && y <= 13;
            bool corner = (x < 2 || x > 13) && (y < 2 || y > 13);
            t[3] = inside ? 255 : corner ? 0 : 180;
        }
    }
    return rgba;
}

// The same texels with full alpha.
std::vector<std::uint8_t> Opaque(std::vector<std::uint8_t> rgba) {
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return rgba;
}

TEST_F(WindowTest, FramesPaintedAgainOnlyWhereTheyChangedMatchFramesPaintedWhole) {
    // Bars beside the play area: the frame texture keeps the last frame, so only changes are painted.
    for (bool letterboxed : {false, true}) {
        SCOPED_TRACE(letterboxed ? "letterboxed" : "filling the window");
        // (The offscreen driver's GL surface keeps the size it opened with: only the bars' case
        // resizes, its frame texture being what is read.)
        if (letterboxed) SDL_SetWindowSize(window->sdl(), 1000, 960);
        window->UpdateLayout();
        ASSERT_EQ(window->playArea().x > 0, letterboxed);
        engine::SdlRenderer& renderer = window->renderer();
        std::vector<std::uint8_t> checker(16 * 16 * 4);
        for (int i = 0; i < 16 * 16; ++i) {
            bool dark = ((i % 16) / 4 + (i / 16) / 4) % 2;
            checker[i * 4] = dark ? 40 : 220, checker[i * 4 + 1] = 90, checker[i * 4 + 2] = dark ? 200 : 30;
            checker[i * 4 + 3] = dark ? 255 : 120;
        }
        auto texture = renderer.CreateTexture(16, 16, checker.data());
        ASSERT_TRUE(texture);
        const engine::Color red{1, 0, 0, 1}, green{0, 1, 0, 0.5f}, white{1, 1, 1, 1};
        std::vector<Scene> frames = {
            {{0, 0, 0.5f, 1}, {{10, 10, 110, 90, red}, {50.5f, 40.25f, 170, 130, white, true}, {30, 200, 90, 260, green}}},
            {{0, 0, 0.5f, 1}, {{10, 10, 110, 90, red}, {53.5f, 44.75f, 173, 134, white, true}, {30, 200, 90, 260, green}}},
            {{0, 0, 0.5f, 1}, {{10, 10, 110, 90, red}, {53.5f, 44.75f, 173, 134, white, true}}},
            {{0, 0, 0.5f, 1}, {{0, 300, 200, 320, green}, {10, 10, 110, 90, red, false, true}}},
            {{0, 0, 0.5f, 1}, {{0, 300, 200, 320, green}, {10, 10, 110, 90, red, false, true}}},
            {{0.2f, 0, 0.5f, 1}, {{0, 300, 200, 320, green}}},
        };
        // An opaque texture too: what it covers is not painted, and the frames must not show it.
        auto opaque = renderer.CreateTexture(16, 16, Opaque(checker).data());
        frames.push_back({{0, 0, 0.5f, 1}, {{10, 10, 110, 90, red}, {0.5f, 0.25f, 170, 330, white, 2}}});
        frames.push_back({{0, 0, 0.5f, 1}, {{10, 10, 110, 90, red}, {0.5f, 0.25f, 170, 330, white, 2},
                                            {20, 20, 40, 40, white, 1}}});
        frames.push_back({{0, 0, 0.5f, 1}, {{10, 10, 110, 90, red}, {0.5f, 80.25f, 170, 330, white, 2}}});
        std::vector<const engine::Texture*> textures{texture.get(), opaque.get()};
        std::vector<engine::RgbaImage> stepwise;
        for (const Scene& frame : frames) {
            DrawScene(renderer, textures, frame);
            engine::RgbaImage image;
            ASSERT_TRUE(engine::Screen::Capture(renderer, image));
            stepwise.push_back(image);
            renderer.Present();
        }
        for (std::size_t i = 0; i < frames.size(); ++i) {
            renderer.Invalidate();
            DrawScene(renderer, textures, frames[i]);
            engine::RgbaImage whole;
            ASSERT_TRUE(engine::Screen::Capture(renderer, whole));
            renderer.Present();
            EXPECT_TRUE(whole.pixels == stepwise[i].pixels) << "frame " << i;
        }
    }
}

TEST_F(WindowTest, LeavingOutWhatOpaqueDrawsHideChangesNoPixel) {
    engine::SdlRenderer& renderer = window->renderer();
    std::vector<std::uint8_t> rgba(16 * 16 * 4);
    for (int i = 0; i < 16 * 16; ++i) {
        rgba[i * 4] = static_cast<std::uint8_t>(i), rgba[i * 4 + 1] = 90, rgba[i * 4 + 2] = static_cast<std::uint8_t>(255 - i);
        rgba[i * 4 + 3] = static_cast<std::uint8_t>(60 + i % 150);
    }
    auto translucent = renderer.CreateTexture(16, 16, rgba.data());
    auto opaque = renderer.CreateTexture(16, 16, Opaque(rgba).data());
    auto block = renderer.CreateTexture(16, 16, Rounded().data());
    ASSERT_TRUE(translucent && opaque && block);
    std::vector<const engine::Texture*> textures{translucent.get(), opaque.get(), block.get()};
    const engine::Color red{1, 0, 0, 1}, white{1, 1, 1, 1}, faded{1, 1, 1, 0.6f}, clear{0, 0, 0.5f, 1};
    struct Case {
        const char* name;
        Scene scene;
        bool lessCovered;  // something is hidden, so fewer pixels are counted
    };
    std::vector<Case> cases = {
        {"an opaque cover", {clear, {{30, 30, 90, 80, red}, {20.5f, 20.25f, 120, 100.5f, white, 2}}}, true},
        {"a partial cover", {clear, {{30, 30, 90, 80, white, 1}, {0, 60.5f, 300, 140, white, 2}}}, true},
        {"a flat cover", {clear, {{30, 30, 90, 80, white, 1}, {10, 10, 200, 200, red}}}, true},
        // (The clear under the red quad is still left out.)
        {"translucent on top", {clear, {{30, 30, 90, 80, red}, {20.5f, 20.25f, 120, 100.5f, white, 1}}}, true},
        {"an opaque texture faded", {clear, {{30, 30, 90, 80, red}, {20.5f, 20.25f, 120, 100.5f, faded, 2}}}, true},
        {"textures interleaved",
         {clear,
          {{30, 30, 90, 80, white, 1}, {25, 25, 95, 85, white, 2}, {40, 40, 70, 70, white, 1},
           {45, 20, 60, 120, white, 2}, {0, 50, 300, 60, white, 1}}},
         true},
        {"a clipped cover", {clear, {{30, 30, 90, 80, red}, {0, 0, 300, 300, white, 2, true}}}, true},
        // Blocks and their faces, one on top of the other: drawn as a call for the blocks and one
        // for the faces, while a quad across them keeps its place.
        {"a tower",
         {clear,
          {{40, 300, 140, 362, white, 1}, {60, 320, 120, 340, white, 2}, {40.5f, 244, 140, 306.5f, white, 1},
           {60, 264, 120, 284, white, 2}, {90, 250, 200, 350, faded, 1}, {40, 188, 140, 250, white, 1},
           {60, 208, 120, 228, white, 2}}},
         false},
        {"the clear under a whole cover", {clear, {{0, 0, 720, 960, white, 2}, {30, 30, 90, 80, white, 1}}}, true},
        // Blocks whose opaque insides hide the middle of what lies under them, stacked and apart.
        {"blocks over a backdrop",
         {clear,
          {{0, 0, 720, 960, white, 2}, {40.5f, 300.25f, 240, 420.5f, white, 3}, {40.5f, 400, 240, 530.75f, white, 3},
           {300.25f, 100.5f, 500.5f, 380, white, 3}, {20, 20, 700, 900, faded, 1}, {100, 150, 400, 450.5f, white, 3}}},
         true},
    };
    for (const Case& c : cases) {
        engine::RgbaImage image[2];
        double covered[2];
        for (int culling = 0; culling < 2; ++culling) {
            renderer.SetCullingHidden(culling == 1);
            renderer.Invalidate();
            renderer.ResetStats();
            DrawScene(renderer, textures, c.scene);
            ASSERT_TRUE(engine::Screen::Capture(renderer, image[culling]));
            covered[culling] = renderer.stats().coveredPixels;
            renderer.Present();
        }
        EXPECT_TRUE(image[0].pixels == image[1].pixels) << c.name;
        if (c.lessCovered) EXPECT_LT(covered[1], covered[0]) << c.name;
        else EXPECT_EQ(covered[1], covered[0]) << c.name;
    }
    renderer.SetCullingHidden(true);
}

TEST_F(WindowTest, SlowMotionIsShownEveryOtherFrameAndEachShownFrameIsWhole) {
    engine::SdlRenderer& renderer = window->renderer();
    std::vector<std::uint8_t> rgba(16 * 16 * 4);
    for (int i = 0; i < 16 * 16; ++i) {
        rgba[i * 4] = static_cast<std::uint8_t>(i), rgba[i * 4 + 1] = 140, rgba[i * 4 + 2] = 60;
        rgba[i * 4 + 3] = static_cast<std::uint8_t>(90 + i % 160);
    }
    auto texture = renderer.CreateTexture(16, 16, rgba.data());
    ASSERT_TRUE(texture);
    std::vector<const engine::Texture*> textures{texture.get()};
    const engine::Color clear{0.9f, 0.85f, 0.8f, 1}, white{1, 1, 1, 1};
    // A block breathing by 0.4 pixels a frame, then one leap.
    auto scene = [&](float offset) {
        return Scene{clear, {{40 + offset, 60, 140 + offset * 2, 130 + offset, white, 1}, {10, 10, 30, 30, white}}};
    };
    renderer.Invalidate();
    DrawScene(renderer, textures, scene(0));
    renderer.Present();
    long long waitedBefore = renderer.framesWaited();
    std::vector<long long> waited;
    for (int frame = 1; frame <= 6; ++frame) {
        DrawScene(renderer, textures, scene(0.4f * frame));
        renderer.Present();
        waited.push_back(renderer.framesWaited() - waitedBefore);
    }
    EXPECT_EQ(waited, (std::vector<long long>{1, 1, 2, 2, 3, 3})) << "every other frame waits, never two in a row";
    // What is shown after a wait is the whole frame, as if painted from nothing.
    DrawScene(renderer, textures, scene(0.4f * 7));
    renderer.Present();
    ASSERT_EQ(renderer.framesWaited() - waitedBefore, 4);
    DrawScene(renderer, textures, scene(0.4f * 8));
    engine::RgbaImage stepwise, whole;
    ASSERT_TRUE(engine::Screen::Capture(renderer, stepwise));
    renderer.Present();
    EXPECT_EQ(renderer.framesWaited() - waitedBefore, 4) << "a frame that is read is shown";
    renderer.Invalidate();
    DrawScene(renderer, textures, scene(0.4f * 8));
    ASSERT_TRUE(engine::Screen::Capture(renderer, whole));
    renderer.Present();
    EXPECT_TRUE(whole.pixels == stepwise.pixels);
    // A leap is shown at once, and so is every frame with waiting turned off.
    DrawScene(renderer, textures, scene(30));
    renderer.Present();
    EXPECT_EQ(renderer.framesWaited() - waitedBefore, 4);
    renderer.SetSlowMotionSpared(false);
    for (int frame = 1; frame <= 3; ++frame) {
        DrawScene(renderer, textures, scene(30 + 0.4f * frame));
        renderer.Present();
    }
    EXPECT_EQ(renderer.framesWaited() - waitedBefore, 4);
    renderer.SetSlowMotionSpared(true);
}

TEST_F(WindowTest, ADriftUnderAQuarterPixelIsShownWhereItWasWhateverPaintsOverIt) {
    // With bars the frame texture keeps what was shown, so each frame paints only what changed.
    SDL_SetWindowSize(window->sdl(), 1000, 960);
    window->UpdateLayout();
    ASSERT_GT(window->playArea().x, 0);
    engine::SdlRenderer& renderer = window->renderer();
    std::vector<std::uint8_t> rgba(16 * 16 * 4);
    for (int i = 0; i < 16 * 16; ++i) {
        rgba[i * 4] = static_cast<std::uint8_t>(255 - i), rgba[i * 4 + 1] = 70, rgba[i * 4 + 2] = 160;
        rgba[i * 4 + 3] = static_cast<std::uint8_t>(120 + i % 130);
    }
    auto texture = renderer.CreateTexture(16, 16, rgba.data());
    ASSERT_TRUE(texture);
    std::vector<const engine::Texture*> textures{texture.get()};
    const engine::Color clear{0.8f, 0.9f, 0.85f, 1}, white{1, 1, 1, 1}, veil{0.2f, 0.1f, 0.5f, 0.5f};
    // A block drifting by 0.1 pixels a frame under a veil sweeping across it by 7 pixels a frame:
    // every frame is shown, the block in quarter-pixel steps.
    auto scene = [&](float drift, int frame) {
        float x = 20.0f + 7.0f * frame;
        return Scene{clear, {{60 + drift, 80 + drift, 180 + drift, 170 + drift, white, 1}, {x, 60, x + 50, 200, veil}}};
    };
    renderer.Invalidate();
    DrawScene(renderer, textures, scene(0, 0));
    renderer.Present();
    long long heldBefore = renderer.drawsHeld(), waitedBefore = renderer.framesWaited();
    for (int frame = 1; frame <= 5; ++frame) {
        DrawScene(renderer, textures, scene(0.1f * frame, frame));
        renderer.Present();
    }
    // Held at 0 for 0.1 and 0.2, shown at 0.3, held there for 0.4 and 0.5.
    EXPECT_EQ(renderer.drawsHeld() - heldBefore, 4);
    EXPECT_EQ(renderer.framesWaited() - waitedBefore, 0);
    // The window shows the block at 0.3 under the veil wherever it went: a frame that draws just
    // that paints nothing again, and reads the same as one painted whole.
    renderer.ResetStats();
    DrawScene(renderer, textures, scene(0.3f, 5));
    engine::RgbaImage shown, whole;
    ASSERT_TRUE(engine::Screen::Capture(renderer, shown));
    EXPECT_EQ(renderer.stats().repaintedPixels, 0);
    renderer.Present();
    renderer.Invalidate();
    DrawScene(renderer, textures, scene(0.3f, 5));
    ASSERT_TRUE(engine::Screen::Capture(renderer, whole));
    renderer.Present();
    EXPECT_TRUE(whole.pixels == shown.pixels);
}

TEST_F(WindowTest, AStretchedBackgroundCopiedFromKeptPixelsChangesNoPixel) {
    // A background stretched over the frame that stands still is drawn from its pixels as kept
    // from an earlier frame; frames must come out as if it were drawn from its texture each time.
    for (bool letterboxed : {false, true}) {
        SCOPED_TRACE(letterboxed ? "letterboxed" : "filling the window");
        if (letterboxed) SDL_SetWindowSize(window->sdl(), 1000, 960);
        window->UpdateLayout();
        engine::SdlRenderer& renderer = window->renderer();
        const float w = static_cast<float>(renderer.width()), h = static_cast<float>(renderer.height());
        std::vector<std::uint8_t> rgba(16 * 16 * 4);
        for (int i = 0; i < 16 * 16; ++i) {
            rgba[i * 4] = static_cast<std::uint8_t>(i * 7), rgba[i * 4 + 1] = static_cast<std::uint8_t>(255 - i);
            rgba[i * 4 + 2] = static_cast<std::uint8_t>(i * 13), rgba[i * 4 + 3] = 255;
        }
        auto backdrop = renderer.CreateTexture(16, 16, rgba.data());
        for (int i = 0; i < 16 * 16; ++i) rgba[i * 4 + 3] = static_cast<std::uint8_t>(40 + i % 200);
        auto sprite = renderer.CreateTexture(16, 16, rgba.data());
        auto block = renderer.CreateTexture(16, 16, Rounded().data());
        ASSERT_TRUE(backdrop && sprite && block);
        std::vector<const engine::Texture*> textures{sprite.get(), backdrop.get(), block.get()};
        const engine::Color white{1, 1, 1, 1}, tint{0.9f, 0.8f, 1, 1}, red{1, 0, 0, 1}, faded{1, 1, 1, 0.7f};
        const engine::Color clear{0, 0, 0.5f, 1};
        auto frame = [&](Scene::Quad background, float x) {
            // A block with an opaque inside too, hiding the middle of the background.
            return Scene{clear,
                         {background, {x, 100.25f, x + 97.5f, 171.75f, faded, 1}, {200, 300, 260, 330, red},
                          {30 + x / 4, 400.5f, 230 + x / 4, 520.25f, white, 3}}};
        };
        // Over the whole frame, tinted, and reaching past three sides with the top rows left bare.
        const Scene::Quad whole{0, 0, w, h, white, 2}, tinted{0, 0, w, h, tint, 2};
        const Scene::Quad offset{-3.3f, 40.7f, w + 5.1f, h - 20.2f, white, 2};
        // Kept once it stood still for two frames, used while it stays, dropped when it changes.
        std::vector<Scene> frames = {frame(whole, 10),   frame(whole, 11.5f),  frame(whole, 13),
                                     frame(whole, 13),   frame(tinted, 13),    frame(tinted, 14.25f),
                                     frame(tinted, 16),  frame(offset, 16),    frame(offset, 18.5f),
                                     frame(offset, 20),  frame(whole, 20)};
        std::vector<engine::RgbaImage> kept;
        double copied = 0;
        for (const Scene& scene : frames) {
            renderer.ResetStats();
            DrawScene(renderer, textures, scene);
            engine::RgbaImage image;
            ASSERT_TRUE(engine::Screen::Capture(renderer, image));
            copied += renderer.stats().copiedPixels;
            kept.push_back(image);
            renderer.Present();
        }
        // Kept three times, each time painted whole.
        EXPECT_GT(copied, 2.5 * w * h) << "the background was copied from kept pixels";
        renderer.SetCullingHidden(false);
        for (std::size_t i = 0; i < frames.size(); ++i) {
            renderer.Invalidate();
            renderer.ResetStats();
            DrawScene(renderer, textures, frames[i]);
            engine::RgbaImage drawn;
            ASSERT_TRUE(engine::Screen::Capture(renderer, drawn));
            EXPECT_EQ(renderer.stats().copiedPixels, 0);
            renderer.Present();
            EXPECT_TRUE(drawn.pixels == kept[i].pixels) << "frame " << i;
        }
        renderer.SetCullingHidden(true);
    }
}

TEST_F(WindowTest, ResizingLetterboxesAndMapsThePointer) {
    // A tall phone's shape fills the window with no bars.
    SDL_SetWindowSize(window->sdl(), 430, 932);
    window->UpdateLayout();
    EXPECT_EQ(window->playArea().x, 0);
    EXPECT_EQ(window->playArea().y, 0);
    EXPECT_EQ(engine::Screen::height(), 932);

    // The offscreen driver resizes without telling anyone; a desktop sends this event itself.
    SDL_SetWindowSize(window->sdl(), 1000, 960);
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resized.window.windowID = SDL_GetWindowID(window->sdl());
    resized.window.data1 = 1000;
    resized.window.data2 = 960;
    SDL_PushEvent(&resized);
    window->PollEvents(world);
    // Wider than 3:4: a 720-wide play area in the middle.
    EXPECT_EQ(window->playArea().x, 140);
    EXPECT_EQ(engine::Screen::width(), 720);
    EXPECT_EQ(window->renderer().width(), 720);
    Mouse(SDL_MOUSEBUTTONDOWN, 140 + 54, 960 - 96);
    EXPECT_TRUE(world.input().pressedThisFrame());
    EXPECT_EQ(world.input().position(), (Vec2{54, 96}));
    Mouse(SDL_MOUSEBUTTONUP, 10, 0);  // released over the left bar
    EXPECT_TRUE(world.input().releasedThisFrame());
    EXPECT_EQ(world.input().position(), (Vec2{0, 960}));
}

TEST_F(WindowTest, FocusPausesOnceEachWayAndClosingQuits) {
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(listener->pauses, (std::vector<bool>{true, false}));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Send(quit);
    Send(quit);
    EXPECT_EQ(listener->quits, 1);
    EXPECT_TRUE(window->closed());
}

TEST_F(WindowTest, SpaceIsThePrimaryPointerAndEscapeIsBack) {
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    const int bottom = engine::Screen::height();
    move.motion.x = 100;
    move.motion.y = bottom - 100;
    Send(move);
    Key(SDL_KEYDOWN, SDLK_SPACE);
    EXPECT_TRUE(world.input().pressedThisFrame());
    EXPECT_EQ(world.input().position(), (Vec2{100, 100}));
    Frames(1);
    // Holding the mouse too: the pointer stays down until both let go.
    Mouse(SDL_MOUSEBUTTONDOWN, 100, bottom - 100);
    Key(SDL_KEYUP, SDLK_SPACE);
    EXPECT_TRUE(world.input().held());
    Mouse(SDL_MOUSEBUTTONUP, 100, bottom - 100);
    EXPECT_FALSE(world.input().held());
    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    EXPECT_TRUE(world.input().keyDownThisFrame(engine::KeyCode::Escape));
}

TEST_F(WindowTest, WhileATextFieldHasTheKeyboardKeysEditItAndNeverTap) {
    using engine::ui::TextInput;
    TextInput::SetWanted(true);
    auto keyWith = [&](SDL_Keycode key, Uint16 mod) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        event.key.keysym.mod = mod;
        Send(event);
    };
    ASSERT_EQ(SDL_SetClipboardText("Mochi\nsecond line"), 0);
    keyWith(SDLK_LEFT, 0);
    keyWith(SDLK_HOME, 0);
    keyWith(SDLK_DELETE, 0);
    keyWith(SDLK_v, KMOD_LCTRL);
    keyWith(SDLK_v, 0);  // a plain v arrives as text, not as a key
    keyWith(SDLK_SPACE, 0);
    keyWith(SDLK_ESCAPE, 0);
    auto edits = TextInput::Take();
    TextInput::SetWanted(false);
    std::vector<TextInput::Kind> kinds;
    for (auto& edit : edits) kinds.push_back(edit.kind);
    EXPECT_EQ(kinds, (std::vector<TextInput::Kind>{TextInput::Kind::Left, TextInput::Kind::Home, TextInput::Kind::Delete,
                                                   TextInput::Kind::Paste, TextInput::Kind::Cancel}));
    ASSERT_EQ(edits.size(), 5u);
    EXPECT_EQ(edits[3].text, "Mochi\nsecond line");
    EXPECT_FALSE(world.input().pressedThisFrame()) << "space typed into a field is no tap";
    EXPECT_FALSE(world.input().keyDownThisFrame(engine::KeyCode::Escape)) << "Escape cancels the edit, not back";
}

TEST(WindowRunner, WithoutADisplayItSaysSoAndFails) {
    engine::World world;
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    testing::internal::CaptureStderr();
    int code = WindowRunner::Run(world);
    std::string printed = testing::internal::GetCapturedStderr();
    unsetenv("SDL_VIDEODRIVER");
    EXPECT_NE(code, 0);
    EXPECT_NE(printed.find("no display available: run with --headless"), std::string::npos) << printed;
}

}  // namespace
}  // namespace frontend
