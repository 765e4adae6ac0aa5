/*
 * Turns taps into jumps and contacts with blocks into landings, pickups or the end of the run. A
 * solid contact with a live block goes through Land, which grades it, applies its buff and asks
 * for the next block. A trigger contact is a hit: the shield absorbs it, or KnockOff ends the run,
 * as FallOff also does. The controller's started flag gates all contacts and taps. allowJump is
 * cleared by a tap and given back by contact with a block, and the controller's comboBlocks holds
 * the current streak of perfect landings.
 */
#include "round/Character.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tweens.h"
#include "progress/DataManager.h"
#include "round/AnimationPlayer.h"
#include "round/Block.h"
#include "round/EffectPlayer.h"
#include "round/GameController.h"
#include "engine/Trace.h"
#include "round/RoundLinks.h"
#include "round/Spawner.h"

using namespace engine;

namespace {
void Show(EffectPlayer* effect) {
    if (!effect) return;
    effect->gameObject().SetActive(true);
    effect->Play();
}
void Hide(EffectPlayer* effect) {
    if (effect) effect->gameObject().SetActive(false);
}
void SetShown(AnimationPlayer* effect, bool shown) {
    if (effect) effect->gameObject().SetActive(shown);
}
}  // namespace

// The instance is dereferenced unchecked, so a GameController must exist before the character
// starts.
GameController& Character::Controller() const { return *GameController::Instance(); }

void Character::Start() {
    unlockSkinVfx = gameObject().GetComponentInChildren<EffectPlayer>();
    Hide(unlockSkinVfx);
    Controller().character = this;
    rb = GetComponent<Rigidbody2D>();
    anim = gameObject().GetComponentInChildren<AnimationPlayer>();
    if (anim) anim->AddCompleteListener([this](const std::string& name) { JumpReady(name); });
    if (shieldFX) shieldFX->AddCompleteListener([this](const std::string& name) { ShieldBreak(name); });
    if (balloonFX) balloonFX->AddCompleteListener([this](const std::string& name) { BalloonBreak(name); });
    // Comes last because it plays animations and shows effects through the members found above.
    TogglePreBuffDisplay(Controller().dataManager->playerData.currentlyClassicMode);
}

void Character::Update() {
    // The interface raycast stands last, so it runs only for a press that would otherwise be a
    // jump.
    if (Controller().started && Input::GetMouseButtonDown(0) && allowJump && !PressOnButton()) Tap();
}

// A press on the interface (the run's pause button, the paused screen) is the interface's, not a jump.
bool Character::PressOnButton() {
    auto* events = ui::EventSystem::current();
    return events && events->RaycastTop(Input::mousePosition()) != nullptr;
}

// Clearing allowJump first gives one jump per landing.
void Character::Tap() {
    allowJump = false;
    // The sinking move of the last landing would go on writing the position and fight the jump, so
    // it is stopped before the velocity is set.
    if (tw) {
        tw->Kill();
        tw.reset();
    }
    // The velocity is replaced, not added to, so a jump has the same strength whatever the cat's
    // speed was.
    if (rb) rb->SetVelocity({0, jumpStrength});
    RoundLinks::Current().PlayOneShot("Cat_Jump2");
    // Up to five perfect landings in a row give the plain jump; from six on, the combo jump with
    // its trail.
    if (Controller().comboBlocks.size() < 6) {
        Jump();
    } else {
        JumpCombo();
    }
}

// Animations

void Character::StartGame() {
    if (anim) anim->SetAnimation("start_idle", true);
}

void Character::IdleHome() {
    if (anim) anim->SetAnimationCleanStart("main", true);
}

void Character::Jump() {
    if (anim) anim->SetAnimationCleanStart("jump", false);
}

void Character::JumpCombo() {
    Show(comboVFX);
    // The upper bound is exclusive, so the draw is 0 or 1 and each side is equally likely.
    bool left = Random::Range(0, 2) == 0;
    if (anim) anim->SetAnimationCleanStart(left ? "jump_super_L" : "jump_super_R", false);
}

// Does more than restart the pose: each call also raises the controller's block count by one. Keep
// that in mind before calling it for the animation alone.
void Character::ResetJump() {
    GameController& controller = Controller();
    controller.SetBlockCount(controller.blockCount() + 1);
    if (anim) anim->SetAnimationCleanStart("start", false);
}

void Character::JumpReady(const std::string& animationName) {
    // The listener hears the end of other animations too. Only the end of the landing pose leads
    // into the idle loop; without this test a finished jump would also drop into it.
    if (animationName != "start" || !anim) return;
    anim->ClearTracks();
    anim->SetAnimation("start_idle", true);
}

