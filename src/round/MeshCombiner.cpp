/*
 * Builds one mesh out of several parts by appending their placed vertices, then their triangles
 * shifted to match. Texture coordinates and colors get one entry per vertex, so the three lists
 * stay the same length. The target filter receives the mesh only when it is complete.
 */
#include "round/MeshCombiner.h"

#include <memory>

#include "engine/GameObject.h"
#include "engine/Transform.h"

void MeshCombiner::Update() {
    if (!meshFilter) return;
    auto combined = std::make_shared<engine::Mesh>();
    for (const auto& part : meshFilters) {
        if (!part || !part->mesh) continue;
        const engine::Mesh& mesh = *part->mesh;
        const engine::Transform& place = part->transform();
        // Vertices already merged shift this part's indices: after a part with 4 vertices, index 2
        // of the next one becomes 6.
        int base = static_cast<int>(combined->vertices.size());
        // A list whose length differs from the vertex count is ignored as a whole, and default
        // values fill its place.
        bool hasUv = mesh.uv.size() == mesh.vertices.size();
        bool hasColors = mesh.colors.size() == mesh.vertices.size();
        for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
            combined->vertices.push_back(place.TransformPoint(mesh.vertices[i]));
            combined->uv.push_back(hasUv ? mesh.uv[i] : engine::Vec2{});
            combined->colors.push_back(hasColors ? mesh.colors[i] : engine::Color::White());
        }
        for (int index : mesh.triangles) {
            // An index outside its own mesh would point into another part's vertices.
            if (index < 0 || index >= static_cast<int>(mesh.vertices.size())) continue;
            combined->triangles.push_back(base + index);
        }
        // Dropped indices leave a part's triangle list short; keep whole triangles only.
        combined->triangles.resize(combined->triangles.size() / 3 * 3);
    }
    meshFilter->mesh = std::move(combined);
}
