#pragma once
#include "engine/Component.h"
#include "engine/Sequence.h"

class EffectPlayer;

// A bag of gold on the tower: anything that touches it collects it.
class CoinBag : public engine::Component {
public:
    EffectPlayer* mainBody = nullptr;  // template
    EffectPlayer* takenFX = nullptr;   // template

    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    bool taken() const { return taken_; }

private:
    engine::Sequence DestroyLater();

    bool taken_ = false;
};
