/*
 * Pauses the music and starts the hand animation when shown, then hides on the next press.
 */
#include "ui/TutPanel.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/render/skeleton/SkeletonGraphic.h"
#include "round/RoundLinks.h"

void TutPanel::Awake() {
    if (!anim) anim = gameObject().GetComponentInChildren<engine::SkeletonGraphic>(true);
}

void TutPanel::Show() {
    BasePanel::Show();
    RoundLinks::Current().PauseMusic();
    if (anim) anim->SetAnimation(0, "hold", false);
}

void TutPanel::Update() {
    // The press is read straight from Input, so it counts anywhere on the screen.
    if (engine::Input::GetMouseButtonDown(0)) Hide();
}
