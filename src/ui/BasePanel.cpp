/*
 * Opens and closes a panel through its object's active state, traces each real change once, then
 * plays the entrance picked in the scene. ForceShow goes through Show, so an override of Show runs
 * there too.
 */
#include "ui/BasePanel.h"

#include "engine/GameObject.h"
#include "engine/Trace.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InterfaceTweens.h"

using namespace engine;

void BasePanel::Show() {
    gameObject().SetActive(true);
    TraceShown(true);
    PlayAppear();
}

void BasePanel::Hide() {
    gameObject().SetActive(false);
    TraceShown(false);
}

void BasePanel::TraceShown(bool shown) {
    // tracedShown_ starts false, so hiding a panel that was never shown traces nothing.
    if (shown == tracedShown_) return;
    tracedShown_ = shown;
    Trace::Emit("panel", {{"name", gameObject().name}, {"shown", shown}});
}

void BasePanel::ForceShow() {
    Show();
    transform().SetAsLastSibling();
}

bool BasePanel::IsShowing() const { return gameObject().activeInHierarchy(); }

void BasePanel::PlayAppear() {
    switch (appear) {
    case PanelAppear::None:
        return;
    case PanelAppear::Pop:
        // Ends a pop still running from an earlier Show, which would otherwise fight the new one
        // over the scale.
        Tweens::Kill(&transform());
        transform().SetLocalScale({0.85f, 0.85f, 1});
        Tweens::Scale(transform(), 1.f, appearDuration)->SetEase(Ease::OutBack).SetUpdate(true);
        return;
    case PanelAppear::Fade: {
        auto* group = GetComponent<ui::CanvasGroup>();
        // A panel without a canvas group gets one at its first fade; later fades reuse it.
        if (!group) group = gameObject().AddComponent<ui::CanvasGroup>();
        Tweens::Kill(group);
        group->alpha = 0;
        Tweens::Fade(*group, 1.f, appearDuration)->SetUpdate(true);
        return;
    }
    }
}
