/*
 * Builds the gameplay world in code: camera, tower, spawner, backgrounds, effects, cat and popups,
 * with sizes and heights taken from one GameplaySceneDef. Small helpers attach a round handle and
 * the component that draws it to the same object, and Build wires the results into the
 * GameController. The order of steps matters, because later parts store pointers to earlier ones:
 * templates keep the goal point, and the climb keeps the points and effects it moves. Spawned
 * things are not built here but described as Prefab functions that run later, each on its own copy
 * of the definition.
 */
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
#include "engine/render/CameraShake.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TiledSpriteRenderer.h"
#include "engine/render/skeleton/SkeletonAnimation.h"
#include "platform/Settings.h"
#include "progress/DataManager.h"
#include "scenes/SeasonSettings.h"
#include "round/AnimationPlayer.h"
#include "round/Backgrounds.h"
#include "round/Block.h"
#include "round/ChallengeClimb.h"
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
#include "round/TowerWatch.h"
#include "round/TextLabel.h"
#include "scenes/DecorOnTower.h"
#include "scenes/DrawOrderFollower.h"
#include "scenes/EffectView.h"
#include "scenes/LoseTumble.h"
#include "scenes/GhostDrift.h"
#include "scenes/SkeletonView.h"
#include "scenes/ViewFit.h"

using namespace engine;

namespace {

// The object is switched off before the caller adds components, so everything on an inactive child
// is added while it is already hidden. A null parent is allowed and is how the texts and icons are
// made.
GameObject* Child(GameObject* parent, const std::string& name, Vec3 local = {}, bool active = true) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform().SetLocalPosition(local);
    object->SetActive(active);
    return object;
}

// Takes a world position and has no parent, unlike Child, whose position is relative to its
// parent.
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

// A world skeleton drawn for the round's handle on the same object.
SkeletonAnimation* Skeleton(AnimationPlayer* player, const std::string& file, float scale,
                            AnimationPlayer* orderSource = nullptr, int orderOffset = 0) {
    // With no order source the view's source stays null, and the drawing order is left to whoever
    // sets it on the player, as for the shield.
    GameObject& object = player->gameObject();
    auto* skeleton = object.AddComponent<SkeletonAnimation>();
    skeleton->SetSkeleton(file);
    skeleton->scale = scale;
    auto* view = object.AddComponent<SkeletonView>();
    view->orderSource = orderSource;
    view->orderOffset = orderOffset;
    // Binding comes last, when the skeleton has its file and scale and the view has its order
    // source.
    view->Bind(*player, *skeleton);
    return skeleton;
}

SpriteRenderer* WorldPicture(GameObject* object, const std::string& art, Vec2 size, int order) {
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->sprite = SpriteCache::Shared().Get(art);
    renderer->size = size;
    renderer->sortingOrder = order;
    return renderer;
}

// The round's effect handle drawn as particles and, optionally, a one-shot skeleton.
EffectView* EffectLook(EffectPlayer* effect, const ParticleSettings& settings, const std::string& sprite) {
    // Puts the view and the particles on the handle's own object, so hiding that object hides
    // both. An empty sprite name leaves the particle system's own sprite in place.
    GameObject& object = effect->gameObject();
    auto* view = object.AddComponent<EffectView>();
    view->effect = effect;
    auto* particles = object.AddComponent<ParticleSystem>();
    particles->settings = settings;
    if (!sprite.empty()) particles->sprite = SpriteCache::Shared().Get(sprite);
    view->particles = particles;
    return view;
}

// Needs a view from EffectLook. Nothing is played here: EffectView starts the animation when it
// sees a new play of the handle, and it skips an empty animation name.
void SkeletonBurst(EffectView* view, const std::string& file, const std::string& animation, float scale, bool loop) {
    auto* skeleton = view->gameObject().AddComponent<SkeletonAnimation>();
    skeleton->SetSkeleton(file);
    skeleton->scale = scale;
    view->skeleton = skeleton;
    view->animation = animation;
    view->loop = loop;
}

Color Hex(unsigned rgb) { return Color::Hex(rgb); }

