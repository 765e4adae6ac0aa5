/*
 * Takes a block from its side entry to its final rest: a linear tween slides it to the goal, the
 * end of the slide or an earlier contact hands it to physics, and after landing it may turn static
 * and later leave the physics world. Init and InitChallenge both add the block to the controller's
 * list and then call SlideTo. The list therefore keeps blocks in order of entry, which
 * CoveredByLanding depends on. The neutralized flag separates a live block from a landed one:
 * Collide ignores a neutralized block, and settling requires it.
 */
#include "round/Block.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tweens.h"
#include "round/AnimationPlayer.h"
#include "round/Character.h"
#include "round/GameController.h"

using namespace engine;

void Block::Start() {
    if (!rb) rb = GetComponent<Rigidbody2D>();
}

void Block::FixedUpdate() {
    if (!rb || rb->bodyType() == BodyType::Static) return;
    constexpr float restSpeed = 0.05f;  // units/s
    Vec2 velocity = rb->velocity();
    // The slide moves the transform through a tween, so it is asked about separately from the
    // body's velocity. Any movement restarts the count, so the rest must be unbroken.
    if (IsSliding() || std::abs(velocity.x) > restSpeed || std::abs(velocity.y) > restSpeed) {
        restedFor_ = 0;
        return;
    }
    restedFor_ += Time::fixedDeltaTime();
    // The cheap tests come first, so the walk over the block list happens only for a landed block
    // that has rested long enough. With settleSeconds at 0.5 and a fixed step of 0.02, that takes
    // about 25 steps.
    if (settleSeconds > 0 && neutralized && rb->bodyType() == BodyType::Dynamic && restedFor_ >= settleSeconds &&
        CoveredByLanding()) {
        Settle();
    }
}

void Block::Settle() {
    rb->SetBodyType(BodyType::Static);
    if (settlePitch <= 0) return;
    Vec3 at = transform().localPosition();
    // With a pitch of 0.78, a block at y 3.95 is nearest to step 5, at 3.90. It is 0.05 off, under
    // the limit of 0.078, so it moves there. One at 4.00 is 0.10 off and stays. Steps are counted
    // in local space, from the parent's origin.
    float onStep = std::round(at.y / settlePitch) * settlePitch;
    if (std::abs(onStep - at.y) < 0.1f * settlePitch) transform().SetLocalPosition({at.x, onStep, at.z});
}

// Repeated calls do nothing, and a block that has not settled yet is refused, so a caller may try
// again later.
void Block::Bury() {
    if (buried_ || !rb || rb->bodyType() != BodyType::Static) return;
    for (Collider2D* collider : gameObject().GetComponents<Collider2D>()) collider->SetEnabled(false);
    rb->SetEnabled(false);
    buried_ = true;
}

// A later block has been landed on: this one no longer carries the cat.
bool Block::CoveredByLanding() const {
    // Entries ahead of this block in the list do not count, landed or not. For A, B, C with B
    // asking, a landed A is passed over and a landed C gives true. Empty references are skipped,
    // and a block that is not in the list gets false.
    GameController* controller = GameController::Instance();
    if (!controller) return false;
    bool later = false;
    for (const Ref<Block>& entry : controller->blocks) {
        if (entry.Get() == this) {
            later = true;
        } else if (later && entry && entry->neutralized) {
            return true;
        }
    }
    return false;
}

// Repeats the lookup made in Start, so SetDynamic works even if it is called before Start has run.
Rigidbody2D* Block::Body() {
    if (!rb) rb = GetComponent<Rigidbody2D>();
    return rb;
}

void Block::SetDynamic() {
    if (Rigidbody2D* body = Body()) body->SetBodyType(BodyType::Dynamic);
}

// Needs a live GameController, since the instance is used unchecked. The buff is chosen before the
// slide begins, so the block already wears its final look when it starts to move.
void Block::Init(Transform& goal, bool isLeft, bool rocketBuff) {
    GameController* controller = GameController::Instance();
    float duration = Random::Range(controller->minSlideTime, controller->maxSlideTime);
    if (rocketBuff) {
        // Neutralized from the outset, this block is treated as already landed: the cat can stand
        // on it, but it goes through neither Collide nor Land.
        neutralized = true;
        duration = 0.2f;
    }
    spawnPoint = &goal;

    if (isLeft) {
        if (stickLeft) stickLeft->SetActive(true);
        Transform& flip = mirrored ? mirrored->transform() : transform();
        Vec3 scale = flip.localScale();
        // Negating the current x scale, instead of writing -1, keeps the size of a part that is
        // already scaled.
        flip.SetLocalScale({-scale.x, scale.y, scale.z});
    } else if (stickRight) {
        stickRight->SetActive(true);
    }

    Character* character = controller->character;
    // A cat that already holds a shield gets no special block of any kind.
    if (controller->classicMode && !(character && character->shielded)) {
        GameObject* look = nullptr;
        // Each test draws a fresh number, and a later one is reached only if those before it
        // failed. With uniform draws from 0 to 1, that gives 2% shield, 0.98 * 2% = 1.96% rocket
        // and about 9.6% gift, the last only while a skin is eligible and none has been won.
        if (Random::Current().Value() <= 0.02f) {
            isShieldBuff = true;
            look = shieldSkin;
        } else if (Random::Current().Value() <= 0.02f) {
            isRocketBuff = true;
            look = rocketSkin;
        } else if (Random::Current().Value() <= 0.1f && !controller->EligibleRewardSkins().empty() &&
                   !controller->skinReward) {
            isSkinReward = true;
            look = rewardSkin;
        }
        if (look) {
            AnimationPlayer* first = gameObject().GetComponentInChildren<AnimationPlayer>();
            look->SetActive(true);
            if (auto* lookAnim = look->GetComponentInChildren<AnimationPlayer>()) {
                if (first) lookAnim->sortingOrder = first->sortingOrder;
                // Play goes through anim, so it must point at the look now on show or the landing
                // animations would run on the hidden one.
                anim = lookAnim;
            }
        }
    }
    if ((isShieldBuff || isRocketBuff || isSkinReward) && normalSkin) normalSkin->SetActive(false);

    controller->blocks.emplace_back(this);
    SlideTo(goal, duration, true);
}

