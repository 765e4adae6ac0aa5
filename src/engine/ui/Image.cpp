/*
 * Turns a sprite or flat colour into triangles for a rectangle and draws them. Draw picks a
 * texture scale in TextureIn, then PopulateMesh fits the rectangle with DrawingRect and hands it
 * to the builder for the image type: one quad, a nine-slice grid, a cropped quad or a radial fan.
 * The builders append to shared vertex and index buffers, which PopulateMesh clears first.
 * Positions have y up while texture v runs down, so the bottom edge carries v = 1.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
// Texture coordinates run top to bottom; local space runs bottom to top.
Vec2 UvAt(const Rect& rect, Vec2 p) {
    float u = rect.width != 0 ? (p.x - rect.x) / rect.width : 0;
    float v = rect.height != 0 ? (p.y - rect.y) / rect.height : 0;
    return {u, 1 - v};
}
}  // namespace

// NaN is turned into 0 first, since comparisons with NaN are false and a clamp may let it through.
void Image::SetFillAmount(float amount) { fillAmount_ = Mathf::Clamp01(std::isnan(amount) ? 0.f : amount); }

void Image::SetNativeSize() {
    if (!sprite_) return;
    rectTransform().SetSize(sprite_->size);
}

Vec2 Image::preferredSize() { return sprite_ ? sprite_->size : Vec2{}; }

Rect Image::DrawingRect(const Rect& rect) const {
    if (!preserveAspect || !sprite_ || sprite_->size.x <= 0 || sprite_->size.y <= 0 || type == ImageType::Sliced)
        return rect;
    float spriteAspect = sprite_->size.x / sprite_->size.y;
    float rectAspect = rect.height > 0 ? rect.width / rect.height : 0;
    Rect out = rect;
    Vec2 pivot = rectTransform().pivot();
    // The sprite is relatively wider, so the width is kept and the height shrinks; the pivot
    // shares out the spare room. A 200x100 sprite in a 100x100 rectangle gets height 50, and a
    // pivot y of 0.5 lifts it by 25.
    if (spriteAspect > rectAspect) {
        out.height = rect.width / spriteAspect;
        out.y = rect.y + (rect.height - out.height) * pivot.y;
    } else {
        out.width = rect.height * spriteAspect;
        out.x = rect.x + (rect.width - out.width) * pivot.x;
    }
    return out;
}

void Image::AddQuad(std::vector<Vertex>& vertices, std::vector<int>& indices, Vec2 lo, Vec2 hi, Vec2 uvLo,
                    Vec2 uvHi) const {
    // Empty or inverted quads add nothing, so a zero fill amount or a missing border needs no
    // special case in the callers.
    if (hi.x <= lo.x || hi.y <= lo.y) return;
    Color c = drawColor();
    int base = static_cast<int>(vertices.size());
    // uvLo belongs to the bottom-left corner, uvHi to the top-right one.
    vertices.push_back({{lo.x, lo.y}, c, {uvLo.x, uvLo.y}});
    vertices.push_back({{lo.x, hi.y}, c, {uvLo.x, uvHi.y}});
    vertices.push_back({{hi.x, hi.y}, c, {uvHi.x, uvHi.y}});
    vertices.push_back({{hi.x, lo.y}, c, {uvHi.x, uvLo.y}});
    // Two triangles sharing the diagonal from bottom-left to top-right. Adding base lets several
    // quads share one buffer.
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
}

void Image::Simple(const Rect& rect, std::vector<Vertex>& vertices, std::vector<int>& indices) const {
    AddQuad(vertices, indices, rect.min(), rect.max(), {0, 1}, {1, 0});
}

void Image::Sliced(const Rect& rect, std::vector<Vertex>& vertices, std::vector<int>& indices) const {
    if (!sprite_ || !sprite_->border.any() || sprite_->size.x <= 0 || sprite_->size.y <= 0) {
        Simple(rect, vertices, indices);
        return;
    }
    SpriteBorder b = sprite_->border;
    // Borders larger than the rectangle shrink in proportion, as the corners must still meet.
    float sx = b.left + b.right > rect.width && b.left + b.right > 0 ? rect.width / (b.left + b.right) : 1.f;
    // For example, borders of 30 and 30 in a height of 40 scale by 2/3 to 20 each, leaving the
    // middle row empty for AddQuad to skip.
    float sy = b.bottom + b.top > rect.height && b.bottom + b.top > 0 ? rect.height / (b.bottom + b.top) : 1.f;
    float xs[4] = {rect.x, rect.x + b.left * sx, rect.xMax() - b.right * sx, rect.xMax()};
    float ys[4] = {rect.y, rect.y + b.bottom * sy, rect.yMax() - b.top * sy, rect.yMax()};
    Vec2 size = sprite_->size;
    // Texture cuts use the unscaled borders, so a shrunken corner still shows its whole piece of
    // the sprite. A left border of 10 on a 40 wide sprite cuts at 0.25.
    float us[4] = {0, b.left / size.x, 1 - b.right / size.x, 1};
    // Falls from 1 to 0 because ys climbs from the bottom edge to the top.
    float vs[4] = {1, 1 - b.bottom / size.y, b.top / size.y, 0};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            AddQuad(vertices, indices, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]});
        }
    }
}

void Image::FilledLinear(const Rect& rect, std::vector<Vertex>& vertices, std::vector<int>& indices) const {
    Vec2 lo = rect.min(), hi = rect.max();
    // Any origin other than 1 fills from the left or the bottom.
    bool fromFar = fillOrigin == 1;
    if (fillMethod == FillMethod::Horizontal) {
        float w = rect.width * fillAmount_;
        if (fromFar) lo.x = hi.x - w;
        else hi.x = lo.x + w;
    } else {
        float h = rect.height * fillAmount_;
        if (fromFar) lo.y = hi.y - h;
        else hi.y = lo.y + h;
    }
    // Coordinates are taken against the full rectangle, so the picture is cropped and not
    // squeezed: a quarter filled from the left shows u from 0 to 0.25.
    AddQuad(vertices, indices, lo, hi, UvAt(rect, lo), UvAt(rect, hi));
}

void Image::FilledRadial(const Rect& rect, std::vector<Vertex>& vertices, std::vector<int>& indices) const {
    if (fillAmount_ <= 0 || rect.width <= 0 || rect.height <= 0) return;
    Vec2 center = rect.center();
    float hw = rect.width * 0.5f, hh = rect.height * 0.5f;
    static constexpr float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    // The clamp keeps an odd fillOrigin inside the table.
    float start = kStart[std::clamp(fillOrigin, 0, 3)];
    float sweep = fillAmount_ * 360.f;
    float direction = fillClockwise ? -1.f : 1.f;  // y up: clockwise lowers the angle

    // Where a ray from the centre at this angle leaves the rectangle.
    auto boundary = [&](float degrees) {
        float radians = degrees * Mathf::Deg2Rad;
        float dx = std::cos(radians), dy = std::sin(radians);
        // A ray almost parallel to an axis never meets the sides across that axis; the huge
        // distance lets the other one win the min below.
        float tx = std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e30f;
        float ty = std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e30f;
        float t = std::min(tx, ty);
        return Vec2{center.x + dx * t, center.y + dy * t};
    };
    // Corner angles crossed by the sweep, in sweep order, so the fan hugs the rectangle's edge
    // (at most the start, four corners and the end: no allocation per frame).
    float offsets[6] = {0};
    int count = 1;
    for (Vec2 corner : {Vec2{hw, hh}, Vec2{-hw, hh}, Vec2{-hw, -hh}, Vec2{hw, -hh}}) {
        float angle = std::atan2(corner.y, corner.x) / Mathf::Deg2Rad;
        // Degrees from the start to the corner, along the sweep. Adding 720 keeps the value
        // positive for fmod. On a square, starting at -90 and going clockwise, the corner at -135
        // gives 675 + 90 = 765, so 45.
        float offset = std::fmod((angle - start) * direction + 720.f, 360.f);
        if (offset > 0 && offset < sweep) offsets[count++] = offset;
    }
    // An insertion sort, enough for at most four corners.
    for (int i = 2; i < count; ++i) {  // the corners in order (the start, 0, stays first)
        for (int j = i; j > 1 && offsets[j] < offsets[j - 1]; --j) std::swap(offsets[j], offsets[j - 1]);
    }
    offsets[count++] = sweep;

    Color c = drawColor();
    int base = static_cast<int>(vertices.size());
    vertices.push_back({center, c, UvAt(rect, center)});
    for (int k = 0; k < count; ++k) {
        Vec2 p = boundary(start + offsets[k] * direction);
        vertices.push_back({p, c, UvAt(rect, p)});
    }
    // Neighbouring rim points form a triangle with the centre. A square half filled from the
    // bottom has offsets 0, 45, 135 and 180, hence three triangles.
    for (int i = 1; i < count; ++i) {
        indices.push_back(base);
        indices.push_back(base + i);
        indices.push_back(base + i + 1);
    }
}

void Image::PopulateMesh(const Rect& rect, std::vector<Vertex>& vertices, std::vector<int>& indices) const {
    vertices.clear();
    indices.clear();
    Rect drawing = DrawingRect(rect);
    switch (type) {
    case ImageType::Simple: Simple(drawing, vertices, indices); break;
    case ImageType::Sliced: Sliced(drawing, vertices, indices); break;
    case ImageType::Filled:
        if (fillMethod == FillMethod::Radial360) FilledRadial(drawing, vertices, indices);
        else FilledLinear(drawing, vertices, indices);
        break;
    }
}

std::shared_ptr<Texture> Image::TextureIn(const DrawContext& context, const Rect& rect) const {
    // A stretched picture asks for the pixels it covers, so vector art stays crisp; sliced ones keep
    // their borders at the sprite's own scale.
    float pixelsPerUnit = context.pixelsPerUnit;
    // Needs a sprite: both callers check for one first.
    if (type != ImageType::Sliced && sprite_->size.x > 0 && sprite_->size.y > 0) {
        Rect drawing = DrawingRect(rect);
        // The larger stretch wins, so neither direction runs short of pixels: a 100x50 sprite
        // drawn at 200x200 asks for four times the scale.
        pixelsPerUnit *= std::max(drawing.width / sprite_->size.x, drawing.height / sprite_->size.y);
    }
    return sprite_->TextureFor(context.renderer, pixelsPerUnit);
}

void Image::MakeTextures(const DrawContext& context) {
    // Uses the same rectangle as Draw, so the texture requested ahead has the scale Draw will ask
    // for.
    if (sprite_) TextureIn(context, rectTransform().rect());
}

void Image::Draw(const DrawContext& context) {
    Rect rect = rectTransform().rect();
    std::shared_ptr<Texture> texture;
    if (sprite_) {
        texture = TextureIn(context, rect);
        if (!texture) return;  // a named sprite the source does not know
    }
    PopulateMesh(rect, vertices_, indices_);
    context.Draw(texture.get(), vertices_, indices_);
}

}  // namespace engine::ui
