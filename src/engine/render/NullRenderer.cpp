/*
 * Stands in for a drawing renderer by checking sizes and counting calls, without touching a pixel.
 */
#include "engine/render/NullRenderer.h"

namespace engine {

namespace {
class NullTexture : public Texture {
public:
    NullTexture(int width, int height) : width_(width), height_(height) {}
    int width() const override { return width_; }
    int height() const override { return height_; }

private:
    int width_;
    int height_;
};
}  // namespace

// Sizes are checked although the pixels are ignored, so callers must still handle null.
std::shared_ptr<Texture> NullRenderer::CreateTexture(int width, int height, const std::uint8_t*) {
    if (width <= 0 || height <= 0) return nullptr;
    return std::make_shared<NullTexture>(width, height);
}

void NullRenderer::DrawTriangles(const Texture*, std::span<const Vertex> vertices, std::span<const int>) {
    if (!vertices.empty()) ++drawCalls_;
}

// Outputs are emptied as well, so a caller that reuses its buffers keeps no earlier picture.
bool NullRenderer::Capture(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    rgba.clear();
    width = 0;
    height = 0;
    return false;
}

}  // namespace engine
