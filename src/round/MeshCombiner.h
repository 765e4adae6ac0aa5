#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/render/MeshFilter.h"

// Every frame merges the meshes of meshFilters, each placed by its object's local-to-world
// transform, into one new mesh for meshFilter. The previous merged mesh is released with the
// assignment, so rebuilding never piles meshes up.
class MeshCombiner : public engine::Component {
public:
    std::vector<engine::Ref<engine::MeshFilter>> meshFilters;
    engine::Ref<engine::MeshFilter> meshFilter;

    void Update() override;
};
