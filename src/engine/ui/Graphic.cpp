/*
 * Reaches the rectangle and the canvas through the graphic's object on each call, keeping no
 * pointer, and hit-tests against that rectangle by default.
 */
#include "engine/ui/Graphic.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform& Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

bool Graphic::Raycast(Vec2 screenPoint) const { return rectTransform().ContainsScreenPoint(screenPoint); }

}  // namespace engine::ui