void Character::Shaky() {
    if (anim) anim->SetAnimation("start_shaky", true);
}

void Character::Lose(bool isLeft) {
    if (anim) anim->SetAnimationCleanStart(isLeft ? "lose_R" : "lose_L", false);
}

void Character::Rocket() {
    if (anim) anim->SetAnimation("boost_baloon_idle", true);
}

void Character::SetShieldOrder(int order) {
    if (shieldFX) shieldFX->sortingOrder = order + 3;
}

void Character::TogglePreBuffDisplay(bool classicMode) {
    // Played first, so that the balloon pose below can replace it when a rocket was bought
    // beforehand.
    IdleHome();
    if (!classicMode) {
        SetShown(shieldFX, false);
        SetShown(balloonFX, false);
        return;
    }
    const PlayerData& record = Controller().dataManager->playerData;
    // Outside classic mode the method has returned by now, hiding the effects but leaving shielded
    // as it was.
    shielded = record.preShielded;
    SetShown(shieldFX, shielded);
    SetShieldOrder(10);
    SetShown(balloonFX, record.preRocketed);
    if (record.preRocketed) Rocket();
}

void Character::ShieldBreak(const std::string& animationName) {
    if (animationName == "break") SetShown(shieldFX, false);
}

void Character::BalloonBreak(const std::string& animationName) {
    if (animationName == "break") SetShown(balloonFX, false);
}

void Character::SetSkin(const std::string& skinName, bool isSaveSkin) {
    if (anim) anim->SetSkin(skinName);
    // A saved skin goes into the player's record and updates the avatar. Otherwise it is only
    // worn, and the unlock effect plays for a second.
    if (isSaveSkin) {
        Controller().dataManager->playerData.PLAYER_SKIN = skinName;
        RoundLinks::Current().UpdateAvatar();
        return;
    }
    Show(unlockSkinVfx);
    StartSequence(HideUnlockVfx());
}

Sequence Character::HideUnlockVfx() {
    co_await Wait::Realtime(1);
    Hide(unlockSkinVfx);
}

// Contacts

void Character::OnCollisionEnter2D(const Collision2D& collision) {
    if (!Controller().started || !collision.gameObject) return;
    Block* block = collision.gameObject->GetComponent<Block>();
    if (!block) return;
    // Checked before the landing, because true means a challenge has just been won and this
    // contact must not score or bring another block.
    if (PassHighScoreLine()) return;

    // Touching an already landed block gives the jump back and picks a pose, but does not score,
    // extend the combo or spawn anything.
    if (block->neutralized) {
        allowJump = true;
        float distance = std::abs(transform().position().x - block->transform().position().x);
        if (distance >= 0.5f) {
            block->PlaceShaky();
            if (!anim || anim->CurrentAnimationName() != "start_shaky") Shaky();
        } else {
            block->PlaceNormal();
            // While the landing pose is still playing, repeated contacts neither restart it nor
            // raise the block count again.
            if (!anim || anim->CurrentAnimationName() != "start") ResetJump();
        }
        return;
    }
    // The block's own contact rule comes first whichever side hears of the contact first.
    block->Collide();
    Land(*block);
}

// Returns true only when passing the line wins a challenge. In an ordinary run it plays the effect
// and returns false, so the landing goes on. conquered keeps this to one pass, and being exactly
// level with the line does not count.
bool Character::PassHighScoreLine() {
    GameController& controller = Controller();
    GameObject* line = controller.highScoreLine.Get();
    if (!line || !line->activeInHierarchy() || conquered) return false;
    if (transform().position().y <= line->transform().position().y) return false;
    if (controller.score >= 20) controller.dataManager->canShowRatePopup = true;
    conquered = true;
    controller.HighScoreFX();
    if (controller.challengeType == 0) return false;
    controller.WinChallenge();
    return true;
}

