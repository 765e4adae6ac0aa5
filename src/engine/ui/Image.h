#pragma once
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/PreferredSizeSource.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

enum class ImageType {
    Simple,  // the sprite stretched over the rectangle
    Sliced,  // nine-slice: corners keep their size, edges and middle stretch
    Filled,  // a part of the sprite, by fill amount
};

enum class FillMethod { Horizontal, Vertical, Radial360 };

// Fill origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
// Radial360 0 bottom, 1 right, 2 top, 3 left (where the sweep starts).
enum class FillOrigin { Left = 0, Right = 1, Bottom = 0, Top = 1 };
enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

// A sprite (or a flat colour when it has none) drawn over its rectangle.
class Image : public Graphic, public PreferredSizeSource {
public:
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;         // see FillOrigin and Origin360
    bool fillClockwise = true;  // Radial360 sweep direction
    bool preserveAspect = false;  // Simple and Filled: fit the sprite's shape inside the rectangle
    bool fillCenter = true;     // Sliced: draw the middle

    const SpritePtr& sprite() const { return sprite_; }
    void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }
    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);

    // Sizes the rectangle to the sprite's native size.
    void SetNativeSize();
    Vec2 preferredSize() override;

    void Draw(const DrawContext& context) override;
    void MakeTextures(const DrawContext& context) override;
    // The triangles for a rectangle in local space (canvas units, y up).
    void PopulateMesh(const Rect& rect, std::vector<Vertex>& vertices, std::vector<int>& indices) const;

private:
    Rect DrawingRect(const Rect& rect) const;
    // The sprite's texture at the scale this context draws it at.
    std::shared_ptr<Texture> TextureIn(const DrawContext& context, const Rect& rect) const;
    void AddQuad(std::vector<Vertex>& vertices, std::vector<int>& indices, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi) const;
    void Simple(const Rect& rect, std::vector<Vertex>& vertices, std::vector<int>& indices) const;
    void Sliced(const Rect& rect, std::vector<Vertex>& vertices, std::vector<int>& indices) const;
    void FilledLinear(const Rect& rect, std::vector<Vertex>& vertices, std::vector<int>& indices) const;
    void FilledRadial(const Rect& rect, std::vector<Vertex>& vertices, std::vector<int>& indices) const;

    SpritePtr sprite_;
    float fillAmount_ = 1;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine::ui
