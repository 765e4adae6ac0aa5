/*
 * Draws a grid of labelled cells onto one cairo image and saves it as PNG. The constructor paints
 * the background and title, the draw calls then fill cells in any order, and Write saves what has
 * been drawn so far. Cells are numbered from 0, left to right and then down, and each has a label
 * strip beneath it. The methods share this cell arithmetic, so a layout change has to reach all of
 * them.
 */
#include "engine/render/skeleton/ContactSheet.h"

#include <algorithm>
#include <filesystem>

namespace {
constexpr int kLabelHeight = 18;
constexpr int kTitleHeight = 28;
}  // namespace

ContactSheet::ContactSheet(int columns, int rows, int cellSize, const char* title)
    : columns_(columns), rows_(rows), cellSize_(cellSize) {
    // Two rows of 100 pixel cells make 2 * (100 + 18) + 28 = 264 pixels of height.
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, columns * cellSize, rows * (cellSize + kLabelHeight) + kTitleHeight);
    cr_ = cairo_create(surface_);
    cairo_set_source_rgb(cr_, 0.97, 0.95, 0.93);
    cairo_paint(cr_);
    for (int cell = 0; cell < columns * rows; ++cell) {
        const int x = (cell % columns) * cellSize;
        const int y = (cell / columns) * (cellSize + kLabelHeight) + kTitleHeight;
        // Adding the row number shifts the pattern on each row when the column count is even: with
        // 4 columns cell 0 is shaded and cell 4 below it is not.
        if ((cell + cell / columns) % 2 == 0) {
            cairo_set_source_rgb(cr_, 0.93, 0.94, 0.98);
            cairo_rectangle(cr_, x, y, cellSize, cellSize + kLabelHeight);
            cairo_fill(cr_);
        }
    }
    cairo_set_source_rgb(cr_, 0.35, 0.28, 0.33);
    cairo_select_font_face(cr_, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr_, 16);
    cairo_move_to(cr_, 8, 20);
    cairo_show_text(cr_, title);
}

ContactSheet::~ContactSheet() {
    // The context holds its own reference to the surface, so the pixels are freed once both are
    // released.
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void ContactSheet::Label(int cell, const std::string& text) {
    const int x = (cell % columns_) * cellSize_;
    const int y = (cell / columns_) * (cellSize_ + kLabelHeight) + kTitleHeight + cellSize_ + 13;
    cairo_set_source_rgb(cr_, 0.35, 0.28, 0.33);
    cairo_select_font_face(cr_, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, 11);
    cairo_text_extents_t extents;
    cairo_text_extents(cr_, text.c_str(), &extents);
    // Centred by measured width; text wider than the cell runs over both sides.
    cairo_move_to(cr_, x + (cellSize_ - extents.width) / 2, y);
    cairo_show_text(cr_, text.c_str());
}

void ContactSheet::DrawSkeleton(engine::SkeletonRasterizer& rasterizer, engine::Skeleton& skeleton, int cell,
                                const std::string& label, float unitsPerCell, float centerY) {
    // Refreshes the world transforms, so a caller may pose the skeleton and draw it directly.
    skeleton.UpdateWorldTransform();
    const engine::SkeletonBounds bounds = skeleton.ComputeBounds();
    const float x = static_cast<float>((cell % columns_) * cellSize_);
    const float y = static_cast<float>((cell / columns_) * (cellSize_ + kLabelHeight) + kTitleHeight);
    if (!bounds.empty) {
        // The factor 1.1 leaves a margin around the longer side: a 200 by 100 box spans 220 units,
        // so a 220 pixel cell draws it at scale 1.
        const float span = unitsPerCell > 0 ? unitsPerCell : std::max(bounds.maxX - bounds.minX, bounds.maxY - bounds.minY) * 1.1f;
        const float scale = cellSize_ / span;
        // Fixed framing keeps the ground line put, so animation strips show motion.
        const float centerX = unitsPerCell > 0 ? 0 : 0.5f * (bounds.minX + bounds.maxX);
        // A fitted cell centres on the box. With fixed framing a negative centerY selects the
        // default: for 100 units per cell the middle is y = 42, which puts y = 0 at 92% of the way
        // down the cell.
        const float middleY = unitsPerCell <= 0 ? 0.5f * (bounds.minY + bounds.maxY) : centerY >= 0 ? centerY : unitsPerCell * 0.42f;
        // The negative y scale turns the skeleton's y up into cairo's y down, and the offsets
        // place (centerX, middleY) at the middle of the cell.
        const engine::Affine2D toCell{scale, 0, 0, -scale, x + cellSize_ / 2.f - scale * centerX, y + cellSize_ / 2.f + scale * middleY};
        cairo_save(cr_);
        // Fixed framing can let a pose reach past its cell; the clip protects neighbours and
        // labels, and the restore lifts it again.
        cairo_rectangle(cr_, x, y, cellSize_, cellSize_);
        cairo_clip(cr_);
        rasterizer.DrawSkeleton(cr_, skeleton, toCell);
        cairo_restore(cr_);
    }
    Label(cell, label);
}

void ContactSheet::DrawSvg(engine::SkeletonRasterizer& rasterizer, const std::string& svgFile, int cell, const std::string& label) {
    const float x = static_cast<float>((cell % columns_) * cellSize_);
    const float y = static_cast<float>((cell / columns_) * (cellSize_ + kLabelHeight) + kTitleHeight);
    // Used only to learn whether the file can be drawn; a failure leaves the cell blank but
    // labelled. The 12 pixels are a 6 pixel border on each side.
    const engine::RasterImage* image = rasterizer.Rasterize(svgFile, cellSize_ - 12, cellSize_ - 12);
    if (image) {
        // Keep the file's aspect inside the cell.
        rasterizer.DrawSvg(cr_, svgFile, x + 6, y + 6, cellSize_ - 12.f, cellSize_ - 12.f);
    }
    Label(cell, label);
}

// Also returns false when the surface itself is in an error state, since cairo reports that here.
bool ContactSheet::Write(const std::string& path) { return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS; }