// The script sets the slide time and no buff is rolled. The end of the slide does not make the
// body dynamic; contact through Collide does.
void Block::InitChallenge(Transform& goal, float time, bool isLeft) {
    if (isLeft) {
        if (stickLeft) stickLeft->SetActive(true);
        Transform& flip = mirrored ? mirrored->transform() : transform();
        Vec3 scale = flip.localScale();
        flip.SetLocalScale({-scale.x, scale.y, scale.z});
    } else if (stickRight) {
        stickRight->SetActive(true);
    }
    GameController::Instance()->blocks.emplace_back(this);
    SlideTo(goal, time, false);
}

void Block::SlideTo(Transform& goal, float duration, bool becomeDynamic) {
    slideDuration_ = duration;
    slideStartTime_ = Time::time();
    slideStart_ = transform().position();
    // The goal's position is copied, so raising the goal point during a slide, as
    // ChallengeClimb::Follow does, does not bend the slide under way.
    slideGoal_ = goal.position();
    slide_ = Tweens::Move(transform(), slideGoal_, duration);
    slide_->SetEase(Ease::Linear).OnComplete([this, becomeDynamic] {
        // Character::Land reads this flag as a perfect landing, so a block counts as centred from
        // the moment its slide completes.
        isCentered = true;
        FinishMove();
        FkTheSticks();
        if (becomeDynamic) SetDynamic();
    });
}

float Block::SlideRemaining() const {
    if (!IsSliding()) return 0;
    // A slide begun at 10 s and lasting 1.5 s has 0.5 s left at 11 s. The clamp covers the frame
    // in which time has passed the end but the tween is still active.
    return std::max(0.f, static_cast<float>(slideStartTime_ + slideDuration_ - Time::time()));
}

float Block::SlideSpeed() const {
    if (slideDuration_ <= 0) return 0;
    // Start and goal are kept after the slide, so this still gives the planned speed once it is
    // over: from x -6 to 0 in 1.5 s is 4 units/s. The linear ease makes it hold along the whole
    // way.
    return std::abs(slideGoal_.x - slideStart_.x) / slideDuration_;
}

void Block::Play(const char* animation) {
    if (IsLive(anim)) anim->SetAnimation(animation, false);
}

void Block::PlaceNormal() { Play("place_normal"); }
void Block::PlaceShaky() { Play("place_shaky"); }
void Block::Hit() { Play("hit"); }
void Block::Combo() { Play("place_combo"); }
void Block::ChainCombo() { Play("tofu_combo"); }
void Block::FinishMove() { Play("stick"); }

// Runs at the end of the slide and again from Character::Land. Both calls aim at the same points,
// 20 units either side of the goal, so the repeat does not change where the sticks go.
void Block::FkTheSticks() {
    if (!spawnPoint || !IsLive(&spawnPoint->gameObject())) return;
    Vec3 from = spawnPoint->position();
    if (stickLeft) Tweens::Move(stickLeft->transform(), from + Vec3{-20, 0, 0}, 1);
    if (stickRight) Tweens::Move(stickRight->transform(), from + Vec3{20, 0, 0}, 1);
    StartSequence(HideSticksLater());
}

Sequence Block::HideSticksLater() {
    // As long as the sticks' move, so they are hidden when they arrive and not on the way.
    co_await Wait::Realtime(1);
    if (stickLeft) stickLeft->SetActive(false);
    if (stickRight) stickRight->SetActive(false);
}

void Block::Collide() {
    // On a landing the cat calls this first and Land then sets neutralized. If the block's own
    // contact message arrives later, it stops here; otherwise KillAll would cut short the sinking
    // move that Land has just started.
    if (neutralized || !GameController::Instance()->started) return;
    Tweens::KillAll();
    SetDynamic();
}

void Block::OnCollisionEnter2D(const Collision2D&) { Collide(); }
