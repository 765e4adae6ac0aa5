/*
 * Lifts the scene around a growing tower instead of lowering the tower. Begin records the starting
 * top and sets the goal line; each Follow measures the new top, raises the entry points at once
 * and sets new targets for the line and the view. LateUpdate then eases both towards those
 * targets, so the points jump while the picture glides. Begin must come before Follow, because
 * rises are measured from the top it stores.
 */
#include "round/ChallengeClimb.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "round/Backgrounds.h"
#include "round/Block.h"
#include "round/Character.h"
#include "round/GameController.h"
#include "round/Spawner.h"

using namespace engine;

namespace {
// The solid box of a block: its top and its height, world units.
bool SolidBox(const Block& block, float& top, float& height) {
    // Triggers are passed over and the first solid box decides. When there is none, the outputs
    // stay untouched and the caller has to skip the block.
    for (BoxCollider2D* box : block.gameObject().GetComponents<BoxCollider2D>()) {
        if (box->isTrigger()) continue;
        const Transform& at = block.transform();
        height = std::abs(box->size().y * at.lossyScale().y);
        top = at.position().y + box->offset().y + height / 2;
        return true;
    }
    return false;
}
}  // namespace

float ChallengeClimb::TowerTop(const GameController& controller) {
    float top = 0;
    bool any = false;
    for (const Ref<Block>& entry : controller.blocks) {
        const Block* block = entry.Get();
        float blockTop = 0, height = 0;
        if (!block || !block->neutralized || !SolidBox(*block, blockTop, height)) continue;
        // With a top of 3.12 so far, a falling block 0.78 high counts as 3.90, however high it
        // still is. The first counted block has nothing beneath it, so its own position is used.
        bool falling = block->rb && block->rb->bodyType() == BodyType::Dynamic;
        // A block still dropping onto the tower rests on the one before it.
        top = falling && any ? top + height : blockTop;
        any = true;
    }
    return top;
}

void ChallengeClimb::Begin(GameController& controller, int entries) {
    top_ = startTop_ = TowerTop(controller);
    climbed_ = false;
    viewTarget_ = viewShown_ = 0;
    catAbove_ = controller.character ? controller.character->transform().position().y - top_ : 0.3f;
    controller.highScoreCheck = true;  // the best-score line stays out of a challenge
    if (controller.spawner) {
        if (Transform* line = controller.spawner->SpawnHighScoreLine()) {
            line_ = &line->gameObject();
            controller.highScoreLine = line_;
        }
    }
    // One more than the script's entries, for the ordinary block that comes first.
    PlaceLine(controller, entries + 1);
    if (GameObject* line = line_.Get()) {
        Vec3 at = line->transform().position();
        // Put straight on its target, so the line does not glide in from where it was spawned.
        line->transform().SetPosition({at.x, lineTarget_, at.z});
    }
}

void ChallengeClimb::Follow(GameController& controller, int remaining) {
    float top = TowerTop(controller);
    float rise = top - top_;
    // The first rise is not trusted as a step. After that, with step at 0.78, a rise between 0.39
    // and 1.17 replaces it, while a rise of 0, as when no block was added, leaves it alone.
    if (climbed_ && rise > 0.5f * step && rise < 1.5f * step) step = rise;
    climbed_ = true;
    top_ = top;
    for (Transform* point : points) {
        if (!point) continue;
        Vec3 at = point->position();
        // Moved by the rise, not set to the top, so each point keeps its own height relative to
        // the tower.
        point->SetPosition({at.x, at.y + rise, at.z});
    }
    viewTarget_ = top_ - startTop_;
    PlaceLine(controller, remaining);
}

void ChallengeClimb::PlaceLine(GameController&, int remaining) {
    // Half a step below where the last entry leaves the cat: only its landing (or a script that
    // has run out) gets above it.
    lineTarget_ = top_ + catAbove_ + (static_cast<float>(remaining) - 0.5f) * step;
}

void ChallengeClimb::LateUpdate() {
    if (GameObject* line = line_.Get(); line && line->activeSelf()) {
        Vec3 at = line->transform().position();
        float y = at.y + (lineTarget_ - at.y) * 0.25f;
        if (std::abs(lineTarget_ - y) < 0.002f) y = lineTarget_;
        line->transform().SetPosition({at.x, y, at.z});
    }
    float left = viewTarget_ - viewShown_;
    if (left == 0) return;
    // A share of the remaining way never quite arrives, so the last 0.002 is taken in one go and
    // the zero test above can end the motion.
    float move = std::abs(left) < 0.002f ? left : left * followShare;
    viewShown_ += move;
    MoveView(move);
}

void ChallengeClimb::MoveView(float deltaY) {
    for (Transform* follower : followers) {
        if (!follower) continue;
        Vec3 at = follower->position();
        // Shifted by the difference, so movement a follower gets from elsewhere is kept.
        follower->SetPosition({at.x, at.y + deltaY, at.z});
    }
    if (backgrounds) backgrounds->Shift(deltaY);
}
