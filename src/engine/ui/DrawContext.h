#pragma once
#include <span>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/ui/Matrix2D.h"

namespace engine::ui {

// What a graphic needs to draw itself: the renderer, the map from its local space (canvas
// units, y up) to output pixels (origin top-left), and the alpha of the canvas groups above it.
struct DrawContext {
    Renderer& renderer;
    Matrix2D toOutput;
    float alpha = 1;
    float pixelsPerUnit = 1;  // output pixels per local unit, with every scale above
    float canvasScale = 1;    // pixels per canvas unit of the root canvas (no local scales)
    std::vector<Vertex>* scratch = nullptr;

    // Draws triangles given in local space; positions are mapped and alphas multiplied.
    void Draw(const Texture* texture, std::span<const Vertex> local, std::span<const int> indices) const {
        if (local.empty() || indices.empty()) return;
        std::vector<Vertex> own;
        std::vector<Vertex>& out = scratch ? *scratch : own;
        out.assign(local.begin(), local.end());
        for (Vertex& v : out) {
            v.position = toOutput.Apply(v.position);
            v.color.a *= alpha;
        }
        renderer.DrawTriangles(texture, out, indices);
    }
};

}  // namespace engine::ui