// A short burst of sparkles around a point.
ParticleSettings SparkleBurst(int count, float speed, Color tint) {
    // Speeds spread from half the given value up to the value itself, so 3.2 gives 1.6 to 3.2. The
    // end colour keeps the tint and only drops its alpha to 0, so sparkles fade without changing
    // hue. Playing on enable is off because EffectView starts the burst.
    ParticleSettings burst;
    burst.duration = 1;
    burst.playOnEnable = false;
    burst.bursts = {{0, count}};
    burst.lifetimeMin = 0.45f;
    burst.lifetimeMax = 0.8f;
    burst.speedMin = speed * 0.5f;
    burst.speedMax = speed;
    burst.gravity = {0, -1.5f};
    burst.drag = 2.5f;
    burst.startSize = 0.22f;
    burst.endSize = 0.04f;
    burst.startColor = tint;
    burst.endColor = {tint.r, tint.g, tint.b, 0};
    burst.rotationSpeedMin = -180;
    burst.rotationSpeedMax = 180;
    return burst;
}

// A block: a solid box to land on and a slightly wider, slightly lower hit area on the same object.
Block* MakeBlock(GameObject* parent, const std::string& name, const GameplaySceneDef& def, float height,
                 BodyType bodyType, const BlockBodyDef& physics, const std::string& normalLook = "tofu_0") {
    // The root holds the body, both colliders and the sticks, while the pictures sit under a
    // separate child. Scaling or mirroring the pictures therefore leaves the physics shape alone.
    GameObject* root = GameObject::Create(name, parent);
    auto* body = root->AddComponent<Rigidbody2D>();
    body->SetBodyType(bodyType);
    body->SetGravityScale(def.gravityScale);
    body->SetFreezeRotation(physics.freezeRotation);
    body->SetFreezePositionX(physics.freezePositionX);
    body->SetMass(physics.mass);
    auto* solid = root->AddComponent<BoxCollider2D>();
    // The solid box is shorter than the block by one contact skin, so blocks stacked a full height
    // apart do not touch. With height 1 and skin 0.02 the box is 0.98 high and the gap between
    // neighbours is 0.02. Half of that skin comes back in the crow's drop and in the climb's step.
    solid->SetSize({def.blockSize.x, height - def.contactSkin});
    solid->SetFriction(physics.friction);
    solid->SetBounciness(physics.bounciness);
    auto* hitArea = root->AddComponent<BoxCollider2D>();
    hitArea->SetTrigger(true);
    hitArea->SetSize({def.blockSize.x + 2 * def.triggerMargin, height - def.triggerInset + def.triggerBelow});
    // Size and offset together place the top edge triggerInset under the block's top and the
    // bottom edge triggerBelow under its bottom. With height 1, inset 0.1 and below 0.2, the size
    // is 1.1 and the centre -0.15, so the area runs from -0.7 to 0.4. Change both lines together,
    // or the edges drift.
    hitArea->SetOffset({0, -(def.triggerInset + def.triggerBelow) / 2});

    Block* block = root->AddComponent<Block>();
    block->rb = body;
    block->settleSeconds = physics.settleSeconds;
    // The pitch is the block's own height, or 0 when its body definition has no settling time.
    block->settlePitch = physics.settleSeconds > 0 ? height : 0;
    GameObject* looks = Child(root, "Looks");
    block->mirrored = looks;
    // The art is squashed onto the step so that stacked blocks meet without overlapping.
    Vec3 lookScale{def.blockLookScale.x, def.blockLookScale.y * height / def.blockSize.y, 1};
    // Makes one hidden alternative look with its own player and skeleton, already set to idle. The
    // scale goes on each look rather than on their parent, which leaves the parent's scale free.
    auto look = [&](const std::string& name, const std::string& skin, bool active) {
        GameObject* object = Child(looks, name, {}, active);
        object->transform().SetLocalScale(lookScale);
        AnimationPlayer* player = Animated(object, skin);
        Skeleton(player, "skeletons/tofu", 1)->SetAnimation("idle", true);
        return player;
    };
    block->normalSkin = Child(looks, "Normal");
    block->normalSkin->transform().SetLocalScale(lookScale);
    // This player is the one the sticks follow and the one whose sorting order Build sets, so it
    // stands for the whole block in drawing order.
    block->anim = Animated(block->normalSkin, normalLook);
    Skeleton(block->anim, "skeletons/tofu", 1)->SetAnimation("idle", true);
    block->shieldSkin = &look("Shield", "boost_shield", false)->gameObject();
    block->rocketSkin = &look("Rocket", "boost_fly", false)->gameObject();
    block->rewardSkin = &look("Gift", "boost_gift", false)->gameObject();

    // The sticks go into the block's sides and are drawn just behind it.
    float stickX = def.blockSize.x / 2 + def.stickSize.x / 2 - 0.3f;
    // The sticks' centre distance leaves 0.3 of each stick inside the block. For a block 2 wide
    // and a stick 3 long it is 1 + 1.5 - 0.3 = 2.2, so the inner end lies at 0.7 while the block's
    // side is at 1.
    auto stick = [&](const std::string& name, const std::string& art, float x) {
        GameObject* object = Child(root, name, {x, 0, 0}, false);
        auto* follower = object->AddComponent<DrawOrderFollower>();
        follower->source = block->anim;
        // The order 0 is only a starting value: the follower replaces it with the block's order
        // minus 1.
        follower->drawer = WorldPicture(object, art, def.stickSize, 0);
        follower->offset = -1;
        return object;
    };
    block->stickLeft = stick("StickLeft", "world/stick_left", -stickX);
    block->stickRight = stick("StickRight", "world/stick_right", stickX);
    return block;
}

