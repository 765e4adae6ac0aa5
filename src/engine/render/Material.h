#pragma once
#include <memory>

#include "engine/Math.h"

namespace engine {

// Drawing settings shared by every renderer or image that holds the same material: changing one
// changes them all (a scrolling pattern on several images).
struct Material {
    Vec2 mainTextureOffset;         // texture coordinates added before sampling, in texture repeats
    Vec2 mainTextureScale{1, 1};    // texture repeats per tile
};

// Implemented by components drawn with a material (tiled sprites, meshes, interface images).
class MaterialHolder {
public:
    virtual ~MaterialHolder() = default;
    // The shared material; never null.
    virtual const std::shared_ptr<Material>& material() const = 0;
    virtual void SetMaterial(std::shared_ptr<Material> material) = 0;
};

}  // namespace engine
