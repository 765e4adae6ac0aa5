/*
 * Restarts "take" at each enable and deactivates the object when it completes; the listener is
 * added only when anim has to be looked up.
 */
#include "round/CoinFX.h"

#include "engine/GameObject.h"
#include "round/AnimationPlayer.h"

void CoinFX::OnEnable() {
    if (!anim) {
        anim = GetComponent<AnimationPlayer>();
        if (!anim) return;
        listener_ = anim->AddCompleteListener([this](const std::string& name) {
            if (name == "take") gameObject().SetActive(false);
        });
    }
    anim->SetAnimation("take", false);
}
