/*
 * Turns the mesh held by the object's MeshFilter into one batch of tinted, textured triangles in
 * output pixels. DrawWorld looks the filter up anew at each call, places the vertices with the
 * object's transform and then the view, and maps mesh uv into the sprite's part of its texture.
 * bounds applies the same placement without the view.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/render/MeshFilter.h"

namespace engine {

void MeshRenderer::SetMaterial(std::shared_ptr<Material> material) {
    // Null is ignored, since DrawWorld dereferences material_ without a check.
    if (material) material_ = std::move(material);
}

Bounds MeshRenderer::bounds() const {
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->mesh || filter->mesh->vertices.empty()) return WorldDrawer::bounds();
    Affine2 place = Affine2::Of(transform());
    Vec2 low = place.Apply(filter->mesh->vertices.front().xy()), high = low;
    for (const Vec3& vertex : filter->mesh->vertices) {
        Vec2 p = place.Apply(vertex.xy());
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    return {{(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, transform().position().z},
            {high.x - low.x, high.y - low.y, 0}};
}

void MeshRenderer::MakeTextures(WorldDrawContext& context) {
    if (sprite) context.Realize(sprite, drawn_);
}

void MeshRenderer::DrawWorld(WorldDrawContext& context) {
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->mesh || !context.renderer.rasterizes()) return;
    const Mesh& mesh = *filter->mesh;
    if (mesh.vertices.empty() || mesh.triangles.size() < 3) return;
    const Texture* texture = nullptr;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (sprite) {
        texture = context.Realize(sprite, drawn_);
        // A sprite without a texture draws nothing, rather than falling back to flat colour.
        if (!texture) return;
        drawn_->UvRect(u0, v0, u1, v1);
    }
    Affine2 place = Affine2::Of(transform());
    Vec2 offset = material_->mainTextureOffset;
    vertices_.resize(mesh.vertices.size());
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        Vertex& out = vertices_[i];
        out.position = context.view.ToPixels(place.Apply(mesh.vertices[i].xy()));
        Color tint = i < mesh.colors.size() ? mesh.colors[i] : Color::White();
        out.color = {tint.r * color.r, tint.g * color.g, tint.b * color.b, tint.a * color.a};
        Vec2 uv = i < mesh.uv.size() ? mesh.uv[i] + offset : Vec2{};
        // The ends of v are swapped because mesh uv starts at the bottom: uv.y 0 gives v1. With u0
        // 0.25 and u1 0.5, uv.x 0.5 gives 0.375.
        out.uv = {Mathf::Lerp(u0, u1, uv.x), Mathf::Lerp(v1, v0, uv.y)};
    }
    // Drops an incomplete last triangle: 8 indices give 6.
    std::size_t count = mesh.triangles.size() / 3 * 3;
    context.renderer.DrawTriangles(texture, vertices_, std::span<const int>(mesh.triangles.data(), count));
}

}  // namespace engine
