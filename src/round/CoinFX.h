#pragma once
#include "engine/Component.h"

class AnimationPlayer;

// The coin shown on a perfect landing: plays "take" whenever it is shown, then hides itself.
class CoinFX : public engine::Component {
public:
    AnimationPlayer* anim = nullptr;  // found on its own object

    void OnEnable() override;

private:
    int listener_ = 0;
};
