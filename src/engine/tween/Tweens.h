#pragma once
#include <functional>

#include "engine/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

// Building tweens on the current world. Every tween eases with OutQuad unless told otherwise.
namespace Tweens {

inline float Blend(float a, float b, float t) { return Mathf::LerpUnclamped(a, b, t); }
inline Vec2 Blend(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
inline Vec3 Blend(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline Color Blend(Color a, Color b, float t) {
    return {Blend(a.r, b.r, t), Blend(a.g, b.g, t), Blend(a.b, b.b, t), Blend(a.a, b.a, t)};
}

TweenPtr Add(TweenPtr tween);

// A value from its current reading (taken when the tween starts) to end.
template <class V>
TweenPtr To(std::function<V()> getter, std::function<void(V)> setter, V end, float duration) {
    auto start = std::make_shared<V>();
    auto tween = std::make_shared<Tween>(
        duration, [getter, start] { *start = getter(); },
        [setter, start, end](float t) { setter(Blend(*start, end, t)); });
    return Add(tween);
}

// Calls back after delay seconds (game time unless ignoreTimeScale).
TweenPtr DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = false);

int Kill(const void* target, bool complete = false);
void KillAll();

// Transform tweens; their target is the transform, and they die with its object.
TweenPtr Move(Transform& transform, Vec3 end, float duration);
TweenPtr MoveX(Transform& transform, float end, float duration);
TweenPtr MoveY(Transform& transform, float end, float duration);
TweenPtr LocalMove(Transform& transform, Vec3 end, float duration);
TweenPtr LocalMoveX(Transform& transform, float end, float duration);
TweenPtr LocalMoveY(Transform& transform, float end, float duration);
TweenPtr Scale(Transform& transform, Vec3 end, float duration);
TweenPtr Scale(Transform& transform, float end, float duration);
TweenPtr Rotate(Transform& transform, float endDegrees, float duration);
// A short shake of the local position that settles back where it started.
TweenPtr ShakePosition(Transform& transform, float duration, float strength);
// A punch of the scale that returns to the start.
TweenPtr PunchScale(Transform& transform, Vec3 punch, float duration);

}  // namespace Tweens
}  // namespace engine