// sticksFrom: where a block's sticks leave from when nothing else says (a challenge block's).
Prefab BlockTemplate(const std::string& name, const GameplaySceneDef& def, float height, const BlockBodyDef& physics,
                     Transform* sticksFrom, const std::string& look = "tofu_0") {
    // The function runs at each spawn, long after this call returns, so the definition and names
    // are captured by value. The stick origin is captured as a plain pointer, so that transform
    // has to exist for as long as blocks are spawned.
    return {name, [name, def, height, physics, look, sticksFrom](GameObject* parent) {
                Block* block = MakeBlock(parent, name, def, height, BodyType::Kinematic, physics, look);
                block->spawnPoint = sticksFrom;
                return &block->gameObject();
            }};
}

// A challenge block of kind 3 or 4: a gravity-size block in its kind's look; the ghost drifts.
Prefab ChallengeBlockTemplate(const std::string& name, const GameplaySceneDef& def, const std::string& look,
                              Transform* sticksFrom) {
    return {name, [name, def, look, sticksFrom](GameObject* parent) {
                Block* block = MakeBlock(parent, name, def, def.gravityBlockHeight, BodyType::Kinematic, def.challengeBody, look);
                block->spawnPoint = sticksFrom;
                // Has to follow MakeBlock, which may have set the pitch to the block's height.
                block->settlePitch = 0;  // the climb's steps are its own, not the tower's
                if (look == "ghost") {
                    auto* drift = block->normalSkin->AddComponent<GhostDrift>();
                    // MakeBlock has already put the skeleton on the normal look, so the lookup
                    // finds it here.
                    drift->skeleton = block->normalSkin->GetComponent<SkeletonAnimation>();
                }
                return &block->gameObject();
            }};
}

// The crow flies through the entry points, which stand above the top by half a block and the
// goal gap; its body hangs lower, at the cat's legs.
Prefab CrowTemplate(const GameplaySceneDef& def) {
    // Cancels the entry points' height, so that crowFlight is measured from the top block's solid
    // top. With gap 0.5, block 1, skin 0.02 and flight 0.6, the drop is 0.6 - 1.01 = -0.41. The
    // root flies 1.0 above the tower top and the body 0.59, which is 0.6 over the solid box.
    float drop = def.crowFlight - (def.goalGap + def.blockSize.y / 2 + def.contactSkin / 2);
    return {"Crow", [def, drop](GameObject* parent) {
                GameObject* crow = GameObject::Create("Crow", parent);
                crow->AddComponent<Rigidbody2D>()->SetBodyType(BodyType::Kinematic);
                auto* hitArea = crow->AddComponent<CircleCollider2D>();
                hitArea->SetTrigger(true);
                hitArea->SetRadius(def.crowRadius);
                // The hit circle and the picture share the same drop; moving one without the other
                // would make hits miss what is seen.
                hitArea->SetOffset({0, drop});
                // None of this Block's fields are filled in here: it gets no looks, sticks or
                // stick origin, unlike the blocks from MakeBlock.
                crow->AddComponent<Block>();
                AnimationPlayer* player = Animated(Child(crow, "Skeleton", {0, drop, 0}));
                player->sortingOrder = def.frontOrder;
                Skeleton(player, "skeletons/crow", def.crowScale);
                player->SetAnimation("fly", true);
                // Skeleton added the view just above, so this lookup must stay after that call.
                player->gameObject().GetComponent<SkeletonView>()->faceTravel = true;
                return crow;
            }};
}

