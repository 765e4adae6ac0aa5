#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {
class Rigidbody2D;
}

class AnimationPlayer;
class Block;
class EffectPlayer;
class GameController;

// The cat: jumps on a tap and decides what each contact with a block means.
class Character : public engine::Component {
public:
    float jumpStrength = 500;  // upward speed of a jump, units/s (the scene sets its own)
    AnimationPlayer* shieldFX = nullptr;   // scene
    AnimationPlayer* balloonFX = nullptr;  // scene
    EffectPlayer* comboVFX = nullptr;      // scene: trail of a combo jump
    bool shielded = false;
    bool allowJump = true;
    engine::Rigidbody2D* rb = nullptr;     // found when the character starts
    AnimationPlayer* anim = nullptr;       // first one under the character
    EffectPlayer* unlockSkinVfx = nullptr; // first effect under the character
    bool conquered = false;                // the best-score line has been passed
    engine::TweenPtr tw;                   // the sinking move of the last landing

    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    void StartGame();
    void IdleHome();
    void TogglePreBuffDisplay(bool classicMode);
    void SetShieldOrder(int order);
    void Rocket();
    void Jump();
    void JumpCombo();
    void ResetJump();
    void JumpReady(const std::string& animationName);
    void Shaky();
    void Lose(bool isLeft);
    void RocketBuff();
    void ShieldBreak(const std::string& animationName);
    void BalloonBreak(const std::string& animationName);
    void AnotherLife();
    void SetSkin(const std::string& skinName, bool isSaveSkin);
    // The cat is off the tower (it fell, or a block came to rest where it cannot land): the run ends
    // as on a fatal hit, the cat facing away from fromX. cause goes to the trace.
    void FallOff(float fromX, const char* cause);

private:
    void Tap();
    static bool PressOnButton();
    void Land(Block& block);
    bool PassHighScoreLine();
    void BreakCombo();
    void PickUp(Block& block);
    void SpawnCoinBagIfDue(int scoreBefore);
    void StopRoundEffects();
    void KnockOff(float fromX);
    engine::Sequence ShieldRespawn();
    engine::Sequence LoseSequence();
    engine::Sequence RocketSequence();
    engine::Sequence HideUnlockVfx();
    GameController& Controller() const;

    bool shieldBreakHooked_ = false;
    bool balloonBreakHooked_ = false;
};
