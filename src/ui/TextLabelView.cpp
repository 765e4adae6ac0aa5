/*
 * Compares the source text with the last copy each frame and writes the label only on a
 * difference.
 */
#include "ui/TextLabelView.h"

#include "engine/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "round/TextLabel.h"

using namespace engine;

void TextLabelView::Start() {
    if (!label) label = GetComponent<ui::Text>();
}

void TextLabelView::LateUpdate() {
    // The first copy is made even if the source is empty and so equals the initial shown_. It
    // never pops, and it counts in changes_.
    if (!source || !label || (!first_ && source->text == shown_)) return;
    shown_ = source->text;
    label->SetText(shown_);
    if (!first_ && popOnChange) {
        Transform& target = label->transform();
        Tweens::Kill(&target);
        target.SetLocalScale({popScale, popScale, 1});
        Tweens::Scale(target, 1.f, popDuration)->SetEase(Ease::OutBack);
    }
    first_ = false;
    ++changes_;
}