Prefab CoinBagTemplate(const GameplaySceneDef& def) {
    return {"CoinBag", [def](GameObject* parent) {
                GameObject* bag = GameObject::Create("CoinBag", parent);
                auto* area = bag->AddComponent<BoxCollider2D>();
                area->SetTrigger(true);
                area->SetSize({0.5f, 0.5f});
                auto* coinBag = bag->AddComponent<CoinBag>();
                coinBag->mainBody = Effect(bag, "MainBody");
                coinBag->mainBody->transform().SetLocalPosition({0, -0.3f, 0});
                // Starts from the burst settings and turns them into a steady trickle by clearing
                // the burst and setting a rate. Lifetimes stay at 0.45 to 0.8 seconds, so at 3 per
                // second about one or two glints are visible at a time.
                ParticleSettings glints = SparkleBurst(0, 0.4f, Hex(0xfff3b0));
                glints.looping = true;
                // The glints start as soon as the bag is shown, but EffectView still stops them
                // once the handle is not playing.
                glints.playOnEnable = true;
                glints.bursts.clear();
                glints.rateOverTime = 3;
                glints.gravity = {0, 0.3f};
                glints.emitterSize = {0.6f, 0.6f};
                glints.startSize = 0.16f;
                EffectView* body = EffectLook(coinBag->mainBody, glints, "fx/sparkle");
                SkeletonBurst(body, "skeletons/coin_bag", "idle", def.coinBagScale, true);
                body->particles->sortingOrder = def.frontOrder;
                body->skeleton->sortingOrder = def.frontOrder;
                coinBag->takenFX = Effect(bag, "TakenFX", false);
                // Same offset as the main body, so the taken animation appears exactly where the
                // idle bag was.
                coinBag->takenFX->transform().SetLocalPosition({0, -0.3f, 0});
                EffectView* taken = EffectLook(coinBag->takenFX, SparkleBurst(14, 3.2f, Hex(0xffd54a)), "fx/coin_small");
                SkeletonBurst(taken, "skeletons/coin_bag", "taken", def.coinBagScale, false);
                // The flying coins are drawn one step above the bag they come out of.
                taken->particles->sortingOrder = def.frontOrder + 1;
                taken->skeleton->sortingOrder = def.frontOrder;
                return bag;
            }};
}

// The best-score marker: a dashed golden line across the view, behind the tower.
Prefab HighScoreLineTemplate(const GameplaySceneDef& def) {
    return {"HighScoreLine", [def](GameObject* parent) {
                GameObject* line = GameObject::Create("HighScoreLine", parent);
                WorldPicture(Child(line, "Line"), "world/highscore_line", def.highScoreLineSize, def.highScoreLineOrder);
                return line;
            }};
}

Character* MakeCharacter(const GameplaySceneDef& def, GameObject*& coinCollectFX) {
    // The collider is centred on this object, so half the cat's height puts its bottom at
    // towerTop. That is half a contact skin above the top block's solid box, so the cat starts
    // clear of it rather than inside it.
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
    // The cat wears the equipped skin; its clip lengths come from the skeleton file.
    float feet = -def.catSize.y / 2;
    // The skin is read once, while the scene is built. The picture is lowered by half the
    // collider's height, so the skeleton's origin is at the cat's feet.
    AnimationPlayer* skeleton = Animated(Child(cat, "Skeleton", {0, feet, 0}), DataManager::Instance().playerData.PLAYER_SKIN);
    Skeleton(skeleton, "skeletons/cat", def.catScale);
    // Knocked off, the picture tumbles out of the view; the body stays for the round's rules.
    skeleton->gameObject().AddComponent<LoseTumble>()->player = skeleton;

    // Left active, unlike the combo effect below, and still silent at first because its burst does
    // not play on enable.
    EffectPlayer* unlock = Effect(cat, "UnlockSkinVfx");
    unlock->transform().SetLocalPosition({0, 0.2f, 0});
    EffectView* unlockLook = EffectLook(unlock, SparkleBurst(24, 3.5f, Hex(0xfff0a8)), "fx/sparkle");
    SkeletonBurst(unlockLook, "skeletons/unlock_burst", "burst", def.burstScale, false);
    unlockLook->orderSource = skeleton;
    unlockLook->orderOffset = 1;

    character->comboVFX = Effect(cat, "ComboVFX", false);
    ParticleSettings trail;
    trail.duration = 0.7f;
    trail.playOnEnable = false;
    // At 45 per second and lifetimes of 0.3 to 0.55 seconds, roughly 14 to 25 particles are alive
    // at once while the trail runs.
    trail.rateOverTime = 45;
    trail.lifetimeMin = 0.3f;
    trail.lifetimeMax = 0.55f;
    trail.speedMin = 0.2f;
    trail.speedMax = 0.8f;
    trail.gravity = {0, 0};
    trail.emitterSize = {0.5f, 0.6f};
    trail.startSize = 0.32f;
    trail.endSize = 0.06f;
    trail.startColor = Hex(0xffe27a);
    trail.endColor = {1, 0.75f, 0.85f, 0};
    EffectView* trailLook = EffectLook(character->comboVFX, trail, "fx/combo_trail");
    trailLook->orderSource = skeleton;
    // One order behind the cat, so the trail never covers it; the unlock burst uses +1 to be drawn
    // in front.
    trailLook->orderOffset = -1;

    // The shield's order is set by the round; the balloon hangs at the cat's own order.
    character->shieldFX = Animated(Child(cat, "ShieldFX", {0, feet - 0.04f, 0}, false));
    Skeleton(character->shieldFX, "skeletons/shield", def.catScale);
    // The balloon floats beside the cat's ear, clear of the score above the tower.
    character->balloonFX = Animated(Child(cat, "BalloonFX", {0.42f, feet + 0.3f, 0}, false));
    Skeleton(character->balloonFX, "skeletons/balloon", def.catScale * 0.8f, skeleton, 1);

    // The coin of a perfect landing pops over the cat's head.
    GameObject* coin = Child(cat, "CoinCollectFX", {0.62f, feet + 1.0f, 0}, false);
    AnimationPlayer* coinPlayer = Animated(coin);
    // A fixed front order rather than the cat's, so the coin does not sink behind blocks as the
    // cat's order changes.
    coinPlayer->sortingOrder = def.frontOrder;
    Skeleton(coinPlayer, "skeletons/coin_fx", def.catScale * 1.1f);
    coin->AddComponent<CoinFX>();
    // Handed back through the reference because the controller, not the character, keeps this
    // object.
    coinCollectFX = coin;
    return character;
}

