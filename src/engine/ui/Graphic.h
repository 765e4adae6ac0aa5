#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/DrawContext.h"

namespace engine::ui {

class Canvas;
class RectTransform;

// Base of everything an interface canvas draws: images, texts, particles. Drawn by its canvas in
// hierarchy order (children over parents, later siblings over earlier ones).
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;  // takes pointer hits (and so blocks what lies under it)

    RectTransform& rectTransform() const;
    Canvas* canvas() const;

    float alpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = alpha; }
    // Multiplies the colour; buttons drive it for their pressed and disabled looks.
    Color tint = Color::White();
    Color drawColor() const { return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a}; }

    virtual void Draw(const DrawContext& context) = 0;
    // Makes the textures Draw would use in this context, drawing nothing: art made ahead of a
    // screen's first showing (an open TextureBudget may leave some for later).
    virtual void MakeTextures(const DrawContext&) {}
    // True when a screen point hits this graphic; by default anywhere in its rectangle.
    virtual bool Raycast(Vec2 screenPoint) const;
};

}  // namespace engine::ui
