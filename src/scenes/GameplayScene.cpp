#include "scenes/GameplayScene.h"

#include <string>

#include "engine/BuildScope.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "round/AnimationPlayer.h"
#include "round/Block.h"
#include "round/Character.h"
#include "round/CoinBag.h"
#include "round/CoinFX.h"
#include "round/Combo.h"
#include "round/EffectPlayer.h"
#include "round/FailPopup.h"
#include "round/FillImage.h"
#include "round/GameController.h"
#include "round/PauseGame.h"
#include "round/Spawner.h"
#include "round/TextLabel.h"

using namespace engine;

namespace {

GameObject* Child(GameObject* parent, const std::string& name, Vec3 local = {}, bool active = true) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform().SetLocalPosition(local);
    object->SetActive(active);
    return object;
}

GameObject* Point(const std::string& name, Vec3 world) {
    GameObject* object = GameObject::Create(name);
    object->transform().SetPosition(world);
    return object;
}

AnimationPlayer* Animated(GameObject* object, const std::string& skin = {}) {
    auto* anim = object->AddComponent<AnimationPlayer>();
    anim->skin = skin;
    anim->defaultDuration = 0.3f;
    return anim;
}

EffectPlayer* Effect(GameObject* parent, const std::string& name, bool active = true) {
    return Child(parent, name, {}, active)->AddComponent<EffectPlayer>();
}

// A block: a solid box to land on and a slightly wider, slightly lower hit area on the same object.
Block* MakeBlock(GameObject* parent, const std::string& name, const GameplaySceneDef& def, float height,
                 BodyType bodyType) {
    GameObject* root = GameObject::Create(name, parent);
    auto* body = root->AddComponent<Rigidbody2D>();
    body->SetBodyType(bodyType);
    body->SetGravityScale(def.gravityScale);
    auto* solid = root->AddComponent<BoxCollider2D>();
    solid->SetSize({def.blockSize.x, height - def.contactSkin});
    solid->SetFriction(0.8f);
    auto* hitArea = root->AddComponent<BoxCollider2D>();
    hitArea->SetTrigger(true);
    hitArea->SetSize({def.blockSize.x + 2 * def.triggerMargin, height - def.triggerInset + def.triggerBelow});
    hitArea->SetOffset({0, -(def.triggerInset + def.triggerBelow) / 2});

    Block* block = root->AddComponent<Block>();
    block->rb = body;
    GameObject* looks = Child(root, "Looks");
    block->mirrored = looks;
    block->normalSkin = Child(looks, "Normal");
    block->anim = Animated(block->normalSkin, "tofu_0");
    block->shieldSkin = Child(looks, "Shield", {}, false);
    Animated(block->shieldSkin, "boost_shield");
    block->rocketSkin = Child(looks, "Rocket", {}, false);
    Animated(block->rocketSkin, "boost_fly");
    block->rewardSkin = Child(looks, "Gift", {}, false);
    Animated(block->rewardSkin, "boost_gift");
    float stickX = def.blockSize.x / 2 + 0.3f;
    block->stickLeft = Child(root, "StickLeft", {-stickX, 0, 0}, false);
    block->stickRight = Child(root, "StickRight", {stickX, 0, 0}, false);
    return block;
}

Prefab BlockTemplate(const std::string& name, const GameplaySceneDef& def, float height) {
    return {name, [name, def, height](GameObject* parent) {
                return &MakeBlock(parent, name, def, height, BodyType::Kinematic)->gameObject();
            }};
}

Prefab CrowTemplate(const GameplaySceneDef& def) {
    return {"Crow", [def](GameObject* parent) {
                GameObject* crow = GameObject::Create("Crow", parent);
                crow->AddComponent<Rigidbody2D>()->SetBodyType(BodyType::Kinematic);
                auto* hitArea = crow->AddComponent<CircleCollider2D>();
                hitArea->SetTrigger(true);
                hitArea->SetRadius(0.3f);
                crow->AddComponent<Block>();
                Animated(Child(crow, "Skeleton"))->SetAnimation("fly", true);
                (void)def;
                return crow;
            }};
}

Prefab CoinBagTemplate() {
    return {"CoinBag", [](GameObject* parent) {
                GameObject* bag = GameObject::Create("CoinBag", parent);
                auto* area = bag->AddComponent<BoxCollider2D>();
                area->SetTrigger(true);
                area->SetSize({0.5f, 0.5f});
                auto* coinBag = bag->AddComponent<CoinBag>();
                coinBag->mainBody = Effect(bag, "MainBody");
                coinBag->takenFX = Effect(bag, "TakenFX", false);
                return bag;
            }};
}

Prefab HighScoreLineTemplate() {
    return {"HighScoreLine", [](GameObject* parent) { return GameObject::Create("HighScoreLine", parent); }};
}

Character* MakeCharacter(const GameplaySceneDef& def) {
    GameObject* cat = Point("Cat", {0, def.towerTop + def.catSize.y / 2, 0});
    auto* body = cat->AddComponent<Rigidbody2D>();
    body->SetGravityScale(def.gravityScale);
    body->SetFreezeRotation(true);
    auto* box = cat->AddComponent<BoxCollider2D>();
    box->SetSize(def.catSize);
    box->SetFriction(0.8f);
    Character* character = cat->AddComponent<Character>();
    character->jumpStrength = def.jumpStrength;

    // Hierarchy order matters: the first animation is the cat, the first effect the skin burst.
    AnimationPlayer* skeleton = Animated(Child(cat, "Skeleton"), "cat_1");
    skeleton->durations = {{"start", 0.3f}, {"jump", 0.5f}, {"lose_L", 1}, {"lose_R", 1}};
    Effect(cat, "UnlockSkinVfx");
    character->comboVFX = Effect(cat, "ComboVFX", false);
    character->shieldFX = Animated(Child(cat, "ShieldFX", {}, false));
    character->shieldFX->durations = {{"break", 0.4f}};
    character->balloonFX = Animated(Child(cat, "BalloonFX", {0, 0.9f, 0}, false));
    character->balloonFX->durations = {{"break", 0.4f}};
    return character;
}

