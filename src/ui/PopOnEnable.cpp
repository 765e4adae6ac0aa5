/*
 * Restarts a scale tween on its own transform each time the object is enabled.
 */
#include "ui/PopOnEnable.h"

#include "engine/GameObject.h"
#include "engine/tween/Tweens.h"

using namespace engine;

void PopOnEnable::OnEnable() {
    // A tween still running from an earlier enable would compete for the same scale.
    Tweens::Kill(&transform());
    transform().SetLocalScale({fromScale, fromScale, 1});
    Tweens::Scale(transform(), 1.f, duration)->SetEase(Ease::OutBack).SetDelay(delay).SetUpdate(true);
}
