/*
 * Lays out a label, turns its pieces into textures and draws them as tinted quads. EnsureLayout
 * rebuilds the layout when its key changes and drops the old textures; EnsureTextures then makes
 * one Segment per laid-out piece, and DrawPass walks both in the same order. The layout is in
 * output pixels with y going down, while rectangles and carets are in canvas units with y going
 * up, so results are divided by the scale and flipped. Methods that read layout_ or key_ need
 * EnsureLayout to have run first.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/TextureBudget.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {


// Falls back to 1 without a canvas or with a scale of zero or less, because callers divide by the
// result.
float Text::LayoutScale() const {
    Canvas* owner = canvas();
    float scale = owner ? owner->scaleFactor() : 1.f;
    return scale > 0 ? scale : 1.f;
}

void Text::EnsureLayout(float scale) {
    Rect rect = rectTransform().rect();
    // The key must hold every setting that shapes the layout; one left out would leave stale lines
    // after a change. Alignment and colour are absent because they are applied when drawing. The
    // width is in pixels: 200 units at scale 1.5 is 300.
    LayoutKey key{text_, font, fontSize, bold, horizontalOverflow == HorizontalWrapMode::Wrap,
                  rect.width * scale, lineSpacing, richText, scale};
    if (hasLayout_ && key == key_) return;
    TextStyle base;
    base.size = fontSize;
    base.bold = bold;
    std::vector<TextRun> runs = richText ? RichText::Parse(text_, base) : std::vector<TextRun>{{text_, base}};
    TextLayoutSettings settings{font, scale, key.maxWidth, key.wrap, lineSpacing};
    layout_ = TextLayout::Build(runs, settings);
    key_ = std::move(key);
    hasLayout_ = true;
    // The segments match the old layout piece by piece, so they can't outlive it.
    segments_.clear();
    textureRenderer_ = nullptr;
}

const TextLayout& Text::layout() {
    EnsureLayout(LayoutScale());
    return layout_;
}

Vec2 Text::preferredSize() {
    float scale = LayoutScale();
    TextStyle base;
    base.size = fontSize;
    base.bold = bold;
    std::vector<TextRun> runs = richText ? RichText::Parse(text_, base) : std::vector<TextRun>{{text_, base}};
    // Built anew on each call, with wrapping off, just for the width; the height comes from the
    // cached layout at the current rectangle width.
    TextLayout unwrapped = TextLayout::Build(runs, {font, scale, 0, false, lineSpacing});
    EnsureLayout(scale);
    return {unwrapped.width / scale, layout_.height / scale};
}

// Places the whole block by the anchor. With a rectangle 100 high, a block 40 high and a middle
// anchor, the top lies 30 below yMax.
Vec2 Text::BlockOrigin(const Rect& rect) const {
    float scale = key_.scale;
    float blockWidth = layout_.width / scale, blockHeight = layout_.height / scale;
    float x = rect.x + (rect.width - blockWidth) * HorizontalFactor(alignment);
    float top = rect.yMax() - (rect.height - blockHeight) * VerticalFactor(alignment);
    return {x, top};
}

Vec2 Text::caretPosition() {
    float scale = LayoutScale();
    EnsureLayout(scale);
    Rect rect = rectTransform().rect();
    Vec2 origin = BlockOrigin(rect);
    if (layout_.lines.empty()) return origin;
    const TextLine& last = layout_.lines.back();
    // Alignment applies twice: BlockOrigin places the block in the rectangle, and this places the
    // line in the block. Right-aligned, a 200 pixel line in a 300 pixel block starts at 100.
    float lineX = (layout_.width - last.width) * HorizontalFactor(alignment);
    return {origin.x + (lineX + last.width) / scale, origin.y - (last.top + last.height) / scale};
}

Vec2 Text::caretPosition(const std::string& prefix) {
    Vec2 end = caretPosition();
    // With several lines, or a prefix as long as the text, the end caret is the answer.
    if (layout_.lines.size() != 1 || prefix.size() >= text_.size()) return end;
    float scale = key_.scale;
    TextStyle base;
    base.size = fontSize;
    base.bold = bold;
    std::vector<TextRun> runs = richText ? RichText::Parse(prefix, base) : std::vector<TextRun>{{prefix, base}};
    TextLayout part = TextLayout::Build(runs, {font, scale, 0, false, lineSpacing});
    const TextLine& line = layout_.lines.back();
    // The start comes from the full line, not the prefix, since the whole text decides where an
    // aligned line begins.
    float lineX = (layout_.width - line.width) * HorizontalFactor(alignment);
    Vec2 origin = BlockOrigin(rectTransform().rect());
    return {origin.x + (lineX + part.width) / scale, end.y};
}

float Text::caretHeight() {
    float scale = LayoutScale();
    EnsureLayout(scale);
    return layout_.lines.empty() ? fontSize : layout_.lines.back().height / scale;
}

bool Text::EnsureTextures(Renderer& renderer, int outlinePixels) {
    // Textures are reused for the same renderer and outline thickness; EnsureLayout clears the
    // segments when the text or layout changes.
    if (textureRenderer_ == &renderer && textureOutline_ == outlinePixels && !segments_.empty()) return true;
    segments_.clear();
    textureRenderer_ = nullptr;
    // With the renderer already reset, a refusal here makes the next call start over.
    if (!TextureBudget::Allow()) return false;
    for (const TextLine& line : layout_.lines) {
        for (const TextSegment& piece : line.segments) {
            Segment segment;
            FontFace face = FontLibrary::Find(font, piece.pixelSize, piece.style.bold, piece.style.italic);
            Bitmap glyphs = FontLibrary::Render(face, piece.text);
            if (!glyphs.empty()) {
                segment.glyphs = renderer.CreateTexture(glyphs.width, glyphs.height, glyphs.rgba.data());
                segment.textureWidth = glyphs.width;
                segment.textureHeight = glyphs.height;
            }
            if (outlinePixels > 0) {
                FontFace ring = FontLibrary::Find(font, piece.pixelSize, piece.style.bold, piece.style.italic, outlinePixels);
                Bitmap outlined = FontLibrary::Render(ring, piece.text);
                if (!outlined.empty()) {
                    segment.outlined = renderer.CreateTexture(outlined.width, outlined.height, outlined.rgba.data());
                    segment.outlineWidth = outlined.width;
                    segment.outlineHeight = outlined.height;
                    segment.outlinePixels = outlinePixels;
                }
            }
            // Pushed even when a bitmap was empty, because DrawPass pairs segments with pieces by
            // count.
            segments_.push_back(std::move(segment));
        }
    }
    textureRenderer_ = &renderer;
    textureOutline_ = outlinePixels;
    return true;
}

// Draws every visible piece once. A null flat colour means each piece uses its own markup colour
// or the label's; outlined picks the outline textures.
void Text::DrawPass(const DrawContext& context, Vec2 origin, float scale, Vec2 offset, const Color* flat,
                    bool outlined) {
    Rect rect = rectTransform().rect();
    bool truncate = verticalOverflow == VerticalWrapMode::Truncate;
    Color base = drawColor();
    std::size_t index = 0;
    for (std::size_t l = 0; l < layout_.lines.size(); ++l) {
        const TextLine& line = layout_.lines[l];
        // Half a unit of slack absorbs rounding: in a rectangle 100 high, a later line ending at
        // 100.4 is drawn and one ending at 101 is not.
        bool hidden = truncate && l > 0 && (line.top + line.height) / scale > rect.height + 0.5f;
        float lineX = (layout_.width - line.width) * HorizontalFactor(alignment);
        for (const TextSegment& piece : line.segments) {
            // The index must advance before the hidden test, or the pieces after a skipped one
            // would get the wrong textures.
            const Segment& segment = segments_[index++];
            if (hidden) continue;
            const Texture* texture = outlined ? segment.outlined.get() : segment.glyphs.get();
            if (!texture) continue;
            float w = static_cast<float>(outlined ? segment.outlineWidth : segment.textureWidth);
            float h = static_cast<float>(outlined ? segment.outlineHeight : segment.textureHeight);
            // Moves the outline texture left and up by its thickness, so that its glyphs line up
            // with the plain ones.
            float grow = outlined ? static_cast<float>(segment.outlinePixels) : 0.f;
            float px = lineX + piece.x - grow, py = piece.y - grow;
            Vec2 lo{origin.x + offset.x + px / scale, origin.y + offset.y - (py + h) / scale};
            Vec2 hi{lo.x + w / scale, lo.y + h / scale};
            Color c = flat ? *flat : piece.style.customColor ? piece.style.color : base;
            // Markup and flat colours take on the label's alpha, so fading the label fades them
            // too: a shadow alpha of 0.35 at label alpha 0.5 becomes 0.175.
            if (!flat && piece.style.customColor) c.a *= base.a;
            if (flat) c.a *= base.a;
            Vertex quad[4] = {{{lo.x, lo.y}, c, {0, 1}}, {{lo.x, hi.y}, c, {0, 0}}, {{hi.x, hi.y}, c, {1, 0}},
                              {{hi.x, lo.y}, c, {1, 1}}};
            static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
            context.Draw(texture, quad, kQuad);
        }
    }
}

bool Text::EnsureTextures(const DrawContext& context) {
    if (text_.empty()) return false;
    float scale = context.canvasScale > 0 ? context.canvasScale : 1.f;
    EnsureLayout(scale);
    // A thin outline keeps at least one pixel: width 3 at scale 0.1 rounds to 0 and is raised to
    // 1.
    int outlinePixels = outline ? std::max(1, static_cast<int>(std::lround(outlineWidth * scale))) : 0;
    return EnsureTextures(context.renderer, outlinePixels);
}

// Does the work ahead of Draw, which then finds the textures ready; a refusal by the budget is
// left for a later call.
void Text::MakeTextures(const DrawContext& context) { EnsureTextures(context); }

void Text::Draw(const DrawContext& context) {
    if (!EnsureTextures(context)) return;
    float scale = context.canvasScale > 0 ? context.canvasScale : 1.f;

    Rect rect = rectTransform().rect();
    Vec2 origin = BlockOrigin(rect);
    // Whole output pixels for the block's corner keep the glyphs as sharp as they were rasterized.
    const Matrix2D& m = context.toOutput;
    // Snapping works only when the axes don't mix, and the division needs non-zero scales. A
    // corner landing at 10.3 with m.a = 2 moves by -0.15 units to reach 10.
    if (std::abs(m.b) < 1e-4f && std::abs(m.c) < 1e-4f && m.a != 0 && m.d != 0) {
        Vec2 out = m.Apply(origin);
        origin.x += (std::round(out.x) - out.x) / m.a;
        origin.y += (std::round(out.y) - out.y) / m.d;
    }
    // Back to front: shadow, outline, then glyphs. With an outline on, the shadow uses the
    // outlined textures so that it matches the wider shape.
    if (shadow) DrawPass(context, origin, scale, shadowOffset, &shadowColor, outline);
    if (outline) DrawPass(context, origin, scale, {0, 0}, &outlineColor, true);
    DrawPass(context, origin, scale, {0, 0}, nullptr, false);
}

}  // namespace engine::ui
