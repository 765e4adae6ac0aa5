/*
 * Works out how many texture pixels a sprite covers and which part of a texture it shows, and
 * builds sprites that are cuts of an existing texture. An SVG sprite's pixel size comes from
 * sourceSize and scale alone, so it is known before a texture exists.
 */
#include "engine/render/Sprite.h"

#include "engine/render/SvgRasterizer.h"

namespace engine {

int Sprite::pixelWidth() const {
    if (fromTexture()) return textureRect.width;
    return SvgRasterizer::PixelSize(sourceSize.x, scale);
}

int Sprite::pixelHeight() const {
    if (fromTexture()) return textureRect.height;
    return SvgRasterizer::PixelSize(sourceSize.y, scale);
}

void Sprite::UvRect(float& u0, float& v0, float& u1, float& v1) const {
    u0 = v0 = 0;
    u1 = v1 = 1;
    // Without a texture or with an empty rectangle the full 0..1 range stands. A cut 32 wide at x
    // 64 of a 256-pixel texture gives u0 0.25 and u1 0.375.
    if (!texture || textureRect.width <= 0 || textureRect.height <= 0) return;
    float w = static_cast<float>(texture->width());
    float h = static_cast<float>(texture->height());
    u0 = textureRect.x / w;
    v0 = textureRect.y / h;
    u1 = (textureRect.x + textureRect.width) / w;
    v1 = (textureRect.y + textureRect.height) / h;
}

std::shared_ptr<const Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, RectInt rect, Vec2 pivot,
                                                  float pixelsPerUnit) {
    auto sprite = std::make_shared<Sprite>();
    // Must run before the move below, which empties the pointer whose size is read here.
    if (texture && (rect.width <= 0 || rect.height <= 0)) rect = {0, 0, texture->width(), texture->height()};
    sprite->texture = std::move(texture);
    sprite->textureRect = rect;
    sprite->sourceSize = {static_cast<float>(rect.width), static_cast<float>(rect.height)};
    sprite->pivot = pivot;
    sprite->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    return sprite;
}

}  // namespace engine
