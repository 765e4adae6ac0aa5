#pragma once
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/render/OverlayDrawer.h"

namespace engine {
class World;
}

namespace platform {

// The house-ads services' foothold in the game's world: their timers run as its sequences, so
// every answer comes on the main thread in a later frame, and their drawings go through its
// overlay pass. It survives scene loads.
class HouseAdsHost : public engine::Component, public engine::OverlayDrawer {
public:
    std::function<void()> tick;                      // once a frame
    std::function<void(engine::Renderer&)> paint;    // in the overlay pass
    int order = 9000;                                // above the game's canvases

    void Update() override;
    void DrawOverlay(engine::Renderer& renderer) override;
    int overlayOrder() const override { return order; }

    // Runs work after seconds of real time; never in the frame it was asked in.
    void After(float seconds, std::function<void()> work);

    // A host in the current world, made once per world and kept in slot.
    static HouseAdsHost& In(engine::Ref<HouseAdsHost>& slot, const std::string& name, int order);
};

}  // namespace platform
