#include "app/frontend/ScenePreparation.h"

#include <chrono>

#include "engine/TextureBudget.h"
#include "engine/World.h"
#include "engine/render/Graphics.h"

namespace frontend {

ScenePreparation::ScenePreparation(engine::World& world, engine::Graphics& graphics, double sliceSeconds)
    : world_(world), graphics_(graphics), sliceSeconds_(sliceSeconds) {
    listener_ = world_.AddActiveSceneChangedListener([this](engine::Scene*, engine::Scene*) { newScene_ = true; });
}

ScenePreparation::~ScenePreparation() { world_.RemoveActiveSceneChangedListener(listener_); }

void ScenePreparation::Render() {
    if (!newScene_) {
        graphics_.Render(world_);
        return;
    }
    // The scene's first frame, after its Start and first updates: what it draws is now known. Its
    // Step did enough already; the slices come after it.
    newScene_ = false;
    if (world_.time().frameCount > 1) graphics_.LogFrame(world_.time().frameCount - 1, world_.lastStepSeconds() * 1e3);
    owed_ = true;
    drawNext_ = false;
}

void ScenePreparation::Continue() {
    if (!owed_) return;
    auto started = std::chrono::steady_clock::now();
    owed_ = !Slice();
    // The slice is a frame of its own on the screen (the earlier scene's last one, held).
    double milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    graphics_.LogFrame(world_.time().frameCount, milliseconds);
}

bool ScenePreparation::Slice() {
    engine::Renderer& renderer = graphics_.renderer();
    renderer.SetDrawing(false);
    engine::TextureBudget::Open(sliceSeconds_);
    graphics_.Draw(world_);
    bool skipped = engine::TextureBudget::Close();
    renderer.SetDrawing(true);
    if (skipped) return false;
    // Textures made in this slice already took its time: the drawing gets a slice of its own.
    if (engine::TextureBudget::madeAny() && !drawNext_) {
        drawNext_ = true;
        return false;
    }
    drawNext_ = false;
    graphics_.Draw(world_);
    renderer.Present();
    return true;
}

}  // namespace frontend
