/*
 * Builds ready-made tweens and registers them with the current world. A builder pairs a function
 * that reads the start value with one that writes a blended value, adds the tween to the world's
 * manager, then ties it to its transform. The returned tween can still be configured, since
 * nothing runs until the manager advances it.
 */
#include "engine/tween/Tweens.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/tween/TweenManager.h"

namespace engine::Tweens {

namespace {
// The lambdas hold the transform by reference; the object's alive token makes Advance stop before
// calling them once the object is gone.
TweenPtr OnTransform(Transform& transform, TweenPtr tween) {
    tween->SetTarget(&transform, transform.gameObject().AliveToken());
    return tween;
}
}  // namespace

TweenPtr Add(TweenPtr tween) { return World::Current().tweens().Add(std::move(tween)); }

// With zero duration, the first Advance that reaches the delay finishes the tween, and only the
// completion callback does any work. It has no target, so killing a transform's tweens leaves it
// running.
TweenPtr DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
    auto tween = std::make_shared<Tween>(0.f, nullptr, nullptr);
    tween->SetDelay(delay).SetUpdate(ignoreTimeScale).OnComplete(std::move(callback));
    return Add(tween);
}

int Kill(const void* target, bool complete) { return World::Current().tweens().Kill(target, complete); }

void KillAll() { World::Current().tweens().KillAll(); }

TweenPtr Move(Transform& t, Vec3 end, float duration) {
    return OnTransform(t, To<Vec3>([&t] { return t.position(); }, [&t](Vec3 v) { t.SetPosition(v); }, end, duration));
}

// Reads the whole position again at each step and replaces only x, so another tween can drive y at
// the same time.
TweenPtr MoveX(Transform& t, float end, float duration) {
    return OnTransform(t, To<float>([&t] { return t.position().x; },
                                    [&t](float x) { Vec3 p = t.position(); p.x = x; t.SetPosition(p); }, end, duration));
}

TweenPtr MoveY(Transform& t, float end, float duration) {
    return OnTransform(t, To<float>([&t] { return t.position().y; },
                                    [&t](float y) { Vec3 p = t.position(); p.y = y; t.SetPosition(p); }, end, duration));
}

TweenPtr LocalMove(Transform& t, Vec3 end, float duration) {
    return OnTransform(
        t, To<Vec3>([&t] { return t.localPosition(); }, [&t](Vec3 v) { t.SetLocalPosition(v); }, end, duration));
}

TweenPtr LocalMoveX(Transform& t, float end, float duration) {
    return OnTransform(t, To<float>([&t] { return t.localPosition().x; },
                                    [&t](float x) { Vec3 p = t.localPosition(); p.x = x; t.SetLocalPosition(p); },
                                    end, duration));
}

TweenPtr LocalMoveY(Transform& t, float end, float duration) {
    return OnTransform(t, To<float>([&t] { return t.localPosition().y; },
                                    [&t](float y) { Vec3 p = t.localPosition(); p.y = y; t.SetLocalPosition(p); },
                                    end, duration));
}

TweenPtr Scale(Transform& t, Vec3 end, float duration) {
    return OnTransform(t, To<Vec3>([&t] { return t.localScale(); }, [&t](Vec3 v) { t.SetLocalScale(v); }, end, duration));
}

TweenPtr Scale(Transform& t, float end, float duration) { return Scale(t, Vec3{end, end, end}, duration); }

// Degrees are blended as plain numbers, not by the shortest way: from a reading of 350 to 10 it
// turns back through 340 degrees.
TweenPtr Rotate(Transform& t, float endDegrees, float duration) {
    return OnTransform(
        t, To<float>([&t] { return t.localRotation(); }, [&t](float r) { t.SetLocalRotation(r); }, endDegrees, duration));
}

TweenPtr ShakePosition(Transform& t, float duration, float strength) {
    // Shared by both lambdas: the first fills it when the delay has passed, the second offsets
    // from it. Offsetting from the current position instead would let the shakes add up.
    auto origin = std::make_shared<Vec3>();
    auto tween = std::make_shared<Tween>(
        duration, [&t, origin] { *origin = t.localPosition(); },
        [&t, origin, strength](float p) {
            // Fades both wobbles to nothing, so progress 1 lands exactly on the origin.
            float fade = 1 - p;
            float wobble = std::sin(p * 40.f) * strength * fade;
            float wobbleY = std::cos(p * 33.f) * strength * 0.5f * fade;
            t.SetLocalPosition(*origin + Vec3{wobble, wobbleY, 0});
        });
    // The fade is already in the formula, so the default OutQuad would bend its timing.
    tween->SetEase(Ease::Linear);
    return OnTransform(t, Add(tween));
}

TweenPtr PunchScale(Transform& t, Vec3 punch, float duration) {
    auto origin = std::make_shared<Vec3>();
    auto tween = std::make_shared<Tween>(
        duration, [&t, origin] { *origin = t.localScale(); },
        [&t, origin, punch](float p) {
            // One full sine wave that shrinks: 0.75 of the punch at progress 0.25, -0.25 at 0.75,
            // and 0 at the end.
            float amount = std::sin(p * 3.14159265f * 2) * (1 - p);
            t.SetLocalScale(*origin + punch * amount);
        });
    tween->SetEase(Ease::Linear);
    return OnTransform(t, Add(tween));
}

}  // namespace engine::Tweens
