/*
 * Gives interface tests a fixture and two renderers. A test calls MakeCanvas first, hangs boxes or
 * widgets under the canvas, then either moves the pointer, with a frame run after each event, or
 * passes a renderer to the canvas's DrawOverlay. RecordingRenderer keeps the calls for checks on
 * geometry and counts, while SurfaceRenderer paints into an SDL surface whose pixels can be read
 * back.
 */
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenMetrics.h"
#include "support/WorldFixture.h"

namespace ui_test {

// Uses EXPECT rather than ASSERT, so one failure reports every side that is off, each labelled
// with what.
inline void ExpectRect(const engine::ui::Rect& actual, const engine::ui::Rect& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
    EXPECT_NEAR(actual.width, expected.width, 0.01f) << what;
    EXPECT_NEAR(actual.height, expected.height, 0.01f) << what;
}

// Carries a size and no pixels, which is enough for code that places quads by texture dimensions.
class FakeTexture : public engine::Texture {
public:
    FakeTexture(int w, int h) : w_(w), h_(h) {}
    int width() const override { return w_; }
    int height() const override { return h_; }

private:
    int w_, h_;
};

// Keeps every draw call; draws nothing.
class RecordingRenderer : public engine::Renderer {
public:
    // Vertices and indices are copied because the spans need not outlive the draw call. The
    // texture is a bare pointer, so it may be followed only while its owner keeps it alive.
    struct Call {
        const engine::Texture* texture;
        std::vector<engine::Vertex> vertices;
        std::vector<int> indices;
    };
    RecordingRenderer(int w, int h) : w_(w), h_(h) {}
    int width() const override { return w_; }
    int height() const override { return h_; }
    // Counts creations so that a test can tell reuse from a rebuild by comparing the number before
    // and after a draw. Clear does not reset it.
    std::shared_ptr<engine::Texture> CreateTexture(int w, int h, const std::uint8_t*) override {
        ++texturesCreated;
        return std::make_shared<FakeTexture>(w, h);
    }
    // Only Clear drops old calls. A test that draws twice without it must empty calls itself, or
    // it counts both draws.
    void Clear(engine::Color) override { calls.clear(); }
    void DrawTriangles(const engine::Texture* texture, std::span<const engine::Vertex> vertices,
                       std::span<const int> indices) override {
        calls.push_back({texture, {vertices.begin(), vertices.end()}, {indices.begin(), indices.end()}});
    }
    // Clipping is ignored, so recorded geometry may include parts a mask would hide.
    void SetClipRect(const engine::RectInt*) override {}
    void Present() override {}
    bool Capture(std::vector<std::uint8_t>&, int&, int&) override { return false; }

