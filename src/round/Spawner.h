#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class Block;
class GameController;

// Creates the moving things of a run under the tower: blocks, challenge obstacles, crows, coin
// bags and the best-score line. Its own position is the character's respawn point.
class Spawner : public engine::Component {
public:
    // Scene.
    engine::Transform* spawnPoint1 = nullptr;  // left entry
    engine::Transform* spawnPoint2 = nullptr;  // right entry
    engine::Transform* coinBagPoint = nullptr;
    engine::Transform* goalPoint = nullptr;
    engine::Prefab highScoreLine;
    engine::Prefab blockTemplate;
    engine::Prefab gravityBlockTemplate;
    engine::Prefab ghostBlockTemplate;
    engine::Prefab spikeBlockTemplate;
    engine::Prefab crowTemplate;
    engine::Prefab coinBagTemplate;

    GameController* gameController = nullptr;  // cached when the spawner starts

    void Start() override;

    // Returns the new block (null when the run is not started), for tests and bots.
    Block* SpawnBlock(bool rocketBuff);
    void SpawnChallengeBlock(int challengeType, int type, bool left, float slideTime);
    void SpawnCrow(bool left, int type, float time);
    void SpawnGoldBag();
    engine::Transform* SpawnHighScoreLine();

    // One crow on its way, or due to leave later in its pattern (for bots and tests).
    struct CrowFlight {
        int id = 0;
        engine::Ref<engine::GameObject> crow;  // null until it leaves
        engine::Vec3 from, to;
        double startTime = 0;  // game time it leaves (or left)
        float time = 0;        // seconds of the flight
    };
    const std::vector<CrowFlight>& crows() const { return crows_; }
    // Takes away every crow in the air (a continue brings the cat back among stopped crows).
    void ClearCrows();

private:
    GameController* Controller();
    engine::GameObject* Create(const engine::Prefab& prefab, engine::Transform& at);
    engine::Sequence CrowPattern(bool left, int type, float time);
    // Announces a crow of the pattern leaving delay seconds from now; returns its id.
    int Plan(engine::Transform& from, engine::Transform& to, float time, float delay);
    void Fly(int id, engine::Transform& from, engine::Transform& to, float time, bool last);
    bool RunStarted();
    int nextCrowId_ = 1;

    std::vector<CrowFlight> crows_;
};
