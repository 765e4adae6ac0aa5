#pragma once
#include <string>

#include "engine/Component.h"

namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine

// The home screen's kitchen decor (wall, table, plate, towel) is built by the interface at fixed
// places in the world. When the scene starts this puts the plate right under the tower and hangs
// the decor on the tower, so that it sinks away with the tower as the run climbs and comes back
// with it at the end.
class DecorOnTower : public engine::Component {
public:
    engine::Transform* tower = nullptr;
    float towerBottom = 0;  // world y of the lowest block's bottom at scene start
    float cloudBandHeight = 2;     // world units of cloud over the wall's top edge

    void Start() override;

private:
    void SoftenWallTop(engine::SpriteRenderer* wall);
    static std::string CloudBankSvg();
};
