#pragma once
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldDrawer.h"

namespace engine {

// Draws its object's MeshFilter mesh, textured with sprite (uv 0..1 spans the sprite; the
// material's offset shifts it), in the world pass by sortingOrder with the sprites.
class MeshRenderer : public WorldDrawer, public MaterialHolder {
public:
    std::shared_ptr<const Sprite> sprite;  // null: flat colour
    Color color = Color::White();

    MeshRenderer() : material_(std::make_shared<Material>()) {}

    const std::shared_ptr<Material>& material() const override { return material_; }
    void SetMaterial(std::shared_ptr<Material> material) override;
    Bounds bounds() const override;
    void DrawWorld(WorldDrawContext& context) override;
    void MakeTextures(WorldDrawContext& context) override;

private:
    std::shared_ptr<Material> material_;
    std::shared_ptr<const Sprite> drawn_;
    std::vector<Vertex> vertices_;
};

}  // namespace engine
