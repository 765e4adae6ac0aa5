#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/PreferredSizeSource.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode {
    Truncate,  // lines below the rectangle are not drawn (the first line always is)
    Overflow,
};

// A label: rich text laid out in its rectangle, rasterized with SDL_ttf at the canvas's scale and
// cached as one texture per styled piece of a line. The glyphs are white; colours tint them, so
// colour and alpha changes (and their tweens) cost no new rasterizing.
class Text : public Graphic, public PreferredSizeSource {
public:
    std::string font;            // a font file; empty: the default rounded font
    float fontSize = 40;         // canvas units
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1;
    bool richText = true;        // parse the markup tags

    // Readability over busy backgrounds: an outline around the glyphs and a drop shadow.
    bool outline = false;
    Color outlineColor{0, 0, 0, 0.6f};
    float outlineWidth = 3;      // canvas units
    bool shadow = false;
    Color shadowColor{0, 0, 0, 0.35f};
    Vec2 shadowOffset{3, -3};    // canvas units

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    // The size the text takes unwrapped (width) and wrapped at the current width (height).
    Vec2 preferredSize() override;
    float preferredWidth() { return preferredSize().x; }
    float preferredHeight() { return preferredSize().y; }
    // The end of the text in local space (canvas units): the caret's bottom-left and its height.
    Vec2 caretPosition();
    // The caret after prefix, a start of a one-line text.
    Vec2 caretPosition(const std::string& prefix);
    float caretHeight();

    void Draw(const DrawContext& context) override;
    void MakeTextures(const DrawContext& context) override;

    // The laid-out lines for the current settings (for tests and tools).
    const TextLayout& layout();

private:
    struct Segment {
        std::shared_ptr<Texture> glyphs;
        std::shared_ptr<Texture> outlined;
        int outlinePixels = 0;
        int textureWidth = 0;
        int textureHeight = 0;
        int outlineWidth = 0;
        int outlineHeight = 0;
    };
    struct LayoutKey {
        std::string text;
        std::string font;
        float fontSize = 0;
        bool bold = false;
        bool wrap = true;
        float maxWidth = 0;
        float lineSpacing = 1;
        bool richText = true;
        float scale = 0;
        bool operator==(const LayoutKey&) const = default;
    };

    float LayoutScale() const;
    void EnsureLayout(float scale);
    // False when an open TextureBudget is spent: nothing to draw yet.
    bool EnsureTextures(Renderer& renderer, int outlinePixels);
    // Lays out and makes the textures for this context; false when there is nothing to draw.
    bool EnsureTextures(const DrawContext& context);
    Vec2 BlockOrigin(const Rect& rect) const;  // local top-left of the laid-out block
    void DrawPass(const DrawContext& context, Vec2 origin, float scale, Vec2 offset, const Color* flat, bool outlined);

    std::string text_;
    LayoutKey key_;
    bool hasLayout_ = false;
    TextLayout layout_;
    std::vector<Segment> segments_;
    const Renderer* textureRenderer_ = nullptr;
    int textureOutline_ = -1;
};

}  // namespace engine::ui
