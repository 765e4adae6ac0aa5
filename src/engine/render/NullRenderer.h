#pragma once
#include "engine/render/Renderer.h"

namespace engine {

// Rasterizes nothing: headless runs without a screenshot. Textures keep only their size.
class NullRenderer : public Renderer {
public:
    NullRenderer(int width = 540, int height = 960) : width_(width), height_(height) {}

    int width() const override { return width_; }
    int height() const override { return height_; }
    std::shared_ptr<Texture> CreateTexture(int width, int height, const std::uint8_t* rgba) override;
    void Clear(Color) override {}
    void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices) override;
    void SetClipRect(const RectInt*) override {}
    void Present() override { ++presentedFrames_; }
    bool Capture(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
    bool rasterizes() const override { return false; }

    void SetSize(int width, int height) { width_ = width; height_ = height; }
    // What would have been drawn, for tests and benchmarks.
    long long drawCalls() const { return drawCalls_; }
    long long presentedFrames() const { return presentedFrames_; }

private:
    int width_;
    int height_;
    long long drawCalls_ = 0;
    long long presentedFrames_ = 0;
};

}  // namespace engine
