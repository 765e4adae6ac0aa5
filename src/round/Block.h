#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class Rigidbody2D;
class Transform;
}  // namespace engine

class AnimationPlayer;

// One tofu block: slides from a side spawn point to the goal above the tower, then drops onto it.
// Crows, ghost and spike blocks of the challenges use it too.
class Block : public engine::Component {
public:
    bool neutralized = false;  // can no longer score or knock anything
    bool isCentered = false;   // the slide has finished
    bool isShieldBuff = false;
    bool isRocketBuff = false;
    bool isSkinReward = false;  // gift block

    static constexpr float shieldChance = 0.02f;
    static constexpr float rocketChance = 0.02f;
    static constexpr float skinChance = 0.1f;

    engine::Transform* spawnPoint = nullptr;  // the goal it slid to: where the sticks leave from

    // Template parts.
    engine::GameObject* normalSkin = nullptr;
    engine::GameObject* shieldSkin = nullptr;
    engine::GameObject* rocketSkin = nullptr;
    engine::GameObject* rewardSkin = nullptr;
    engine::GameObject* stickLeft = nullptr;
    engine::GameObject* stickRight = nullptr;
    // What entering from the left mirrors; null mirrors the block itself. The template points it at
    // the looks so that the colliders keep a positive scale.
    engine::GameObject* mirrored = nullptr;

    AnimationPlayer* anim = nullptr;      // the normal look's, or the buff look's once chosen
    engine::Rigidbody2D* rb = nullptr;    // found when the block starts
    // Template: a landed block that has rested this long under a later landed block turns static,
    // so only the top of the tower is simulated; 0 keeps it dynamic for good.
    float settleSeconds = 0;
    // Template: the tower's step; a settling block that rests within a hair of a step is put on it,
    // so the contact skins of a hundred blocks do not add up. 0: it stays where it rests.
    float settlePitch = 0;

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    void Init(engine::Transform& goal, bool isLeft, bool rocketBuff);
    void InitChallenge(engine::Transform& goal, float time, bool isLeft);

    void PlaceNormal();
    void PlaceShaky();
    void Hit();
    void Combo();
    void ChainCombo();
    void FinishMove();
    void FkTheSticks();

    // The contact rule: a block that is still live stops every tween and falls under physics.
    // The character runs it first on a landing so the order of contact messages does not matter.
    void Collide();

    // Deep in a standing tower nothing reaches the block any more: it leaves the physics world and
    // is only drawn. Only a static block can be buried.
    void Bury();
    bool buried() const { return buried_; }

    // The slide in progress (for bots and tests): where it goes and when it gets there.
    bool IsSliding() const { return slide_ && slide_->IsActive(); }
    float slideDuration() const { return slideDuration_; }
    engine::Vec3 slideGoal() const { return slideGoal_; }
    // Game-time seconds until the slide ends; 0 once it has.
    float SlideRemaining() const;
    // Units per second along x.
    float SlideSpeed() const;
    // Game seconds the block has been still since its slide ended (or stopped); 0 while it moves.
    float RestedFor() const { return restedFor_; }

private:
    void Play(const char* animation);
    void SlideTo(engine::Transform& goal, float duration, bool becomeDynamic);
    void SetDynamic();
    engine::Rigidbody2D* Body();
    engine::Sequence HideSticksLater();
    bool CoveredByLanding() const;
    void Settle();

    engine::TweenPtr slide_;
    float slideDuration_ = 0;
    double slideStartTime_ = 0;
    engine::Vec3 slideStart_;
    engine::Vec3 slideGoal_;
    float restedFor_ = 0;
    bool buried_ = false;
};
