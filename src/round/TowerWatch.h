#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

class Block;
class ChallengeClimb;
class GameController;

// Keeps every run able to end. While a run is on:
// - a cat whose feet drop more than fallDepth below the tower top, or that leaves the view, has
//   fallen off: the run ends as on a fatal hit;
// - a block that leaves the tower without being landed on (drops past the top, leaves the view) is
//   taken away and the next block brought in;
// - a block that has lain still for missSeconds without being landed on can no longer be reached
//   (the cat stands beside it): the cat has fallen behind the tower and the run ends the same way.
class TowerWatch : public engine::Component {
public:
    // Scene.
    float towerTop = 0.8f;             // world y the cat stands on; the tower is lowered to keep its top here
    float gravityStartDrop = 0.28f;    // a gravity run starts with the tower this much lower
    float fallDepth = 0.35f;           // world units below towerTop that count as off the tower
    float missSeconds = 1.5f;          // game seconds; longer than a jump lasts
    engine::Vec2 viewCentre{0, 0};     // the camera's view, world units
    engine::Vec2 viewHalfSize{3.5f, 6};
    ChallengeClimb* climb = nullptr;   // a challenge's climb moves the top and the view

    void LateUpdate() override;

private:
    bool InView(engine::Vec3 at, const GameController& controller) const;
    float TowerTop(const GameController& controller) const;
    bool CatFell(GameController& controller) const;
    // A block the run cannot use any more: removed and replaced. True when one was.
    bool DropLostBlock(GameController& controller);
    const Block* MissedBlock(GameController& controller) const;
};
