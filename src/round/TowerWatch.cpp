/*
 * Checks after each frame's updates whether the run has reached a state it cannot continue from.
 * LateUpdate tests the cat first, then blocks that left the tower, then blocks that lie out of
 * reach, and acts on the first match only. All tests measure against the same tower top and view,
 * which shift with the run's mode and a challenge's climb.
 */
#include "round/TowerWatch.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Trace.h"
#include "engine/physics/BoxCollider2D.h"
#include "round/Block.h"
#include "round/ChallengeClimb.h"
#include "round/Character.h"
#include "round/GameController.h"
#include "round/Spawner.h"

using namespace engine;

namespace {
// Half the height of an object's solid box, world units.
float HalfHeight(GameObject& object) {
    // Trigger boxes are skipped, and abs keeps the result positive under a mirrored scale. Without
    // a solid box the result is 0, so the object's own position stands in for its edge.
    for (BoxCollider2D* box : object.GetComponents<BoxCollider2D>()) {
        if (!box->isTrigger()) return std::abs(box->size().y * object.transform().lossyScale().y) / 2;
    }
    return 0;
}

// A block of the run that is neither sliding nor landed on.
bool Waiting(const Block& block) { return !block.neutralized && !block.IsSliding(); }
}  // namespace

void TowerWatch::LateUpdate() {
    GameController* controller = GameController::Instance();
    if (!controller || !controller->started || !controller->character) return;
    Character& cat = *controller->character;
    if (CatFell(*controller)) {
        cat.FallOff(viewCentre.x, "fell");
        return;
    }
    // A replaced block ends the frame's checks, so the missed-block test waits until the next
    // frame.
    if (DropLostBlock(*controller)) return;
    if (const Block* missed = MissedBlock(*controller)) cat.FallOff(missed->transform().position().x, "missed");
}

bool TowerWatch::InView(Vec3 at, const GameController& controller) const {
    float centreY = viewCentre.y + (climb && controller.challengeType != 0 ? climb->ViewOffset() : 0.f);
    return std::abs(at.x - viewCentre.x) <= viewHalfSize.x && std::abs(at.y - centreY) <= viewHalfSize.y;
}

// With the default values a classic run's top is 0.8 and a gravity run's is 0.8 - 0.28 = 0.52.
// Once a challenge climb has begun to count as climbed, its own height takes over.
float TowerWatch::TowerTop(const GameController& controller) const {
    if (climb && controller.challengeType != 0 && climb->Climbed()) return climb->StandTop();
    return controller.classicMode ? towerTop : towerTop - gravityStartDrop;
}

bool TowerWatch::CatFell(GameController& controller) const {
    GameObject& cat = controller.character->gameObject();
    Vec3 at = cat.transform().position();
    float feet = at.y - HalfHeight(cat);
    // With the defaults the cat has fallen in a classic run once its feet are below 0.8 - 0.35 =
    // 0.45.
    return feet < TowerTop(controller) - fallDepth || !InView(at, controller);
}

bool TowerWatch::DropLostBlock(GameController& controller) {
    for (auto it = controller.blocks.begin(); it != controller.blocks.end(); ++it) {
        Block* block = it->Get();
        if (!block || !Waiting(*block)) continue;
        Vec3 at = block->transform().position();
        float top = at.y + HalfHeight(block->gameObject());
        // The block's upper edge is compared, so a block that is only partly below the limit is
        // kept.
        if (top >= TowerTop(controller) - fallDepth && InView(at, controller)) continue;
        Trace::Emit("block_lost", {{"x", at.x}, {"y", at.y}});
        // Erasing invalidates the iterator, which is why the function returns after one block; any
        // other lost block is handled in a later frame.
        controller.blocks.erase(it);
        Destroy(&block->gameObject());
        if (controller.spawner) controller.spawner->SpawnBlock(false);
        return true;
    }
    return false;
}

const Block* TowerWatch::MissedBlock(GameController& controller) const {
    for (const auto& entry : controller.blocks) {
        const Block* block = entry.Get();
        if (block && Waiting(*block) && block->RestedFor() >= missSeconds) return block;
    }
    return nullptr;
}
