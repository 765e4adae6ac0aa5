#include "round/Spawner.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/tween/Tweens.h"
#include "progress/DataManager.h"
#include "round/AnimationPlayer.h"
#include "round/Block.h"
#include "round/Character.h"
#include "round/GameController.h"

using namespace engine;

void Spawner::Start() { gameController = GameController::Instance(); }

GameController* Spawner::Controller() {
    if (!gameController) gameController = GameController::Instance();
    return gameController;
}

GameObject* Spawner::Create(const Prefab& prefab, Transform& at) {
    if (!prefab) {
        Log::Warning(fmt::format("Spawner: no template \"{}\"", prefab.name));
        return nullptr;
    }
    GameController* controller = Controller();
    GameObject* parent = controller && controller->blockParent ? &controller->blockParent->gameObject() : nullptr;
    GameObject* object = Instantiate(prefab, at.position(), parent);
    object->transform().SetRotation(0);
    return object;
}

Block* Spawner::SpawnBlock(bool rocketBuff) {
    GameController* controller = Controller();
    if (!controller || !controller->started || !spawnPoint1 || !spawnPoint2 || !goalPoint) return nullptr;
    bool left = Random::Range(0, 2) == 0;
    Transform& entry = left ? *spawnPoint1 : *spawnPoint2;
    GameObject* object = Create(controller->classicMode ? blockTemplate : gravityBlockTemplate, entry);
    Block* block = object ? object->GetComponent<Block>() : nullptr;
    if (!block) return nullptr;

    if (auto* first = object->GetComponentInChildren<AnimationPlayer>()) first->sortingOrder = controller->blockOrder;
    if (IsLive(block->anim)) {
        bool rewardIsBlockSkin = controller->skinReward && controller->skinReward->type == ItemType::TofuSkin;
        block->anim->SetSkin(rewardIsBlockSkin ? controller->skinReward->name
                                               : controller->dataManager->playerData.TOFU_SKIN);
    }
    block->Init(*goalPoint, left, rocketBuff);
    ++controller->blockOrder;
    if (controller->character && controller->character->anim) {
        controller->character->anim->sortingOrder = controller->blockOrder + 1;
    }
    return block;
}

void Spawner::SpawnChallengeBlock(int challengeType, int type, bool left, float slideTime) {
    if (challengeType == 2) return SpawnCrow(left, type, slideTime);
    const Prefab& prefab = challengeType == 3 ? spikeBlockTemplate
                           : challengeType == 4 ? ghostBlockTemplate
                                                : blockTemplate;
    Transform* entry = left ? spawnPoint1 : spawnPoint2;
    if (!entry || !goalPoint) return;
    GameObject* object = Create(prefab, *entry);
    if (Block* block = object ? object->GetComponent<Block>() : nullptr) block->InitChallenge(*goalPoint, slideTime, left);
}

void Spawner::SpawnCrow(bool left, int type, float time) {
    if (!spawnPoint1 || !spawnPoint2) return;
    StartSequence(CrowPattern(left, type, time));
}

Sequence Spawner::CrowPattern(bool left, int type, float time) {
    Transform& a = left ? *spawnPoint1 : *spawnPoint2;
    Transform& b = left ? *spawnPoint2 : *spawnPoint1;
    switch (type) {
        case 1:
            Fly(a, b, time, true);
            break;
        case 2:
            Fly(a, b, time, false);
            Fly(b, a, time, true);
            break;
        case 3:
            Fly(a, b, time, false);
            co_await Wait::Realtime(0.2f);
            Fly(b, a, time, true);
            break;
        default:
            for (int i = 0; i < 3; ++i) {
                if (i > 0) co_await Wait::Realtime(0.5f);
                Fly(a, b, time, i == 2);
            }
            break;
    }
}

void Spawner::Fly(Transform& from, Transform& to, float time, bool last) {
    GameObject* crow = Create(crowTemplate, from);
    if (!crow) return;
    Ref<GameObject> handle(crow);
    Tweens::Move(crow->transform(), to.position(), time)->SetEase(Ease::Linear).OnComplete([this, handle, last] {
        if (GameObject* object = handle.Get()) Destroy(object);
        if (last && Controller()) Controller()->SpawnNextBlock();
    });
}

void Spawner::SpawnGoldBag() {
    if (coinBagPoint) Create(coinBagTemplate, *coinBagPoint);
}

Transform* Spawner::SpawnHighScoreLine() {
    if (!coinBagPoint) return nullptr;
    GameObject* line = Create(highScoreLine, *coinBagPoint);
    return line ? &line->transform() : nullptr;
}
