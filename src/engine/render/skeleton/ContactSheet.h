#pragma once
#include <string>
#include <vector>

#include <cairo.h>

#include "engine/render/skeleton/AnimationState.h"
#include "engine/render/skeleton/Skeleton.h"
#include "engine/render/skeleton/SkeletonRasterizer.h"

// A grid of labelled cells drawn with the real rasterizer, written as PNG for review: the art
// previews of the tests and the game's --gallery sheet.
class ContactSheet {
public:
    ContactSheet(int columns, int rows, int cellSize, const char* title);
    ~ContactSheet();

    // Draws the skeleton's current pose fitted into the cell (fixed units per pixel when unitsPerCell > 0).
    void DrawSkeleton(engine::SkeletonRasterizer& rasterizer, engine::Skeleton& skeleton, int cell, const std::string& label,
                      float unitsPerCell = 0, float centerY = -1);
    void DrawSvg(engine::SkeletonRasterizer& rasterizer, const std::string& svgFile, int cell, const std::string& label);
    bool Write(const std::string& path);

private:
    void Label(int cell, const std::string& text);
    int columns_, rows_, cellSize_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};
