#pragma once
#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

// How a sprite maps onto the world.
struct SpriteOptions {
    float pixelsPerUnit = 100;      // source units (SVG pixels) per world unit
    Vec2 pivot{0.5f, 0.5f};         // the sprite's origin, 0..1 of its size, from the bottom-left
};

// A picture to draw: an SVG file (or inline SVG text) rasterized at some scale, or a cut of an
// existing texture. Sprites come from SpriteCache and are shared; the texture is made when the
// sprite is first drawn by a renderer that rasterizes, so headless runs never rasterize.
struct Sprite {
    std::string name;               // asset name as asked for ("" for a cut of a texture)
    std::string path;               // the SVG file; empty for inline SVG or a texture cut
    std::string svg;                // inline SVG text (built-in shapes, the placeholder)
    Vec2 sourceSize{100, 100};      // size in source units (the SVG's own size, or the cut's pixels)
    float pixelsPerUnit = 100;      // source units per world unit
    Vec2 pivot{0.5f, 0.5f};         // 0..1 of the size, from the bottom-left
    float scale = 1;                // texture pixels per source unit
    bool placeholder = false;       // the file was missing or unreadable: drawn as a magenta box
    RectInt textureRect;            // the part of the texture drawn (pixels, top-left); empty: all
    mutable std::shared_ptr<Texture> texture;  // null until realized (see SpriteCache::TextureFor)
    mutable bool opaque = false;    // every pixel of the realized texture is fully opaque

    Vec2 worldSize() const { return sourceSize / pixelsPerUnit; }
    // Pixel size of the texture it is drawn from at its scale.
    int pixelWidth() const;
    int pixelHeight() const;
    // Texture coordinates of the drawn part: left, top, right, bottom.
    void UvRect(float& u0, float& v0, float& u1, float& v1) const;
    bool fromTexture() const { return path.empty() && svg.empty(); }

    // A sprite cut from rect of texture (pixels, origin top-left), pivot 0..1 from its bottom-left.
    static std::shared_ptr<const Sprite> FromTexture(std::shared_ptr<Texture> texture, RectInt rect,
                                                     Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);
};

}  // namespace engine
