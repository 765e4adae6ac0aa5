#include "engine/render/Graphics.h"

#include <algorithm>
#include <cstdlib>

#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/OverlayDrawer.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/WorldDrawer.h"

namespace engine {

namespace {
Graphics* currentGraphics = nullptr;
}

Graphics::Graphics(Renderer& renderer) : renderer_(renderer), sprites_(SpriteCache::Shared()) {
    previous_ = currentGraphics;
    currentGraphics = this;
    if (const char* path = std::getenv("TOFU_FRAME_LOG"); path && *path) frameLog_ = std::fopen(path, "w");
}

Graphics::~Graphics() {
    if (currentGraphics == this) currentGraphics = previous_;
    if (frameLog_) std::fclose(frameLog_);
}

Graphics* Graphics::Current() { return currentGraphics; }

void Graphics::Draw(World& world) {
    worldOrder_.clear();
    overlayOrder_.clear();
    // The world keeps its live drawers in creation order; the sorts below are stable.
    world.ForEachLive(ComponentKind::WorldDrawer,
                      [this](Component& component) { worldOrder_.push_back(static_cast<WorldDrawer*>(&component)); });
    world.ForEachLive(ComponentKind::Overlay,
                      [this](Component& component) { overlayOrder_.push_back(component.overlayDrawer()); });
    std::stable_sort(worldOrder_.begin(), worldOrder_.end(),
                     [](const WorldDrawer* a, const WorldDrawer* b) { return a->sortingOrder < b->sortingOrder; });
    std::stable_sort(overlayOrder_.begin(), overlayOrder_.end(), [](const OverlayDrawer* a, const OverlayDrawer* b) {
        return a->overlayOrder() < b->overlayOrder();
    });
    lastOverlayCount_ = static_cast<int>(overlayOrder_.size());

    Camera* camera = Camera::main();
    renderer_.SetClipRect(nullptr);
    // A null renderer sees no world pass at all: nothing to prepare, nothing to rasterize.
    if (camera && renderer_.rasterizes()) {
        WorldDrawContext context{renderer_, sprites_, camera->View(renderer_.width(), renderer_.height())};
        // What lies under the topmost drawer that covers the whole view never shows.
        std::size_t first = worldOrder_.size();
        while (first > 0 && !worldOrder_[first - 1]->CoversView(context)) --first;
        if (first == 0) renderer_.Clear(camera->backgroundColor);
        for (std::size_t i = first > 0 ? first - 1 : 0; i < worldOrder_.size(); ++i) worldOrder_[i]->DrawWorld(context);
    } else {
        renderer_.Clear(camera ? camera->backgroundColor : noCameraColor);
    }
    for (OverlayDrawer* overlay : overlayOrder_) {
        overlay->DrawOverlay(renderer_);
        renderer_.SetClipRect(nullptr);
    }
}

void Graphics::LogFrame(long long frame, double milliseconds) {
    if (frameLog_) {
        std::fprintf(frameLog_, "%lld %.3f %.0f %lld %.0f\n", frame, milliseconds, renderer_.stats().coveredPixels,
                     renderer_.stats().drawCalls, renderer_.stats().repaintedPixels);
    }
    renderer_.ResetStats();
}

void Graphics::Render(World& world) {
    // Drawn inside the frame's Step: the line is the previous frame's, now that it is over.
    if (world.time().frameCount > 1) LogFrame(world.time().frameCount - 1, world.lastStepSeconds() * 1e3);
    renderer_.ResetStats();
    Draw(world);
    renderer_.Present();
}

}  // namespace engine
