#pragma once
#include "engine/tween/Tweens.h"

namespace engine::ui {
class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
}  // namespace engine::ui

// Tweens of interface properties. Each one's target is the component it moves, so
// Tweens::Kill(&component) stops it and it dies with the component's object.
// Scales and rotations of interface objects use the Transform tweens (Tweens::Scale…).
namespace engine::Tweens {

TweenPtr AnchorPos(ui::RectTransform& rect, Vec2 end, float duration);
TweenPtr AnchorPosX(ui::RectTransform& rect, float end, float duration);
TweenPtr AnchorPosY(ui::RectTransform& rect, float end, float duration);
TweenPtr SizeDelta(ui::RectTransform& rect, Vec2 end, float duration);
TweenPtr ColorTo(ui::Graphic& graphic, Color end, float duration);
// Alpha only; the colour stays.
TweenPtr Fade(ui::Graphic& graphic, float endAlpha, float duration);
TweenPtr Fade(ui::CanvasGroup& group, float endAlpha, float duration);
TweenPtr FillAmount(ui::Image& image, float end, float duration);

}  // namespace engine::Tweens