void Character::Land(Block& block) {
    GameController& controller = Controller();
    RoundLinks& links = RoundLinks::Current();
    int scoreBefore = controller.score;
    // Uses the score from before this landing, so it must stay ahead of the code below that
    // changes it.
    SpawnCoinBagIfDue(scoreBefore);

    const char* quality = "perfect";
    // A finished slide is perfect without any look at the distance. Otherwise the block was caught
    // on its way and the offset decides: 0.49 is normal, 0.5 is shaky.
    if (block.isCentered) {
        links.PlayOneShot("2_TofuBound");
        controller.comboBlocks.emplace_back(&block);
        if (controller.challengeType == 0) {
            controller.AddGold(1);
            controller.CoinCollectFX();
            controller.ComboFX();
        }
        ResetJump();
    } else if (std::abs(transform().position().x - block.transform().position().x) < 0.5f) {
        quality = "normal";
        links.PlayOneShot("2_TofuBound2");
        block.PlaceNormal();
        BreakCombo();
        ResetJump();
        Hide(comboVFX);
    } else {
        quality = "shaky";
        links.PlayOneShot("5_GirlLand");
        BreakCombo();
        block.PlaceShaky();
        Shaky();
        Hide(comboVFX);
    }

    links.Landed(quality, static_cast<int>(controller.comboBlocks.size()));
    // Must come after Collide, which ignores a neutralized block and would leave this one without
    // physics. From here on, contacts with it take the short branch in OnCollisionEnter2D.
    block.neutralized = true;
    block.FkTheSticks();
    PickUp(block);
    // A rocket landing ends here. The lines below would give back the jump, sink the cat and spawn
    // a block during the flight; RocketSequence asks for the next block instead.
    if (block.isRocketBuff) return;

    allowJump = true;
    if (controller.challengeType == 0) {
        // It sinks with the tower; a challenge's tower stays and the cat climbs it.
        Vec3 at = transform().position();
        // Kept in tw so that a tap during these 0.2 s can stop it.
        tw = Tweens::Move(transform(), {at.x, at.y - controller.moveDownRange, 0}, 0.2f);
        tw->SetEase(Ease::Linear);
    }
    controller.UpdateScoreText(false);
    engine::Trace::Emit("landing", {{"quality", quality},
                 {"score", controller.score},
                 {"bonus", controller.lastBonus},
                 {"combo", static_cast<int>(controller.comboBlocks.size())},
                 {"gold", controller.dataManager->Gold()}});
    controller.SpawnNextBlock();
}

void Character::BreakCombo() {
    GameController& controller = Controller();
    // Stops all the controller's sequences, not just those of the combo, so anything that must
    // survive a broken combo has to start after this call.
    controller.StopAllSequences();
    controller.comboBlocks.clear();
    controller.ClearComboFX();
}

void Character::SpawnCoinBagIfDue(int scoreBefore) {
    if (scoreBefore < 1) return;
    GameController& controller = Controller();
    bool newPlayer = controller.dataManager->playerData.playedGames <= 10;
    // The key is the start of the score band. For a new player 1 to 10 gives 0 and 11 to 20 gives
    // 10; for others 1 to 50 gives 0 and 51 to 100 gives 50. Comparing it with the last key allows
    // one bag per band.
    int key = newPlayer ? 10 * ((scoreBefore - 1) / 10) : 50 * ((scoreBefore - 1) / 50);
    if (key == controller.lastCoinBag) return;
    // Experienced players get the bag only early in a band: 51 to 59 qualify, 60 does not.
    if (!newPlayer && scoreBefore - key >= 10) return;
    if (controller.spawner) controller.spawner->SpawnGoldBag();
    controller.lastCoinBag = key;
    engine::Trace::Emit("coin_bag", {{"score", scoreBefore}});
}

void Character::PickUp(Block& block) {
    GameController& controller = Controller();
    if (block.isShieldBuff) {
        shielded = true;
        if (shieldFX) {
            shieldFX->gameObject().SetActive(true);
            if (anim) shieldFX->sortingOrder = anim->sortingOrder;
            shieldFX->SetAnimation("idle", true);
        }
        engine::Trace::Emit("pickup", {{"kind", "shield"}, {"item", 0}});
    } else if (block.isRocketBuff) {
        // Land returns early for a rocket, so this stays off until the cat next touches a block.
        allowJump = false;
        engine::Trace::Emit("pickup", {{"kind", "rocket"}, {"item", 0}});
        RocketBuff();
    } else if (block.isSkinReward) {
        std::vector<const ItemData*> eligible = controller.EligibleRewardSkins();
        // The block was dressed as a gift when it entered, and the list may have emptied since. In
        // that case nothing is given.
        if (eligible.empty()) return;
        const ItemData& item = *eligible[Random::Range(0, static_cast<int>(eligible.size()))];
        // Also stops Block::Init from rolling further gift blocks while the reward is held.
        controller.skinReward = item;
        if (item.type == ItemType::PlayerSkin) {
            SetSkin(item.name, false);
        } else {
            controller.SetSkinBlocks(item.name, false);
        }
        engine::Trace::Emit("pickup", {{"kind", "gift"}, {"item", item.id}});
    }
}

