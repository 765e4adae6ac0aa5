#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"
#include "progress/ChallengeData.h"
#include "progress/ItemData.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class Backgrounds;
class Block;
class ChallengeClimb;
class Character;
class Combo;
class DataManager;
class EffectPlayer;
class FailPopup;
class Spawner;
class TextLabel;

// Owns one run: starts it, keeps the score, paces the blocks, lowers the tower after every
// landing, counts landings for the in-run interstitial and returns the tower when the run ends.
class GameController : public engine::Component {
public:
    // The controller of the loaded gameplay scene, or null.
    static GameController* Instance();

    // Scene.
    Spawner* spawner = nullptr;
    engine::Transform* blockParent = nullptr;  // the tower: moving it moves everything on it
    TextLabel* scoreText = nullptr;
    Combo* comboFX = nullptr;                  // the combo bonus label
    EffectPlayer* comboBGFX = nullptr;         // long-combo particles
    engine::GameObject* coinCollectFX = nullptr;
    EffectPlayer* highScoreFX = nullptr;       // burst when the best-score line is passed
    FailPopup* failPopup = nullptr;            // the lose popup
    engine::GameObject* startIcon = nullptr;   // popped in at run start
    engine::GameObject* warningAd = nullptr;   // notice before the in-run interstitial
    Backgrounds* backgrounds = nullptr;        // the layers behind the tower: scroll and colour tiers
    ChallengeClimb* challengeClimb = nullptr;  // a challenge's climb and goal line

    // Tuning.
    float delayStart = 1;        // s before the first block of a run
    float minSlideConst = 0.5f;  // s: floor of minSlideTime
    float minSlideTime = 2;      // s: current lower bound of a slide
    float maxSlideTime = 3;      // s: upper bound of a slide
    float moveDownRange = 0.7f;  // world units: one block step
    int affectedBlock = 7;       // gravity mode: depth below the newest block that freezes
    // Classic: static blocks this far under the newest leave the physics world, so lowering the
    // tower moves a few bodies, not all of it.
    static constexpr int kLiveBlocks = 8;

    // Run state.
    bool started = false;
    bool ballooned = false;                     // a rocket boost is pending or flying
    std::vector<engine::Ref<Block>> blocks;     // the tower in order of creation (scene: the initial blocks)
    std::vector<engine::Ref<Block>> comboBlocks;  // the current chain of perfect landings
    int blockOrder = 0;                         // drawing order of the next spawned block
    int score = 0;
    Character* character = nullptr;             // set by the character when it starts
    std::optional<ItemData> skinReward;         // the skin collected in this run
    int lastCoinBag = 0;
    engine::Vec3 blockParentOrigin;
    bool hasContinue = false;                   // the run's one continue is used
    bool classicMode = true;
    int challengeType = 0;                      // 0: ordinary run; 1..4: a challenge
    std::optional<ChallengeData> challengeData;
    int challengeBlockIndex = 0;
    int challengeLevel = 0;                     // the id the challenge was started with
    bool challengeWon = false;
    DataManager* dataManager = nullptr;         // DataManager::Instance() unless the scene set one

    // Best-score line.
    engine::Ref<engine::GameObject> highScoreLine;
    bool highScoreCheck = false;
    bool runHighScoreFX = false;
    bool halloween = false;
    bool christmas = false;

    int lastBonus = 0;  // bonus points of the latest scored landing (for the trace)

    void OnEnable() override;
    void Start() override;
    void Update() override;

    void OnStartGame();
    // Starts the challenge run of kind type and level id; a kind and level with no script starts nothing.
    void InitChallenge(int type, int id);
    // The script of a challenge kind and level, or null.
    const ChallengeData* FindChallenge(int type, int id) const;
    // The challenge's goal is reached: the run is over and won, the next level of its kind opens,
    // and the win panel shows.
    void WinChallenge();
    void SpawnNextBlock();
    void UpdateScoreText(bool combo);
    int blockCount() const { return _blockCount; }
    void SetBlockCount(int value);

    int BonusScore();
    void ComboFX();
    void ClearComboFX();
    void CoinCollectFX();
    void RocketBuff();

    void HighScoreLineInit();
    void HighScoreLineMovement(int bonus);
    void HighScoreFX();
    int MyFunction(int what) const;

    void OnLosing();
    void OnContinue();
    void OnFinishGame(std::function<void()> callback);
    void SetSkinBlocks(const std::string& skinName, bool isSaveSkin);

    // Catalogue skins of unlock kind Collect the player does not own yet.
    std::vector<const ItemData*> EligibleRewardSkins() const;
    // Best score of the mode in force.
    int BestScore() const;
    // Tower step of the mode in force.
    float TowerStep() const { return classicMode ? moveDownRange : moveDownRange + 0.015f; }
    // Adds gold and reports it on the trace.
    void AddGold(int amount);
    // The end of a run in the record: the mode's best and total score.
    void RecordScore();
    // The "run_end" trace line.
    void TraceRunEnd() const;

private:
    engine::Sequence DelayStartSpawnBlock();
    engine::Sequence HideStartIcon();
    engine::Sequence ShowInterstitial();
    engine::Sequence ComboWalk(std::vector<engine::Ref<Block>> walk);
    engine::Sequence RocketBlocks();
    engine::Sequence RocketScore();
    engine::Sequence DelayRespawn();
    void MoveTowerY(float deltaY);
    void BuryDeepBlocks();
    // The advertisement pause holds the tower and the cat asleep, so the run resumes as it stopped.
    void HoldTower(bool hold);
    void HighScoreCheck(int bonus);

    int _blockCount = 0;
    bool holdingTower_ = false;  // paused for an advertisement
    int scoreCount = 0;  // points the rocket sequence has added

    inline static engine::Ref<GameController> instance_;
};
