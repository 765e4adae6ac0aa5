/*
 * Sets up a small drawn world for tests of skeleton components and reads back the pixels it
 * produces. SetUp prepares the screen, the shared caches and the camera; a test then adds
 * skeletons, makes an offscreen renderer, draws the world through it and measures the captured
 * image. The screen settings and the skeleton caches are shared by the whole process, so they are
 * set before a test and the textures are dropped after it.
 */
#pragma once
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RgbaImage.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/skeleton/SkeletonAnimation.h"
#include "engine/render/skeleton/SkeletonDataCache.h"
#include "engine/render/skeleton/SkeletonTextureCache.h"
#include "engine/render/skeleton/ContactSheet.h"
#include "skeleton/PreviewPaths.h"
#include "support/WorldFixture.h"

// A headless world on a 540x960 screen with a camera 12 units tall at the origin (80 pixels a
// unit), clearing to black, and the skeleton caches on the source tree's art.
class SkeletonComponentFixture : public WorldFixture {
protected:
    static constexpr int W = 540;
    static constexpr int H = 960;

    void SetUp() override {
        WorldFixture::SetUp();
        engine::Screen::Reset();
        engine::Screen::SetSize(W, H);
        // Other tests of this binary capture the runtime's log for themselves.
        engine::SkeletonDataCache::RouteLogToEngine();
        engine::SkeletonDataCache::Shared().SetAssetsRoot(AssetRoot());
        engine::SkeletonTextureCache::Shared().SetAssetsRoot(AssetRoot());
        camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
        camera->transform().SetPosition({0, 0, -10});
        // This is half the visible height: 960 / (2 * 6) gives 80 pixels a unit, so world point
        // (1, -2) lands on pixel (270 + 80, 480 + 160). Tests with fixed pixel boxes depend on it.
        camera->orthographicSize = 6;
        camera->backgroundColor = {0, 0, 0, 1};
    }
    void TearDown() override {
        // The cache outlives the test and its renderer. Tests that compare the cache's size with
        // their own creations need it to start empty.
        engine::SkeletonTextureCache::Shared().Clear();
        engine::Screen::Reset();
        WorldFixture::TearDown();
    }

    // The file name also names the object, so several skeletons of one file share a name. With an
    // empty skin, SetSkin is not called.
    engine::SkeletonAnimation* AddSkeleton(const std::string& file, engine::Vec3 position, const std::string& skin = {}) {
        auto* object = engine::GameObject::Create(file);
        object->transform().SetPosition(position);
        auto* skeleton = object->AddComponent<engine::SkeletonAnimation>();
        // The ASSERT macros need a void function, so a failed load is recorded here and the caller
        // still receives the component.
        EXPECT_TRUE(skeleton->SetSkeleton("skeletons/" + file));
        if (!skin.empty()) {
            EXPECT_TRUE(skeleton->SetSkin(skin));
        }
        return skeleton;
    }

    std::unique_ptr<engine::SdlRenderer> Offscreen(int width = W, int height = H) {
        std::string error;
        auto renderer = engine::SdlRenderer::Offscreen(width, height, &error);
        EXPECT_TRUE(renderer) << error;
        return renderer;
    }

    // Runs no world frames itself: a test moves time on beforehand with Seconds or Frames.
    engine::RgbaImage Frame(engine::Renderer& renderer) {
        engine::Graphics graphics(renderer);
        graphics.Render(world);
        engine::RgbaImage image;
        EXPECT_TRUE(engine::Screen::Capture(renderer, image));
        return image;
    }

    // Pixels in [x0, x1) x [y0, y1) that are not the black background.
    static int Lit(const engine::RgbaImage& image, int x0, int y0, int x1, int y1) {
        // Clamping the box to the image lets callers pass edges that lie outside it.
        int count = 0;
        for (int y = std::max(0, y0); y < std::min(image.height, y1); ++y) {
            for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x) {
                const std::uint8_t* p = image.at(x, y);
                // Alpha is ignored and the channels are summed: (8, 8, 8) makes 24 and stays dark,
                // (9, 8, 8) counts as lit.
                count += p[0] + p[1] + p[2] > 24;
            }
        }
        return count;
    }

    engine::Camera* camera = nullptr;
};