FailPopup* MakeFailPopup() {
    GameObject* popup = GameObject::Create("FailPopup");
    auto* fail = popup->AddComponent<FailPopup>();
    fail->cdTimeImg = Child(popup, "Countdown")->AddComponent<FillImage>();
    fail->continueBtn = Child(Child(popup, "ContinueGroup"), "ContinueBtn");
    fail->closeBtn = Child(Child(popup, "CloseGroup"), "CloseBtn");
    fail->failTitle = Child(popup, "FailTitle");
    // Only the root is hidden; the children stay active themselves and appear together with it.
    popup->SetActive(false);
    return fail;
}

PauseGame* MakePauseGame() {
    GameObject* object = GameObject::Create("PauseGame");
    auto* pause = object->AddComponent<PauseGame>();
    // Only the overlay is hidden. The root stays active, so PauseGame itself sits on an active
    // object.
    pause->bg = Child(object, "Overlay", {}, false);
    pause->txtCount = Child(pause->bg, "CountText")->AddComponent<TextLabel>();
    return pause;
}

// World y of the top edge of what the camera shows on the current screen.
float ViewTop(const GameplaySceneDef& def) {
    float half = ViewFit::SizeFor(def.cameraSize, def.viewHalfWidth, static_cast<float>(Screen::width()),
                                  static_cast<float>(Screen::height()));
    // The bottom of the view is held at -cameraSize and extra height goes upward. With cameraSize
    // 5 and a fitted half height of 6, the view runs from -5 to 7. When the fit changes nothing,
    // the top is simply cameraSize.
    return -def.cameraSize + 2 * half;
}

