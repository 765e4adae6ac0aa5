#pragma once
#include <span>
#include <vector>

#include <SDL.h>

namespace engine {

// Makes triangles safe for SDL 2.26's software rasterizer before they are submitted. It multiplies the
// texture coordinate (in texels) by the triangle's doubled area in a 32-bit int: a large textured triangle
// (a rotated 780-pixel image across the screen) overflows it and reads far outside the texture. So every
// triangle is cut to the target rectangle, and a textured one whose area times texture size is too large
// is halved along its longest edge until it fits. Colours and texture coordinates are interpolated, so the
// pixels drawn stay the same; triangles already safe pass as they are.
class TriangleClipper {
public:
    // Fills the clipper's own vertices and indices; false when nothing needed cutting (use the input as is).
    // textureSize: the larger side of the texture in texels, 0 for untextured triangles.
    bool Clip(std::span<const SDL_Vertex> vertices, std::span<const int> indices, const SDL_FRect& area,
              int textureSize);

    const std::vector<SDL_Vertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }

private:
    void AddClipped(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, const SDL_FRect& area);
    void AddSplit(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int depth);
    bool TooLarge(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) const;

    int textureSize_ = 0;

    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<SDL_Vertex> polygon_;
    std::vector<SDL_Vertex> next_;
};

}  // namespace engine
