#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/render/OverlayDrawer.h"
#include "engine/render/Renderer.h"

struct ImGuiContext;

namespace engine::ui {

// Dear ImGui drawn over everything, through the Renderer, so it works offscreen too. Components
// ask for a pass each frame they want one; a frame without a request draws nothing and costs
// nothing. The pointer comes from engine Input.
class ImGuiOverlay : public Component, public OverlayDrawer {
public:
    using Builder = std::function<void()>;

    ImGuiOverlay() = default;
    ~ImGuiOverlay() override;

    // The first active overlay of the current world, or null.
    static ImGuiOverlay* current();
    // Asks the current overlay for a pass this frame; false when there is none.
    static bool RequestPass(Builder build);

    // build runs between ImGui::NewFrame and ImGui::Render of this frame's pass.
    void Request(Builder build) { requests_.push_back(std::move(build)); }
    bool requested() const { return !requests_.empty(); }
    // ImGui wanted the pointer in the last pass: the game should ignore it.
    bool wantsPointer() const { return wantsPointer_; }

    void DrawOverlay(Renderer& renderer) override;
    int overlayOrder() const override { return 1 << 30; }
    void OnDestroy() override;

private:
    void EnsureContext(Renderer& renderer);
    void RenderDrawData(Renderer& renderer);

    std::vector<Builder> requests_;
    ImGuiContext* context_ = nullptr;
    std::shared_ptr<Texture> fontTexture_;
    const Renderer* fontRenderer_ = nullptr;
    bool wantsPointer_ = false;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine::ui
