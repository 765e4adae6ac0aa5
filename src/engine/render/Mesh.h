#pragma once
#include <vector>

#include "engine/Math.h"

namespace engine {

// Triangles in an object's local space.
struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<Vec2> uv;          // one per vertex, 0..1 from the texture's bottom-left; may be empty
    std::vector<Color> colors;     // one per vertex; empty: white
    std::vector<int> triangles;    // three vertex indices per triangle
};

}  // namespace engine
