/*
 * Puts the objects of a run into the scene by cloning prefabs at fixed entry points. Blocks and
 * crows appear only while the controller says the run is started, and they share its blockOrder
 * counter or this object's crow list. Crows go through three stages: a pattern first records every
 * flight, then launches each one when its turn comes, and the end of the last flight asks the
 * controller for the next block. Bots read the same crow list to time their jumps, so entries must
 * exist before the crows do.
 */
#include "round/Spawner.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/tween/Tweens.h"
#include "progress/DataManager.h"
#include "round/AnimationPlayer.h"
#include "round/Block.h"
#include "round/Character.h"
#include <algorithm>

#include "engine/Time.h"
#include "round/GameController.h"
#include "round/RoundLinks.h"
#include "round/SoundController.h"

using namespace engine;

void Spawner::Start() { gameController = GameController::Instance(); }

// Looks the controller up again while the cached pointer is null, so a call made before Start, or
// before a controller has registered, can still succeed later.
GameController* Spawner::Controller() {
    if (!gameController) gameController = GameController::Instance();
    return gameController;
}

// Returns null when the prefab is empty, so callers test the result before using it. Only the
// position is taken from the entry point.
GameObject* Spawner::Create(const Prefab& prefab, Transform& at) {
    if (!prefab) {
        Log::Warning(fmt::format("Spawner: no template \"{}\"", prefab.name));
        return nullptr;
    }
    GameController* controller = Controller();
    // The parent is optional: without a controller or a blockParent the object is created with a
    // null parent.
    GameObject* parent = controller && controller->blockParent ? &controller->blockParent->gameObject() : nullptr;
    GameObject* object = Instantiate(prefab, at.position(), parent);
    object->transform().SetRotation(0);
    return object;
}

Block* Spawner::SpawnBlock(bool rocketBuff) {
    GameController* controller = Controller();
    // Both entries are required even though one is used, because the side is drawn only after this
    // check.
    if (!controller || !controller->started || !spawnPoint1 || !spawnPoint2 || !goalPoint) return nullptr;
    bool left = Random::Range(0, 2) == 0;
    Transform& entry = left ? *spawnPoint1 : *spawnPoint2;
    GameObject* object = Create(controller->classicMode ? blockTemplate : gravityBlockTemplate, entry);
    Block* block = object ? object->GetComponent<Block>() : nullptr;
    if (!block) return nullptr;

    if (auto* first = object->GetComponentInChildren<AnimationPlayer>()) first->sortingOrder = controller->blockOrder;
    if (IsLive(block->anim)) {
        // A skin offered as this run's reward is shown on the blocks in place of the player's
        // chosen one, but only when the reward is a block skin.
        bool rewardIsBlockSkin = controller->skinReward && controller->skinReward->type == ItemType::TofuSkin;
        block->anim->SetSkin(rewardIsBlockSkin ? controller->skinReward->name
                                               : controller->dataManager->playerData.TOFU_SKIN);
    }
    block->Init(*goalPoint, left, rocketBuff);
    // Each block takes the current order and the character is put above it. With blockOrder 5 the
    // block gets 5, the counter becomes 6 and the character gets 7, so the next block, at 6, is
    // still drawn behind the character.
    ++controller->blockOrder;
    if (controller->character && controller->character->anim) {
        controller->character->anim->sortingOrder = controller->blockOrder + 1;
    }
    return block;
}

bool Spawner::RunStarted() {
    GameController* controller = Controller();
    return controller && controller->started;
}

// Type 2 sends crows and creates no block; 3 and 4 pick their own prefab, and any other value uses
// the plain block. The type argument matters only to crows, where it selects the pattern.
void Spawner::SpawnChallengeBlock(int challengeType, int type, bool left, float slideTime) {
    if (!RunStarted()) return;
    if (challengeType == 2) return SpawnCrow(left, type, slideTime);
    const Prefab& prefab = challengeType == 3 ? spikeBlockTemplate
                           : challengeType == 4 ? ghostBlockTemplate
                                                : blockTemplate;
    Transform* entry = left ? spawnPoint1 : spawnPoint2;
    if (!entry || !goalPoint) return;
    GameObject* object = Create(prefab, *entry);
    Block* block = object ? object->GetComponent<Block>() : nullptr;
    if (!block) return;
    // Dereferenced without a test because RunStarted has already found a controller.
    GameController& controller = *Controller();
    if (auto* first = object->GetComponentInChildren<AnimationPlayer>()) first->sortingOrder = controller.blockOrder;
    block->InitChallenge(*goalPoint, slideTime, left);
    ++controller.blockOrder;
    if (controller.character && controller.character->anim) controller.character->anim->sortingOrder = controller.blockOrder + 1;
    if (challengeType == 3) RoundLinks::Current().PlayOneShot(SoundController::SCAN);
    if (challengeType == 4) RoundLinks::Current().PlayOneShot(SoundController::SLICE_SFX);
}