// The layers behind the tower and their colour sets (pastel tints over grey art).
Backgrounds* MakeBackgrounds(const GameplaySceneDef& def) {
    GameObject* root = GameObject::Create("Backgrounds");
    auto* backgrounds = root->AddComponent<Backgrounds>();
    GameObject* back = Child(root, "BackBackground", {0, def.coverCenterY, 0});
    backgrounds->backBackground = WorldPicture(back, "world/bg_back", def.backBackgroundSize, def.backOrder);
    GameObject* slide = Child(root, "SlideBackground");
    backgrounds->slideBackground = WorldPicture(slide, "world/bg_slide_tile", def.slideBackgroundSize, def.slideOrder);
    backgrounds->slideBackground->tileSize = def.slideTileSize;
    // Soft clouds drift with the slide background.
    auto* clouds = Child(slide, "Clouds")->AddComponent<TiledSpriteRenderer>();
    clouds->sprite = SpriteCache::Shared().Get("world/cloud_tile");
    clouds->size = def.slideBackgroundSize;
    clouds->tileSize = {4.05f, 4.05f};
    clouds->color = {1, 1, 1, 0.8f};
    // Being a child of the slide object moves the clouds with it, and one order higher keeps them
    // over its tiles.
    clouds->sortingOrder = def.slideOrder + 1;

    // The colours are only stored here as pairs; neither renderer is tinted while building.
    Backgrounds& b = *backgrounds;
    b.bg1 = Hex(0xfde8ef), b.back1 = Hex(0xf7d5e2);
    b.bg2 = Hex(0xe5f3fd), b.back2 = Hex(0xcfe5f7);
    b.bg3 = Hex(0xe8f8ec), b.back3 = Hex(0xd0eed9);
    b.bg4 = Hex(0xfff3dc), b.back4 = Hex(0xfbe3bd);
    b.hallo1 = Hex(0xefe2fb), b.backHallo1 = Hex(0xdccaf2);
    b.hallo2 = Hex(0xffe6cf), b.backHallo2 = Hex(0xf9cfae);
    b.hallo3 = Hex(0xe2dcf0), b.backHallo3 = Hex(0xc9bfe0);
    b.hallo4 = Hex(0xf6d9e6), b.backHallo4 = Hex(0xe8bcd0);
    b.xmas1 = Hex(0xe6f4ff), b.backXmas1 = Hex(0xcfe6f9);
    b.xmas2 = Hex(0xe7f6ea), b.backXmas2 = Hex(0xcdeccf);
    b.xmas3 = Hex(0xfde6e6), b.backXmas3 = Hex(0xf5cccc);
    b.xmas4 = Hex(0xfff6df), b.backXmas4 = Hex(0xf7e6bb);
    b.comboBG = Hex(0xfff1b8), b.backCombo = Hex(0xffdf8a);

    // Snow falls over the whole view; it starts already falling.
    GameObject* snow = Child(root, "SnowVFX", {0, ViewTop(def) + 0.5f, 0}, false);
    auto* flakes = snow->AddComponent<ParticleSystem>();
    ParticleSettings& fall = flakes->settings;
    fall.duration = 10;
    fall.looping = true;
    // Long lives keep the rate low: 7 per second for 13 to 16 seconds gives about 91 to 112 flakes
    // in the air.
    fall.rateOverTime = 7;
    fall.lifetimeMin = 13;
    fall.lifetimeMax = 16;
    fall.speedMin = 0.6f;
    fall.speedMax = 1.1f;
    fall.direction = -90;
    fall.spread = 30;
    fall.emitterSize = {def.slideBackgroundSize.x, 0.2f};
    fall.gravity = {0, 0};
    fall.startSize = 0.16f;
    fall.endSize = 0.12f;
    fall.startColor = {1, 1, 1, 0.95f};
    fall.endColor = {1, 1, 1, 0.6f};
    fall.rotationSpeedMin = -40;
    fall.rotationSpeedMax = 40;
    flakes->sprite = SpriteCache::Shared().Get("fx/snowflake");
    flakes->sortingOrder = def.snowOrder;
    backgrounds->snowVFX = snow;
    return backgrounds;
}

// Stars and hearts rising behind the tower during a long combo.
EffectPlayer* MakeComboParticles(const GameplaySceneDef& def) {
    EffectPlayer* effect = Effect(nullptr, "ComboBGFX", false);
    // Starts 0.3 below the bottom of the view, so stars rise into the picture instead of appearing
    // in it.
    effect->transform().SetPosition({0, -def.cameraSize - 0.3f, 0});
    ParticleSettings rise;
    rise.duration = 2;
    rise.looping = true;
    rise.playOnEnable = true;
    // With lifetimes of 4 to 6 seconds this keeps about 36 to 54 stars up; the hearts' rate of 5
    // adds 20 to 30.
    rise.rateOverTime = 9;
    rise.lifetimeMin = 4;
    rise.lifetimeMax = 6;
    rise.speedMin = 1.6f;
    rise.speedMax = 3;
    rise.direction = 90;
    rise.spread = 20;
    rise.emitterSize = {def.slideBackgroundSize.x, 0.2f};
    rise.gravity = {0, 0};
    rise.startSize = 0.42f;
    rise.endSize = 0.2f;
    rise.startColor = {1, 1, 1, 0.9f};
    rise.endColor = {1, 1, 1, 0};
    rise.rotationSpeedMin = -60;
    rise.rotationSpeedMax = 60;
    EffectView* stars = EffectLook(effect, rise, "fx/combo_star");
    stars->particles->sortingOrder = def.comboParticlesOrder;
    // A second emitter of hearts on a child, shown and hidden with the first.
    auto* hearts = Child(&effect->gameObject(), "Hearts")->AddComponent<ParticleSystem>();
    // Copies the finished star settings, so it must come after all of them are set. No EffectView
    // drives the hearts, which is why playing on enable matters: showing the object is what starts
    // them.
    hearts->settings = rise;
    hearts->settings.rateOverTime = 5;
    hearts->sprite = SpriteCache::Shared().Get("fx/combo_heart");
    hearts->sortingOrder = def.comboParticlesOrder;
    return effect;
}