// Trigger contacts count as hits whatever the cat's position on the block. The cleanup comes
// before the shield test, so both outcomes start with no tweens running and the combo gone.
void Character::OnTriggerEnter2D(Collider2D& other) {
    GameController& controller = Controller();
    if (!controller.started) return;
    Block* block = other.gameObject().GetComponent<Block>();
    if (!block) return;

    StopRoundEffects();
    block->neutralized = true;
    block->Hit();
    engine::Trace::Emit("hit", {{"shielded", shielded}});

    if (shielded) {
        ResetJump();
        if (shieldFX) shieldFX->SetAnimation("break", false);
        // Taken off the list before it is destroyed, so later walks over the blocks do not meet
        // it. The run goes on, and ShieldRespawn brings a replacement a second later.
        std::erase_if(controller.blocks, [block](const Ref<Block>& entry) { return entry.Get() == block; });
        Destroy(&block->gameObject());
        shielded = false;
        StartSequence(ShieldRespawn());
        return;
    }

    KnockOff(block->transform().position().x);
    if (!controller.classicMode) {
        if (auto* body = block->GetComponent<Rigidbody2D>()) body->SetBodyType(BodyType::Dynamic);
    }
}

void Character::FallOff(float fromX, const char* cause) {
    // KnockOff clears started, so a second report of the same fall does nothing.
    if (!Controller().started) return;
    StopRoundEffects();
    engine::Trace::Emit("fall", {{"cause", cause}});
    KnockOff(fromX);
}

// Ends the character's own sequences as well as the controller's. Callers must start theirs
// afterwards, as the shield and losing paths do, or they would be cancelled at once.
void Character::StopRoundEffects() {
    GameController& controller = Controller();
    Tweens::KillAll();
    StopAllSequences();
    controller.StopAllSequences();
    Hide(comboVFX);
    controller.comboBlocks.clear();
    controller.ClearComboFX();
}

void Character::KnockOff(float fromX) {
    // Cleared first, so that taps and contacts are ignored during the two seconds before OnLosing.
    Controller().started = false;
    RoundLinks& links = RoundLinks::Current();
    links.PlayOneShot("4_GirlHit");
    links.PlayOneShot("catcring");
    links.PauseMusic();
    if (rb) rb->SetBodyType(BodyType::Static);
    // A cat at x 0.3 hit from x 1 gives -0.7, so false and lose_L. Equal positions count as hit
    // from the left.
    Lose(transform().position().x - fromX >= 0);
    StartSequence(LoseSequence());
}

Sequence Character::ShieldRespawn() {
    co_await Wait::Seconds(1);
    if (Controller().spawner) Controller().spawner->SpawnBlock(false);
}

Sequence Character::LoseSequence() {
    co_await Wait::Seconds(2);
    Controller().OnLosing();
}

void Character::AnotherLife() {
    // Undoes the static body set by KnockOff, without which the cat could not fall or jump.
    // started is not restored here.
    if (rb) rb->SetBodyType(BodyType::Dynamic);
    ResetJump();
}

// Rocket balloon

void Character::RocketBuff() {
    GameController& controller = Controller();
    // Before the run starts the balloon is only noted on the controller, and neither flight nor
    // sequence begins.
    if (!controller.started) {
        controller.ballooned = true;
        return;
    }
    Rocket();
    if (balloonFX) {
        balloonFX->gameObject().SetActive(true);
        if (anim) balloonFX->sortingOrder = anim->sortingOrder;
        balloonFX->SetAnimation("idle", true);
    }
    Vec3 at = transform().position();
    Tweens::Move(transform(), {at.x, at.y + 1, at.z}, 0.1f)->OnComplete([this] {
        if (rb) {
            // Done when the lift ends: without gravity or leftover speed the cat hovers at its new
            // height. The controller's part of the flight and the timer start only from there.
            rb->SetVelocity({0, 0});
            rb->SetGravityScale(0);
        }
        Controller().RocketBuff();
        StartSequence(RocketSequence());
    });
}

Sequence Character::RocketSequence() {
    co_await Wait::Seconds(3);
    // Gravity returns after 3 s of hovering, and the next block is asked for a second later, which
    // gives the cat time to come down first.
    if (rb) rb->SetGravityScale(5);
    if (balloonFX) balloonFX->SetAnimation("break", true);
    co_await Wait::Seconds(1);
    if (Controller().spawner) Controller().spawner->SpawnBlock(false);
}
