/*
 * Watches the combo label's text and replays the bonus animation whenever it differs from the text
 * last played. Each play restarts the tweens and the timer that ends the combo.
 */
#include "ui/ComboView.h"

#include "engine/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/InterfaceTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "round/Combo.h"
#include "round/TextLabel.h"

using namespace engine;

void ComboView::OnEnable() {
    shown_.clear();
    Play();
}

void ComboView::LateUpdate() {
    if (combo && combo->comboText && combo->comboText->text != shown_) Play();
}

void ComboView::Play() {
    if (!combo || !combo->comboText) return;
    shown_ = combo->comboText->text;
    GameObject& labelObject = combo->comboText->gameObject();
    auto* label = labelObject.GetComponent<ui::Text>();
    auto& rect = ui::RectTransform::Of(labelObject);
    // The resting height is read once: a replay can begin while the label is partly risen, and
    // reading it again would make the label creep upwards.
    if (!baseKnown_) {
        baseY_ = rect.anchoredPosition().y;
        baseKnown_ = true;
    }
    if (label) {
        label->SetText(shown_);
        Tweens::Kill(label);
        label->SetAlpha(1);
        // With duration 0.9 the label stays opaque for 0.54 s, then fades over 0.36 s.
        Tweens::Fade(*label, 0.f, duration * 0.4f)->SetDelay(duration * 0.6f);
    }
    Tweens::Kill(&rect);
    Tweens::Kill(&labelObject.transform());
    rect.SetAnchoredPositionY(baseY_);
    Tweens::AnchorPosY(rect, baseY_ + rise, duration)->SetEase(Ease::OutSine);
    labelObject.transform().SetLocalScale({0.4f, 0.4f, 1});
    Tweens::Scale(labelObject.transform(), 1.f, 0.25f)->SetEase(Ease::OutBack);
    // Without this, the previous play's timer would end the new bonus early.
    if (end_.IsRunning()) StopSequence(end_);
    end_ = StartSequence(EndLater());
}

Sequence ComboView::EndLater() {
    co_await Wait::Seconds(duration);
    if (combo) combo->EndCombo();
}
