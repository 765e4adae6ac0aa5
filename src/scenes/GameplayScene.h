#pragma once
#include "engine/Math.h"

class Character;
class FailPopup;
class GameController;
class PauseGame;
class Spawner;

// The physics of one block template once its slide is over.
struct BlockBodyDef {
    bool freezeRotation = false;   // true: the block never tips, so a stack of them stays upright
    bool freezePositionX = false;  // true: the block keeps the x it stopped at and only drops onto the tower
    float friction = 0.8f;         // of its solid box: what the cat and the block above grip
    float bounciness = 0;          // landings do not bounce
    float mass = 1;                // kilograms; the cat weighs as much, so a landing does not shove the stack
    float settleSeconds = 0;       // > 0: a landed block at rest this long under a later landing turns
                                   // static on its step, so a tall tower is not a tall spring of boxes
                                   // whose contact skins add up; 0: never
};

// The gameplay scene's values. The jump, the block and the slide are tuned together: a jump
// clears a sliding block by about half a block, and the slowest block crosses under the cat in
// well under the time the cat spends above it, so a well-timed jump always lands on a centred block.
struct GameplaySceneDef {
    float worldGravity = -2;        // physics gravity, units/s² (bodies scale it by 5)
    float gravityScale = 5;         // cat and blocks; the rocket boost restores 5 after the hover
    float jumpStrength = 5.2f;      // units/s: apex 1.35 above the cat's feet
    engine::Vec2 blockSize{1.4f, 0.7f};  // classic block; its height is the tower step
    float gravityBlockHeight = 0.715f;   // gravity-mode block: its height is that mode's step
    // Classic: an upright column that settles under each landing, so it stands as long as the landings
    // are good. Gravity: free boxes that wobble and tip until the freeze rule catches them.
    BlockBodyDef classicBody{.freezeRotation = true, .freezePositionX = true, .settleSeconds = 0.2f};
    BlockBodyDef gravityBody{};
    // Challenge blocks of kinds 3 and 4: a landing drops them onto the block below, where they
    // settle upright, so the climb stands however high it goes.
    BlockBodyDef challengeBody{.freezeRotation = true, .freezePositionX = true, .settleSeconds = 0.2f};
    float triggerMargin = 0.15f;    // the hit area reaches this far beyond the block's sides, more
                                    // than a block of a 1.2 s slide travels in one physics step, so
                                    // it touches a standing cat before the solid box does
    float triggerInset = 0.15f;     // and stays this far below its top, deeper than a landing
                                    // cat sinks in one physics step,
    float triggerBelow = 0.1f;      // and reaches this far below its bottom, so a cat standing
                                    // lower than usual is hit rather than grazed
    engine::Vec2 catSize{0.5f, 0.6f};
    float towerTop = 0.8f;          // world y the cat stands on: the tower on its plate fills the lower view
    int initialBlocks = 8;          // the tower at scene start
    float goalGap = 0.08f;          // a sliding block passes this far above the tower
    float contactSkin = 0.01f;      // resting bodies stay this far apart: colliders are made
                                    // this much shorter than their step so the tower keeps its pitch
    float slideDistance = 9;        // from each spawn point to the goal, units
    int coinBagSteps = 2;           // coin bags appear this many steps above the cat
    float respawnHeight = 0.5f;     // above the tower top: the respawn point of a continue
    float cameraSize = 6;           // half the visible height at 9:16 and wider
    float viewHalfWidth = 3.375f;   // half the width every screen shows: taller ones see more sky
    float fallDepth = 0.35f;        // the cat's feet this far below the tower top: it is off the tower
                                    // (half a step: a cat back on the step below has lost its block)
    float missSeconds = 1.5f;       // a block lying still this long without a landing was missed

    // Looks. Skeleton art is in units of 100 per world unit at scale 1.
    float catScale = 0.0056f;              // the cat: about 1.1 tall with its ears, 0.95 wide
    engine::Vec2 blockLookScale{0.009f, 0.0064f};  // the 150x110 block art squashed onto one 1.4x0.7 step
    engine::Vec2 stickSize{1.25f, 0.3f};   // a carrying stick, sunk 0.3 into the block's side
    float crowScale = 0.006f;
    float crowRadius = 0.22f;              // the crow's hit circle
    float crowFlight = 0.25f;              // its centre above the top the cat stands on: low enough
                                           // that one jump clears two crows half a second apart
    float coinBagScale = 0.007f;
    float burstScale = 0.008f;             // the best-score and skin bursts
    // The widest view (3:4) is 9 x 12, the tallest (9:21) 6.75 x 15.75; the layers cover both.
    engine::Vec2 slideBackgroundSize{9.6f, 120};  // the scrolling sky: far more than any run scrolls
    engine::Vec2 slideTileSize{4.8f, 4.8f};       // one seamless tile of its art
    engine::Vec2 backBackgroundSize{9.6f, 17};
    float coverCenterY = 1.9f;             // the middle of everything a view may show (y -6 to 9.75)
    engine::Vec2 highScoreLineSize{9.6f, 0.54f};
    int backOrder = -300;                  // drawing orders behind the tower; blocks count up from 0
    int slideOrder = -290;
    int snowOrder = -60;                   // over the kitchen, behind the tower
    int comboParticlesOrder = -50;
    int highScoreLineOrder = -40;
    int frontOrder = 1000000;              // crows, coin bags and bursts: in front of any tower
};

// The objects a test or the app reaches after building.
struct GameplayScene {
    GameController* controller = nullptr;
    Character* character = nullptr;
    Spawner* spawner = nullptr;
    FailPopup* failPopup = nullptr;
    PauseGame* pauseGame = nullptr;

    // Creates every object of the scene in the active scene.
    static GameplayScene Build(const GameplaySceneDef& def = {});
    // Registers the builder as the scene "Gameplay" on the current world.
    static void Register(const GameplaySceneDef& def = {});
};
