/*
 * Builds tweens for interface properties: position, size, colour, opacity and fill. The functions
 * pair a getter and a setter with an end value and a duration, and pass the tween through On,
 * which ties it to its component.
 */
#include "engine/ui/InterfaceTweens.h"

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::Tweens {

namespace {
TweenPtr On(Component& component, TweenPtr tween) {
    // The getters and setters hold plain references that do not keep the component alive, so its
    // alive token goes along with the target.
    tween->SetTarget(&component, component.AliveToken());
    return tween;
}
}  // namespace

TweenPtr AnchorPos(ui::RectTransform& r, Vec2 end, float duration) {
    return On(r, To<Vec2>([&r] { return r.anchoredPosition(); }, [&r](Vec2 v) { r.SetAnchoredPosition(v); }, end, duration));
}

TweenPtr AnchorPosX(ui::RectTransform& r, float end, float duration) {
    // Writes x alone, so it can run beside AnchorPosY on the same rectangle.
    return On(r, To<float>([&r] { return r.anchoredPosition().x; }, [&r](float x) { r.SetAnchoredPositionX(x); }, end, duration));
}

TweenPtr AnchorPosY(ui::RectTransform& r, float end, float duration) {
    return On(r, To<float>([&r] { return r.anchoredPosition().y; }, [&r](float y) { r.SetAnchoredPositionY(y); }, end, duration));
}

TweenPtr SizeDelta(ui::RectTransform& r, Vec2 end, float duration) {
    return On(r, To<Vec2>([&r] { return r.sizeDelta(); }, [&r](Vec2 v) { r.SetSizeDelta(v); }, end, duration));
}

TweenPtr ColorTo(ui::Graphic& g, Color end, float duration) {
    // Writes alpha as well, so a Fade running on the same graphic would compete with it.
    return On(g, To<Color>([&g] { return g.color; }, [&g](Color c) { g.color = c; }, end, duration));
}

TweenPtr Fade(ui::Graphic& g, float endAlpha, float duration) {
    return On(g, To<float>([&g] { return g.color.a; }, [&g](float a) { g.color.a = a; }, endAlpha, duration));
}

TweenPtr Fade(ui::CanvasGroup& group, float endAlpha, float duration) {
    return On(group, To<float>([&group] { return group.alpha; }, [&group](float a) { group.alpha = a; }, endAlpha, duration));
}

TweenPtr FillAmount(ui::Image& image, float end, float duration) {
    // SetFillAmount clamps to 0..1, so an end of 1.5 would look full before the tween finishes.
    return On(image, To<float>([&image] { return image.fillAmount(); }, [&image](float f) { image.SetFillAmount(f); }, end, duration));
}

}  // namespace engine::Tweens
