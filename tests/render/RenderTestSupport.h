/*
 * Gives the render tests a shared stage: a world with a small screen and a camera, an offscreen
 * renderer, and helpers to find fixtures and compare pixels. Tests derive from RenderFixture,
 * place objects in world units, draw into the renderer from Offscreen and sample the captured
 * image by pixel.
 */
#pragma once
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RgbaImage.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Screen.h"
#include "support/WorldFixture.h"

inline std::string Fixture(const std::string& name) { return std::string(TOFU_SOURCE_DIR) + "/tests/render/fixtures/" + name; }

struct Rgb {
    int r, g, b;
};

// A world, a 200x400 screen and a camera that shows 2x4 world units: 100 pixels per unit, the
// world origin in the middle of the frame.
class RenderFixture : public WorldFixture {
protected:
    static constexpr int W = 200;
    static constexpr int H = 400;

    void SetUp() override {
        WorldFixture::SetUp();
        engine::Screen::Reset();
        engine::Screen::SetSize(W, H);
        camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
        // The size is half the visible height: 2 * 2 = 4 units over 400 pixels gives 100 pixels
        // per unit.
        camera->orthographicSize = 2;
        // This is (0, 0, 128), the value tests expect wherever nothing is drawn.
        camera->backgroundColor = engine::Color::Hex(0x000080);
    }
    void TearDown() override {
        engine::Screen::Reset();
        WorldFixture::TearDown();
    }

    std::unique_ptr<engine::SdlRenderer> Offscreen() {
        std::string error;
        auto renderer = engine::SdlRenderer::Offscreen(W, H, &error);
        // An ASSERT cannot be used in a function that returns a value, so on failure the test goes
        // on and the caller receives null.
        EXPECT_TRUE(renderer) << error;
        return renderer;
    }

    static Rgb PixelAt(const engine::RgbaImage& image, int x, int y) {
        const std::uint8_t* p = image.at(x, y);
        return {p[0], p[1], p[2]};
    }

    engine::Camera* camera = nullptr;
};

// The pixel expression is evaluated once, into p_, while the expected values and the tolerance are
// pasted in several times and should have no side effects. The do/while makes the macro one
// statement, usable after an if without braces.
#define EXPECT_RGB_NEAR(pixel, R, G, B, tolerance)                                                    \
    do {                                                                                              \
        Rgb p_ = (pixel);                                                                             \
        EXPECT_TRUE(std::abs(p_.r - (R)) <= (tolerance) && std::abs(p_.g - (G)) <= (tolerance) &&     \
                    std::abs(p_.b - (B)) <= (tolerance))                                              \
            << "got (" << p_.r << ", " << p_.g << ", " << p_.b << "), expected (" << (R) << ", " << (G) \
            << ", " << (B) << ")";                                                                    \
    } while (0)