// The burst where the cat passes its best score.
EffectPlayer* MakeHighScoreBurst(const GameplaySceneDef& def) {
    EffectPlayer* effect = Effect(nullptr, "HighScoreFX", false);
    effect->transform().SetPosition({0, def.towerTop + 0.6f, 0});
    EffectView* view = EffectLook(effect, SparkleBurst(36, 5, Hex(0xffe066)), "fx/combo_star");
    SkeletonBurst(view, "skeletons/highscore_burst", "burst", def.burstScale * 1.4f, false);
    // The flying stars are drawn over the skeleton burst, and both over things at the plain front
    // order, such as the crow and the coin.
    view->particles->sortingOrder = def.frontOrder + 2;
    view->skeleton->sortingOrder = def.frontOrder + 1;
    return effect;
}

}  // namespace

GameplayScene GameplayScene::Build(const GameplaySceneDef& def) {
    // Lives until Build returns, so it spans the creation of every object below.
    BuildScope scope;
    World::Current().physics().SetGravity({0, def.worldGravity});
    SeasonSettings::Apply();
    GameplayScene scene;

    GameObject* camera = Point("Main Camera", {0, 0, -10});
    auto* lens = camera->AddComponent<Camera>();
    lens->orthographicSize = def.cameraSize;
    lens->backgroundColor = Hex(0xfde8ef);
    camera->AddComponent<CameraShake>();
    auto* fit = camera->AddComponent<ViewFit>();
    // These are the same two limits ViewTop passes to ViewFit::SizeFor, so the snow's start height
    // agrees with what the camera shows.
    fit->halfHeight = def.cameraSize;
    fit->halfWidth = def.viewHalfWidth;

    // The tower: initial blocks at local y = step × i − 2 steps, the top one's top at towerTop.
    float step = def.blockSize.y;
    // With a step of 1 and 5 blocks this is 4 - 2 + 0.5 = 2.5: the top block's centre is at local
    // 2 and its top half a step higher. Placing the tower at towerTop - 2.5 then puts that top
    // exactly at towerTop, whatever the number of blocks.
    float topLocal = step * static_cast<float>(def.initialBlocks - 1) - 2 * step + step / 2;
    GameObject* tower = Point("Tower", {0, def.towerTop - topLocal, 0});

    GameObject* controllerObject = GameObject::Create("GameController");
    GameController* controller = controllerObject->AddComponent<GameController>();
    controller->blockParent = &tower->transform();
    controller->moveDownRange = step;
    for (int i = 0; i < def.initialBlocks; ++i) {
        // The starting blocks are static, while the spawned ones from the templates are kinematic.
        Block* block = MakeBlock(tower, "Block " + std::to_string(i), def, step, BodyType::Static, def.classicBody);
        block->transform().SetLocalPosition({0, step * static_cast<float>(i) - 2 * step, 0});
        block->neutralized = true;  // part of the ground: never scores, never knocks
        block->isCentered = true;
        // Higher blocks are drawn over lower ones. The list is filled from the bottom up, so the
        // last entry is the block the cat stands on.
        block->anim->sortingOrder = i;
        controller->blocks.emplace_back(block);
    }

    // The centre height of a block whose bottom hangs goalGap over the tower. With the top at 0,
    // gap 0.5 and step 1 it is 1. Both entry points share this height, so the path from either
    // side to the goal is level.
    float goalY = def.towerTop + def.goalGap + step / 2;
    // Half the cat's height is included, so a cat centred here has its feet respawnHeight above
    // the tower.
    GameObject* spawnerObject = Point("Spawner", {0, def.towerTop + def.respawnHeight + def.catSize.y / 2, 0});
    Spawner* spawner = spawnerObject->AddComponent<Spawner>();
    spawner->spawnPoint1 = &Point("SpawnPoint1", {-def.slideDistance, goalY, 0})->transform();
    spawner->spawnPoint2 = &Point("SpawnPoint2", {def.slideDistance, goalY, 0})->transform();
    spawner->goalPoint = &Point("GoalPoint", {0, goalY, 0})->transform();
    // Counts whole steps up from the centre of a cat standing on the tower, so with coinBagSteps 2
    // the bag is two blocks above that centre.
    float bagY = def.towerTop + def.catSize.y / 2 + step * static_cast<float>(def.coinBagSteps);
    spawner->coinBagPoint = &Point("CoinBagPoint", {0, bagY, 0})->transform();
    // The goal point must already exist: the template copies its pointer now, not when a block is
    // spawned.
    spawner->blockTemplate = BlockTemplate("Block", def, step, def.classicBody, spawner->goalPoint);
    spawner->gravityBlockTemplate = BlockTemplate("GravityBlock", def, def.gravityBlockHeight, def.gravityBody, spawner->goalPoint);
    // Challenge kind 3 is the ghost kind and 4 the spike kind, while the spawner copies the spike
    // slot for kind 3 and the ghost slot for kind 4: each slot holds the look its kind shows.
    spawner->spikeBlockTemplate = ChallengeBlockTemplate("SpikeBlock", def, "ghost", spawner->goalPoint);
    spawner->ghostBlockTemplate = ChallengeBlockTemplate("GhostBlock", def, "spike", spawner->goalPoint);
    spawner->crowTemplate = CrowTemplate(def);
    spawner->coinBagTemplate = CoinBagTemplate(def);
    spawner->highScoreLine = HighScoreLineTemplate(def);
    controller->spawner = spawner;
    auto* watch = controllerObject->AddComponent<TowerWatch>();
    watch->towerTop = def.towerTop;
    watch->fallDepth = def.fallDepth;
    watch->missSeconds = def.missSeconds;
    // The half width comes from the slide background and the half height from the camera's base
    // size, before any fitting to the screen.
    watch->viewHalfSize = {def.slideBackgroundSize.x / 2, def.cameraSize};
    controller->backgrounds = MakeBackgrounds(def);
    tower->AddComponent<DecorOnTower>()->tower = &tower->transform();
    // The lowest block's bottom is one step per block under the top: with 5 blocks of 1 and the
    // top at 0 it is -5. DecorOnTower reads both values in Start and gives up if the tower is
    // null, so they are set while building.
    tower->GetComponent<DecorOnTower>()->towerBottom = def.towerTop - step * static_cast<float>(def.initialBlocks);

    // Effects and the round's texts.
    controller->scoreText = Child(nullptr, "ScoreText", {}, false)->AddComponent<TextLabel>();
    GameObject* comboLabel = Child(nullptr, "ComboFX", {}, false);
    controller->comboFX = comboLabel->AddComponent<Combo>();
    controller->comboFX->comboText = Child(comboLabel, "Text")->AddComponent<TextLabel>();
    controller->comboBGFX = MakeComboParticles(def);
    controller->highScoreFX = MakeHighScoreBurst(def);

    // A challenge climbs: the points, the camera and what is drawn around the view rise with the top.
    auto* climb = controllerObject->AddComponent<ChallengeClimb>();
    // Points and followers are stored as pointers to existing transforms, so the spawner and both
    // effects must be made before this. A new object placed relative to the tower top has to be
    // added to one of these lists, or it stays behind in a challenge.
    climb->points = {spawner->spawnPoint1, spawner->spawnPoint2, spawner->goalPoint, spawner->coinBagPoint,
                     &spawner->transform()};
    climb->followers = {&camera->transform(), &controller->comboBGFX->transform(), &controller->highScoreFX->transform()};
    climb->backgrounds = controller->backgrounds;
    // How far the solid top rises when a block of full height stays at the goal: gap 0.5 + block 1
    // - half a skin 0.01 = 1.49. The half skin is taken off because the solid box ends that much
    // below the block's edge.
    climb->step = def.goalGap + def.blockSize.y - def.contactSkin / 2;
    controller->challengeClimb = climb;
    // The controller and the watch share this one climb, so both work from the same height.
    watch->climb = climb;
    controller->startIcon = Child(nullptr, "StartIcon", {}, false);
    controller->warningAd = Child(nullptr, "WarningAd", {}, false);
    controller->failPopup = MakeFailPopup();

    scene.controller = controller;
    // Also fills the controller's coin effect through the second argument, so the controller has
    // to exist first.
    scene.character = MakeCharacter(def, controller->coinCollectFX);
    scene.spawner = spawner;
    scene.failPopup = controller->failPopup;
    scene.pauseGame = MakePauseGame();
    return scene;
}

void GameplayScene::Register(const GameplaySceneDef& def) {
    // The definition is copied into the callback because the scene may be loaded after the
    // caller's own is gone. The returned scene is dropped, so this registration builds the world
    // without the interface, unlike the one in GameScenes.
    SceneManager::RegisterScene("Gameplay", [def] { Build(def); });
}