    std::vector<Call> calls;
    int texturesCreated = 0;

private:
    int w_, h_;
};

// A minimal software renderer on an SDL surface, for pictures of the interface.
class SurfaceRenderer : public engine::Renderer {
public:
    SurfaceRenderer(int w, int h) {
        // RGBA32 means the bytes lie in the order R, G, B, A on every platform, which Pixel and
        // Capture rely on.
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    ~SurfaceRenderer() override {
        textures_.clear();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    // Creating the renderer fails on a null surface, so this one check covers both steps. Ask it
    // before any other call, since width() and height() read the surface unchecked.
    bool ok() const { return renderer_ != nullptr; }
    int width() const override { return surface_->w; }
    int height() const override { return surface_->h; }

    // Owns its SDL texture and destroys it when the last shared_ptr goes.
    class SurfaceTexture : public engine::Texture {
    public:
        SurfaceTexture(SDL_Texture* t, int w, int h) : texture(t), w_(w), h_(h) {}
        ~SurfaceTexture() override { SDL_DestroyTexture(texture); }
        int width() const override { return w_; }
        int height() const override { return h_; }
        SDL_Texture* texture;

    private:
        int w_, h_;
    };

    std::shared_ptr<engine::Texture> CreateTexture(int w, int h, const std::uint8_t* rgba) override {
        SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!texture) return nullptr;
        // The pitch of w * 4 means rows are tightly packed, four bytes to a pixel.
        SDL_UpdateTexture(texture, nullptr, rgba, w * 4);
        // Blending lets whatever lies underneath show through the clear parts of glyphs and
        // rounded corners.
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        auto result = std::make_shared<SurfaceTexture>(texture, w, h);
        textures_.push_back(result);
        return result;
    }
    void Clear(engine::Color c) override {
        SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
        SDL_RenderClear(renderer_);
    }
    void DrawTriangles(const engine::Texture* texture, std::span<const engine::Vertex> vertices,
                       std::span<const int> indices) override {
        std::vector<SDL_Vertex> out;
        // Only colours are converted, from floats to bytes. Positions pass straight through, so
        // they must already be pixels with y growing downwards.
        for (const auto& v : vertices) {
            out.push_back({{v.position.x, v.position.y},
                           {Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a)},
                           {v.uv.x, v.uv.y}});
        }
        // A null texture draws plain coloured triangles. The cast is unchecked, so a texture must
        // come from this class's CreateTexture, never from the recording renderer.
        SDL_Texture* sdl = texture ? static_cast<const SurfaceTexture*>(texture)->texture : nullptr;
        SDL_RenderGeometry(renderer_, sdl, out.data(), static_cast<int>(out.size()), indices.data(),
                           static_cast<int>(indices.size()));
    }
    void SetClipRect(const engine::RectInt* rect) override {
        if (!rect) {
            SDL_RenderSetClipRect(renderer_, nullptr);
            return;
        }
        SDL_Rect r{rect->x, rect->y, rect->width, rect->height};
        SDL_RenderSetClipRect(renderer_, &r);
    }
    void Present() override { SDL_RenderPresent(renderer_); }
    bool Capture(std::vector<std::uint8_t>& rgba, int& w, int& h) override {
        // SDL queues draw commands, so without a flush the surface could still lack the latest
        // drawing.
        SDL_RenderFlush(renderer_);
        w = surface_->w;
        h = surface_->h;
        rgba.resize(static_cast<std::size_t>(w) * h * 4);
        // Rows are copied one by one because the surface's pitch may be larger than w * 4, while
        // the output has no padding.
        for (int y = 0; y < h; ++y)
            std::memcpy(rgba.data() + y * w * 4, static_cast<std::uint8_t*>(surface_->pixels) + y * surface_->pitch, w * 4);
        return true;
    }
    // The surface still belongs to this renderer; callers must not free it.
    SDL_Surface* surface() {
        SDL_RenderFlush(renderer_);
        return surface_;
    }
    // RGBA of one output pixel.
    std::array<int, 4> Pixel(int x, int y) {
        SDL_RenderFlush(renderer_);
        // Rows count from the top, and x and y must lie inside the surface. A row is pitch bytes
        // long, not always four times the width.
        auto* p = static_cast<std::uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }

private:
    // Clamps first so that values outside 0 to 1 cannot wrap, then rounds: 0.5 becomes 128 and 1
    // becomes 255.
    static std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    // Holds a reference to each texture made, so none is destroyed while this renderer is in use.
    std::vector<std::shared_ptr<SurfaceTexture>> textures_;
};

// A world with one scaled root canvas and an event system, at a given screen size.
class UiFixture : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // The screen metrics are shared by the whole process, so they are reset on both sides of a
        // test to keep one test's size out of the next.
        engine::ui::ScreenMetrics::Reset();
    }
    void TearDown() override {
        engine::ui::ScreenMetrics::Reset();
        WorldFixture::TearDown();
    }

    engine::ui::Canvas& MakeCanvas(int screenWidth, int screenHeight, float match = 0) {
        // The size must be set before the canvas is laid out below. With match at 0, a 540 wide
        // screen gives half a pixel per unit.
        engine::ui::ScreenMetrics::SetSize(screenWidth, screenHeight);
        auto& root = engine::ui::RectTransform::Create("Canvas", nullptr);
        auto* canvas = root.gameObject().AddComponent<engine::ui::Canvas>();
        auto* scaler = root.gameObject().AddComponent<engine::ui::CanvasScaler>();
        scaler->matchWidthOrHeight = match;
        // Looks first, so a second canvas in the same world shares the one event system.
        if (!engine::World::Current().FindObjectOfType<engine::ui::EventSystem>())
            engine::GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
        // Lays out at once, so a test may read sizes or draw before any frame has run.
        canvas->UpdateLayout();
        return *canvas;
    }

    // A child rectangle: anchors at a point of the parent, pivot centred.
    static engine::ui::RectTransform& Box(const std::string& name, engine::GameObject& parent, engine::Vec2 position,
                                          engine::Vec2 size, engine::Vec2 anchor = {0.5f, 0.5f}) {
        auto& rect = engine::ui::RectTransform::Create(name, &parent);
        // With both anchors on one point the size delta is the size itself, whatever the parent's
        // size.
        rect.SetAnchors(anchor, anchor);
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return rect;
    }

    // Pointer at screen pixels (origin bottom-left), one frame each.
    void Press(engine::Vec2 p) {
        world.input().FeedPointerDown(p);
        Frames(1);
    }
    void MoveTo(engine::Vec2 p) {
        world.input().FeedPointerMove(p);
        Frames(1);
    }
    void Release(engine::Vec2 p) {
        world.input().FeedPointerUp(p);
        Frames(1);
    }
    void Tap(engine::Vec2 p) {
        world.input().FeedTap(p);
        Frames(1);
    }
};

}  // namespace ui_test