void Spawner::SpawnCrow(bool left, int type, float time) {
    // A crow flies from one entry to the other, so both are needed whichever side it starts from.
    if (!spawnPoint1 || !spawnPoint2) return;
    StartSequence(CrowPattern(left, type, time));
}

// The crows of one pattern, all announced at once; a run that has stopped sends no more.
Sequence Spawner::CrowPattern(bool left, int type, float time) {
    // a is the starting side and b the opposite one; with left true the crows of a one-way pattern
    // fly from spawnPoint1 to spawnPoint2.
    Transform& a = left ? *spawnPoint1 : *spawnPoint2;
    Transform& b = left ? *spawnPoint2 : *spawnPoint1;
    switch (type) {
        case 1:
            Fly(Plan(a, b, time, 0), a, b, time, true);
            break;
        case 2:
            Fly(Plan(a, b, time, 0), a, b, time, false);
            Fly(Plan(b, a, time, 0), b, a, time, true);
            break;
        case 3: {
            // Both flights are recorded before the wait, so a reader of crows() can see the second
            // one while it is still 0.2 seconds away.
            int first = Plan(a, b, time, 0), second = Plan(b, a, time, 0.2f);
            Fly(first, a, b, time, false);
            co_await Wait::Realtime(0.2f);
            if (RunStarted()) Fly(second, b, a, time, true);
            break;
        }
        default: {
            int ids[3];
            // The three crows are recorded 0, 0.5 and 1 second ahead, matching the waits in the
            // loop below. Only the third is marked last.
            for (int i = 0; i < 3; ++i) ids[i] = Plan(a, b, time, 0.5f * static_cast<float>(i));
            for (int i = 0; i < 3; ++i) {
                if (i > 0) co_await Wait::Realtime(0.5f);
                if (!RunStarted()) co_return;
                Fly(ids[i], a, b, time, i == 2);
            }
            break;
        }
    }
}

// Flights are found again by id, since adding or erasing entries can move the others within the
// vector. At game time 10 a delay of 0.5 records a start of 10.5.
int Spawner::Plan(Transform& from, Transform& to, float time, float delay) {
    int id = nextCrowId_++;
    crows_.push_back({id, {}, from.position(), to.position(), Time::time() + delay, time});
    return id;
}

void Spawner::Fly(int id, Transform& from, Transform& to, float time, bool last) {
    // The entry can be gone if ClearCrows ran during the pattern's wait, so each use of it is
    // guarded.
    auto planned = std::find_if(crows_.begin(), crows_.end(), [id](const CrowFlight& flight) { return flight.id == id; });
    GameObject* crow = Create(crowTemplate, from);
    if (!crow) {
        if (planned != crows_.end()) crows_.erase(planned);
        return;
    }
    RoundLinks::Current().PlayOneShot(SoundController::BIRD_FLY_AWAY);
    Ref<GameObject> handle(crow);
    if (planned != crows_.end()) {
        planned->crow = handle;
        // The planned start was an estimate in game time while the pattern waits in real time; the
        // actual departure replaces it.
        planned->startTime = Time::time();
    }
    // Linear easing keeps the speed at distance divided by time, which is what Bot::TapForCrows
    // assumes when it predicts crossings.
    Tweens::Move(crow->transform(), to.position(), time)->SetEase(Ease::Linear).OnComplete([this, id, handle, last] {
        std::erase_if(crows_, [id](const CrowFlight& flight) { return flight.id == id; });
        // The handle is checked because the crow may have been destroyed before the flight
        // completes.
        if (GameObject* object = handle.Get()) Destroy(object);
        if (last && RunStarted()) Controller()->SpawnNextBlock();
    });
}

void Spawner::ClearCrows() {
    for (CrowFlight& flight : crows_) {
        // Flights still waiting to leave have a null handle, so they are merely dropped from the
        // list.
        if (GameObject* object = flight.crow.Get()) Destroy(object);
    }
    crows_.clear();
}

void Spawner::SpawnGoldBag() {
    if (coinBagPoint) Create(coinBagTemplate, *coinBagPoint);
}

Transform* Spawner::SpawnHighScoreLine() {
    if (!coinBagPoint) return nullptr;
    GameObject* line = Create(highScoreLine, *coinBagPoint);
    return line ? &line->transform() : nullptr;
}