FailPopup* MakeFailPopup() {
    GameObject* popup = GameObject::Create("FailPopup");
    auto* fail = popup->AddComponent<FailPopup>();
    fail->cdTimeImg = Child(popup, "Countdown")->AddComponent<FillImage>();
    fail->continueBtn = Child(Child(popup, "ContinueGroup"), "ContinueBtn");
    fail->closeBtn = Child(Child(popup, "CloseGroup"), "CloseBtn");
    fail->failTitle = Child(popup, "FailTitle");
    popup->SetActive(false);
    return fail;
}

PauseGame* MakePauseGame() {
    GameObject* object = GameObject::Create("PauseGame");
    auto* pause = object->AddComponent<PauseGame>();
    pause->bg = Child(object, "Overlay", {}, false);
    pause->txtCount = Child(pause->bg, "CountText")->AddComponent<TextLabel>();
    return pause;
}

}  // namespace

GameplayScene GameplayScene::Build(const GameplaySceneDef& def) {
    BuildScope scope;
    World::Current().physics().SetGravity({0, def.worldGravity});
    GameplayScene scene;

    GameObject* camera = Point("Main Camera", {0, 0, -10});
    camera->AddComponent<Camera>()->orthographicSize = def.cameraSize;

    // The tower: initial blocks at local y = step × i − 2 steps, the top one's top at towerTop.
    float step = def.blockSize.y;
    float topLocal = step * static_cast<float>(def.initialBlocks - 1) - 2 * step + step / 2;
    GameObject* tower = Point("Tower", {0, def.towerTop - topLocal, 0});

    GameObject* controllerObject = GameObject::Create("GameController");
    GameController* controller = controllerObject->AddComponent<GameController>();
    controller->blockParent = &tower->transform();
    controller->moveDownRange = step;
    for (int i = 0; i < def.initialBlocks; ++i) {
        Block* block = MakeBlock(tower, "Block " + std::to_string(i), def, step, BodyType::Static);
        block->transform().SetLocalPosition({0, step * static_cast<float>(i) - 2 * step, 0});
        block->neutralized = true;  // part of the ground: never scores, never knocks
        block->isCentered = true;
        block->anim->sortingOrder = i;
        controller->blocks.emplace_back(block);
    }

    float goalY = def.towerTop + def.goalGap + step / 2;
    GameObject* spawnerObject = Point("Spawner", {0, def.towerTop + def.respawnHeight + def.catSize.y / 2, 0});
    Spawner* spawner = spawnerObject->AddComponent<Spawner>();
    spawner->spawnPoint1 = &Point("SpawnPoint1", {-def.slideDistance, goalY, 0})->transform();
    spawner->spawnPoint2 = &Point("SpawnPoint2", {def.slideDistance, goalY, 0})->transform();
    spawner->goalPoint = &Point("GoalPoint", {0, goalY, 0})->transform();
    float bagY = def.towerTop + def.catSize.y / 2 + step * static_cast<float>(def.coinBagSteps);
    spawner->coinBagPoint = &Point("CoinBagPoint", {0, bagY, 0})->transform();
    spawner->blockTemplate = BlockTemplate("Block", def, step);
    spawner->gravityBlockTemplate = BlockTemplate("GravityBlock", def, def.gravityBlockHeight);
    spawner->spikeBlockTemplate = BlockTemplate("SpikeBlock", def, def.gravityBlockHeight);
    spawner->ghostBlockTemplate = BlockTemplate("GhostBlock", def, def.gravityBlockHeight);
    spawner->crowTemplate = CrowTemplate(def);
    spawner->coinBagTemplate = CoinBagTemplate();
    spawner->highScoreLine = HighScoreLineTemplate();
    controller->spawner = spawner;

    // Effects and the round's texts.
    controller->scoreText = Child(nullptr, "ScoreText", {}, false)->AddComponent<TextLabel>();
    GameObject* comboLabel = Child(nullptr, "ComboFX", {}, false);
    controller->comboFX = comboLabel->AddComponent<Combo>();
    controller->comboFX->comboText = Child(comboLabel, "Text")->AddComponent<TextLabel>();
    controller->comboBGFX = Effect(nullptr, "ComboBGFX", false);
    GameObject* coin = Child(nullptr, "CoinCollectFX", {}, false);
    Animated(coin)->durations = {{"take", 0.6f}};
    coin->AddComponent<CoinFX>();
    controller->coinCollectFX = coin;
    controller->highScoreFX = Effect(nullptr, "HighScoreFX", false);
    controller->startIcon = Child(nullptr, "StartIcon", {}, false);
    controller->warningAd = Child(nullptr, "WarningAd", {}, false);
    controller->failPopup = MakeFailPopup();

    scene.controller = controller;
    scene.character = MakeCharacter(def);
    scene.spawner = spawner;
    scene.failPopup = controller->failPopup;
    scene.pauseGame = MakePauseGame();
    return scene;
}

void GameplayScene::Register(const GameplaySceneDef& def) {
    SceneManager::RegisterScene("Gameplay", [def] { Build(def); });
}
