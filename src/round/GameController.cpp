/*
 * Runs a game around shared state: the block list, the score, started and the mode fields.
 * OnStartGame picks the classic or gravity opening and schedules the first block; InitChallenge
 * fills in the challenge fields and then takes the same way. SpawnNextBlock then paces the tower
 * or reads the challenge script, while UpdateScoreText turns the combo chain into points and feeds
 * the backgrounds and the best-score line. OnLosing opens the FailPopup, which comes back through
 * OnContinue or OnFinishGame. Delayed steps are sequences, so they test their Refs and pointers
 * again after waiting.
 */
#include "round/GameController.h"

#include <algorithm>
#include <memory>
#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tweens.h"
#include "progress/Counter.h"
#include "progress/DataManager.h"
#include "round/AdsGate.h"
#include "round/AnimationPlayer.h"
#include "round/Backgrounds.h"
#include "round/Block.h"
#include "round/ChallengeClimb.h"
#include "round/Character.h"
#include "round/Combo.h"
#include "round/EffectPlayer.h"
#include "round/FailPopup.h"
#include "round/PauseGame.h"
#include "engine/Trace.h"
#include "round/RoundLinks.h"
#include "round/Spawner.h"
#include "round/TextLabel.h"

using namespace engine;

namespace {
void SetShown(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
void SetShown(Component* component, bool shown) {
    if (component) component->gameObject().SetActive(shown);
}
}  // namespace

GameController* GameController::Instance() { return instance_.Get(); }

void GameController::OnEnable() {
    if (!dataManager) dataManager = &DataManager::Instance();
    halloween = dataManager->IsHalloweenActive();
    christmas = dataManager->IsChristmasActive();
    classicMode = dataManager->playerData.currentlyClassicMode;
    skinReward.reset();
    if (blockParent) blockParentOrigin = blockParent->position();
    instance_ = this;
    if (backgrounds) backgrounds->SetUp(halloween, christmas);
    if (!blocks.empty() && blocks.back()) {
        // Spawned blocks continue the drawing order one above the last scene block.
        if (auto* renderer = blocks.back()->gameObject().GetComponentInChildren<AnimationPlayer>()) {
            blockOrder = renderer->sortingOrder + 1;
        }
    }
}

void GameController::Start() { SetSkinBlocks(dataManager->playerData.TOFU_SKIN, true); }

void GameController::Update() {
    if (!holdingTower_) return;
    // Held every frame: the tower's last step down wakes what it moves.
    holdingTower_ = !started;
    // The flag is updated first, so the frame that finds started set again calls HoldTower(false)
    // once and wakes the bodies; later frames return at the top.
    HoldTower(holdingTower_);
}

void GameController::HoldTower(bool hold) {
    auto apply = [hold](Rigidbody2D* body) {
        // Static bodies, such as the blocks gravity mode has frozen, are left alone.
        if (!body || body->bodyType() != BodyType::Dynamic) return;
        if (hold) {
            body->Sleep();
        } else {
            body->WakeUp();
        }
    };
    for (const Ref<Block>& block : blocks) {
        if (block) apply(block->rb);
    }
    if (character) apply(character->rb);
}

// Run start

void GameController::OnStartGame() {
    PlayerData& record = dataManager->playerData;
    record.playedGames = Counter::Add(record.playedGames, 1);
    if (character) character->StartGame();
    started = true;
    skinReward.reset();
    SetBlockCount(0);
    if (scoreText) {
        scoreText->gameObject().SetActive(true);
        scoreText->text = std::string(1, '0');  // the run always starts from "0"
    }
    ballooned = record.preRocketed;
    if (classicMode) {
        // A stored rocket replaces the delayed first block: the character's RocketBuff opens the
        // run instead.
        if (record.preRocketed) {
            if (character) {
                Vec3 at = character->transform().position();
                character->transform().SetPosition({at.x, at.y + 1 + moveDownRange, 0});
            }
            if (blockParent) {
                Vec3 at = blockParent->position();
                blockParent->SetPosition({at.x, at.y + moveDownRange, 0});
            }
            if (character) character->RocketBuff();
        } else {
            StartSequence(DelayStartSpawnBlock());
        }
        // Only the classic branch clears these two flags; a gravity run leaves them in the record.
        record.preRocketed = false;
        record.preShielded = false;
    } else {
        if (blockParent) {
            Vec3 at = blockParent->position();
            blockParent->SetPosition({at.x, at.y - 0.28f, 0});
        }
        // Undoes the value copied from the record above, since gravity runs start without the
        // boost.
        ballooned = false;
        if (character) {
            character->shielded = false;
            SetShown(character->shieldFX, false);
            SetShown(character->balloonFX, false);
        }
        StartSequence(DelayStartSpawnBlock());
    }
    RoundLinks& links = RoundLinks::Current();
    links.PlayOneShot("11_GameStart");
    links.PlayMusic("newBGM", true);
    links.TrackEvent("level_start", "level", std::to_string(record.level));
    engine::Trace::Emit("run_start", {{"mode", classicMode ? "classic" : "gravity"}, {"played", record.playedGames}});
    if (startIcon) {
        links.ShowButton(*startIcon);
        StartSequence(HideStartIcon());
    }
}

Sequence GameController::HideStartIcon() {
    co_await Wait::Realtime(0.5f);
    if (startIcon) RoundLinks::Current().HideButton(*startIcon);
}

Sequence GameController::DelayStartSpawnBlock() {
    co_await Wait::Seconds(delayStart);
    if (spawner) spawner->SpawnBlock(false);
}

const ChallengeData* GameController::FindChallenge(int type, int id) const {
    for (const ChallengeData& script : dataManager->GetChallengeTable(type)) {
        if (script.id == id) return &script;
    }
    return nullptr;
}

void GameController::InitChallenge(int type, int id) {
    if (started) return;  // one run at a time
    const ChallengeData* script = FindChallenge(type, id);
    if (!script) {
        Log::Warning(fmt::format("Challenge {} has no level {}: nothing to start", type, id));
        return;
    }
    challengeType = type;
    challengeLevel = id;
    challengeData = *script;
    challengeBlockIndex = 0;
    challengeWon = false;
    // Must be set before OnStartGame, which chooses its branch by it: a challenge opens as a
    // gravity run.
    classicMode = false;
    engine::Trace::Emit("challenge_start", {{"kind", type}, {"level", id}});
    if (challengeClimb) challengeClimb->Begin(*this, static_cast<int>(challengeData->blocks.size()));
    OnStartGame();
}

void GameController::WinChallenge() {
    // Ordinary runs have nothing to win, and a repeated call must not record the score or raise
    // the level twice.
    if (challengeType == 0 || challengeWon) return;
    challengeWon = true;
    // From here SpawnNextBlock returns at once, so no further script block appears.
    started = false;
    if (character) character->conquered = true;
    HighScoreFX();
    RecordScore();
    PlayerData& record = dataManager->playerData;
    record.UnlockChallengeLevel(challengeType, challengeLevel + 1);
    dataManager->SetCurLevel(dataManager->CurLevel() + 1);
    // The level has just been raised, so this looks up the row of the new level; without a row the
    // trace reports 0 gold.
    const WindRewardData* row = dataManager->GetWindRewardData(dataManager->CurLevel());
    engine::Trace::Emit("challenge_win",
                        {{"kind", challengeType}, {"level", challengeLevel}, {"gold", row ? row->gold : 0}});
    RoundLinks::Current().ShowWinPanel();
}

// Blocks and the tower

void GameController::MoveTowerY(float deltaY) {
    if (!blockParent) return;
    Tweens::MoveY(*blockParent, blockParent->position().y + deltaY, 0.2f)->SetEase(Ease::Linear);
}

void GameController::BuryDeepBlocks() {
    // With 12 blocks the walk starts at index 3 and goes down to 0, leaving indices 4 to 11 live.
    // With 8 or fewer it starts below zero and does nothing. Dead Refs are skipped and do not end
    // the walk.
    for (int i = static_cast<int>(blocks.size()) - 1 - kLiveBlocks; i >= 0; --i) {
        Block* block = blocks[static_cast<std::size_t>(i)].Get();
        if (!block) continue;
        if (block->buried()) break;  // everything under it is buried already
        block->Bury();
    }
}

void GameController::SpawnNextBlock() {
    // A challenge takes block, side and slide time from its script and returns early, so the tower
    // step, the shrinking slide time and the freezing below apply to ordinary runs only.
    if (challengeType != 0) {
        if (!started) return;
        const ChallengeData* script = challengeData ? &*challengeData : nullptr;
        std::size_t i = static_cast<std::size_t>(challengeBlockIndex);
        // The three arrays are read with one index, so the shortest sets the usable length.
        std::size_t length = script ? std::min({script->blocks.size(), script->startSide.size(), script->slideTime.size()}) : 0;
        // Passes the number of script blocks left: length 20 at index 5 gives 15. The min keeps
        // the unsigned subtraction from wrapping once the index is past the end.
        if (challengeClimb) challengeClimb->Follow(*this, static_cast<int>(length - std::min(i, length)));
        if (i >= length) {
            // The script has run out before the goal line: the climb is complete.
            WinChallenge();
            return;
        }
        if (spawner) spawner->SpawnChallengeBlock(challengeType, script->blocks[i], script->startSide[i] == 0,
                                                  script->slideTime[i]);
        ++challengeBlockIndex;
        return;
    }
    if (character) {
        // Keeps the character drawn above the next block, and the shield above the character.
        if (character->anim) character->anim->sortingOrder = blockOrder + 1;
        character->SetShieldOrder(blockOrder + 2);
    }
    if (classicMode) BuryDeepBlocks();  // gravity blocks that tip off brush the deep ones on the way down
    MoveTowerY(-TowerStep());
    if (spawner) spawner->SpawnBlock(false);
    // With the default tuning about 60 calls bring the lower bound from 2 s to 0.5 s.
    if (minSlideTime > minSlideConst) minSlideTime -= 0.025f;
    if (!classicMode) {
        // One block is frozen per call: with 10 in the list and affectedBlock at 7, index 2 turns
        // static. A short tower gives a negative index and freezes nothing.
        int index = static_cast<int>(blocks.size()) - 1 - affectedBlock;
        if (index >= 0 && blocks[index]) {
            if (auto* body = blocks[index]->GetComponent<Rigidbody2D>()) body->SetBodyType(BodyType::Static);
        }
    }
}

void GameController::SetSkinBlocks(const std::string& skinName, bool isSaveSkin) {
    for (const Ref<Block>& block : blocks) {
        if (!block || !IsLive(block->anim)) continue;
        const std::string& current = block->anim->skin;
        // Blocks wearing a boost skin keep it, so a change of skin does not make them look
        // ordinary.
        if (current == "boost_gift" || current == "boost_fly" || current == "boost_shield") continue;
        block->anim->SetSkin(skinName);
    }
    if (isSaveSkin) dataManager->playerData.TOFU_SKIN = skinName;
}

// Score

void GameController::UpdateScoreText(bool combo) {
    int bonus = combo ? 0 : BonusScore();
    lastBonus = bonus;
    score += bonus + 1;
    if (scoreText) scoreText->text = std::to_string(score);
    if (backgrounds) backgrounds->UpdateBackground(score, bonus, static_cast<int>(comboBlocks.size()), moveDownRange);
    HighScoreCheck(bonus);
}

void GameController::SetBlockCount(int value) {
    _blockCount = value;
    if (!classicMode) return;
    AdsGate& ads = AdsGate::Current();
    // This setter also triggers the in-run interstitial, in classic mode only. A count below the
    // AdsGate limit, or the reset to 0 at run start, is just stored.
    if (value < ads.BlockCount() || value < 1) return;
    ads.ClearAdsTime();
    // Without a ready ad the count keeps its value and the run goes on.
    if (!ads.IsInterstitialReady()) return;
    // The two flags belong together: Update holds the bodies asleep for as long as started stays
    // false, and would release them on the next frame if it were still true.
    started = false;
    holdingTower_ = true;
    _blockCount = 0;
    SetShown(warningAd, true);
    StartSequence(ShowInterstitial());
}

Sequence GameController::ShowInterstitial() {
    co_await Wait::Realtime(2);
    // Shared with the answer, which may outlive this sequence.
    struct Answer {
        bool answered = false;
        bool shown = false;
    };
    auto answer = std::make_shared<Answer>();
    AdsGate::Current().ShowInterstitial([answer](bool shown) {
        answer->answered = true;
        answer->shown = shown;
    });
    auto answered = [answer] { return answer->answered; };  // owns the answer: named, see Wait::SafeInPlace
    // Waits for as long as the ad takes to answer, shown or not; the notice stays up until then.
    co_await Wait::Until(answered);
    engine::Trace::Emit("ad", {{"format", "interstitial"}, {"shown", answer->shown}});
    SetShown(warningAd, false);
    co_await Wait::Realtime(0.3f);
    // The sequence does not set started itself; it ends by handing over to PauseGame.
    PauseGame::Instance()->OnPauseGame();
}

void GameController::RecordScore() {
    PlayerData& record = dataManager->playerData;
    if (classicMode) {
        if (record.highScore < score) record.highScore = score;
        // Each call adds the whole score to the total, so a run must come here once. Challenges
        // count towards the gravity fields, because InitChallenge turns classicMode off.
        record.totalScore = Counter::Add(record.totalScore, score);
    } else {
        if (record.gravityHighScore < score) record.gravityHighScore = score;
        record.gravityTotalScore = Counter::Add(record.gravityTotalScore, score);
    }
}

void GameController::TraceRunEnd() const {
    const PlayerData& record = dataManager->playerData;
    const char* mode = classicMode ? "classic" : "gravity";
    if (challengeType == 0) {
        engine::Trace::Emit("run_end", {{"mode", mode}, {"score", score}, {"highScore", record.highScore},
                                        {"totalScore", record.totalScore}, {"gravityHighScore", record.gravityHighScore},
                                        {"gravityTotalScore", record.gravityTotalScore}});
        return;
    }
    // Doubled braces print as single ones: kind 2, level 5 gives {"kind":2,"level":5}.
    engine::TraceJson challenge{fmt::format("{{\"kind\":{},\"level\":{}}}", challengeType, challengeLevel)};
    engine::Trace::Emit("run_end", {{"mode", mode}, {"score", score}, {"highScore", record.highScore},
                                    {"totalScore", record.totalScore}, {"gravityHighScore", record.gravityHighScore},
                                    {"gravityTotalScore", record.gravityTotalScore}, {"challenge", challenge},
                                    {"won", challengeWon}});
}

void GameController::AddGold(int amount) {
    dataManager->AddGold(amount);
    engine::Trace::Emit("gold", {{"amount", amount}, {"total", dataManager->Gold()}});
}

// Combos

int GameController::BonusScore() {
    int n = static_cast<int>(comboBlocks.size());
    // The sound follows the chain length from combo_01 and stays at combo_12 for longer chains.
    if (n >= 1) RoundLinks::Current().PlayOneShot(fmt::format("combo_{:02}", std::min(n, 12)));
    // Chains of 2 to 3 give 1 point, 4 to 5 give 2, 6 to 8 give 3, 9 to 12 give 4, and 13 or more
    // give 5.
    int bonus = n <= 1 ? 0 : n <= 3 ? 1 : n <= 5 ? 2 : n <= 8 ? 3 : n <= 12 ? 4 : 5;
    if (n <= 1) SetShown(comboBGFX, false);
    // The colours start on exactly the 13th landing. The particles test for being hidden instead,
    // so from 13 on they start again if something has switched them off.
    if (n == 13 && backgrounds) backgrounds->ComboColors();
    if (n >= 13 && comboBGFX && !comboBGFX->gameObject().activeSelf()) {
        comboBGFX->gameObject().SetActive(true);
        comboBGFX->Play();
    }
    if (bonus >= 1 && comboFX) {
        comboFX->gameObject().SetActive(true);
        comboFX->Init(bonus);
    }
    return bonus;
}

void GameController::ComboFX() {
    if (comboBlocks.empty()) return;
    if (comboBlocks.back()) comboBlocks.back()->Combo();
    int newest = static_cast<int>(comboBlocks.size()) - 1;
    // The ripple runs back from the block before the newest. A chain of 5 walks indices 3 to 0;
    // from 9 on it is cut to six blocks, so a chain of 12 walks 10 to 5.
    int oldest = comboBlocks.size() < 9 ? 0 : newest - 6;
    std::vector<Ref<Block>> walk;
    for (int i = newest - 1; i >= oldest; --i) walk.push_back(comboBlocks[i]);
    if (!walk.empty()) StartSequence(ComboWalk(std::move(walk)));
}

// Takes the list by value: the sequence outlives the call that started it, and comboBlocks may
// change between its steps. A block destroyed meanwhile is skipped through its Ref.
Sequence GameController::ComboWalk(std::vector<Ref<Block>> walk) {
    for (const Ref<Block>& block : walk) {
        co_await Wait::Seconds(0.1f);
        if (Block* live = block.Get()) live->ChainCombo();
    }
}

void GameController::ClearComboFX() {
    if (backgrounds) backgrounds->ClearComboColors();
    SetShown(comboBGFX, false);
}

void GameController::CoinCollectFX() { SetShown(coinCollectFX, true); }

// Rocket balloon

void GameController::RocketBuff() {
    if (blockParent) {
        // Lowers the tower by ten steps, 7 units at the default range, while the two sequences
        // below add blocks and points alongside.
        Tweens::MoveY(*blockParent, blockParent->position().y - 10 * moveDownRange, 3.09f)->SetEase(Ease::Linear);
    }
    StartSequence(RocketBlocks());
    StartSequence(RocketScore());
}

Sequence GameController::RocketBlocks() {
    co_await Wait::Seconds(0.09f);
    // At normal time scale the nine blocks take about 0.09 + 9 * 0.3051 = 2.84 s, so ballooned
    // drops shortly before the tower's 3.09 s move ends.
    for (int i = 0; i < 9; ++i) {
        if (spawner) spawner->SpawnBlock(true);
        co_await Wait::Realtime(0.3051f);
    }
    ballooned = false;
}

Sequence GameController::RocketScore() {
    scoreCount = 0;
    while (scoreCount < 10) {
        scoreCount += 1;
        // Ten single points without combo bonus, the first at once and the last after about 2.7 s.
        UpdateScoreText(true);
        co_await Wait::Seconds(0.3f);
    }
}

// Best-score line

int GameController::BestScore() const {
    const PlayerData& record = dataManager->playerData;
    return classicMode ? record.highScore : record.gravityHighScore;
}

int GameController::MyFunction(int what) const { return BestScore() - what; }

void GameController::HighScoreCheck(int bonus) {
    if (challengeType != 0) return;  // a challenge's goal line stands at the script's end, not at a score
    if (!highScoreCheck) {
        int best = BestScore();
        // With a best of 40 the line appears at a score from 31 to 39. One landing adds at most 6,
        // so a score climbing from below cannot jump over this window. A best of 0 never brings a
        // line.
        if (best - 9 <= score && score < best && spawner) {
            highScoreCheck = true;
            if (Transform* line = spawner->SpawnHighScoreLine()) highScoreLine = &line->gameObject();
            HighScoreLineInit();
            // The new line is placed from the score with this landing's bonus already in it:
            // moving it by that bonus as well would put it below the cat and burst it at once.
            return;
        }
    }
    if (highScoreLine) HighScoreLineMovement(bonus);
}

void GameController::HighScoreLineInit() {
    GameObject* line = highScoreLine.Get();
    if (!line || blocks.empty() || !blocks.back()) return;
    // With a best of 40 and a score of 33, the line goes 7 + 1 = 8 steps above the newest block,
    // 5.6 units at the default range.
    float y = blocks.back()->transform().position().y + moveDownRange * static_cast<float>(MyFunction(score) + 1);
    Tweens::MoveY(line->transform(), y, 0.05f);
}

void GameController::HighScoreLineMovement(int bonus) {
    GameObject* line = highScoreLine.Get();
    // Only bonus points move the line here; a landing without bonus leaves it to whatever else
    // moves it.
    if (bonus <= 0 || !line) return;
    float y = line->transform().position().y - moveDownRange * static_cast<float>(bonus);
    Tweens::MoveY(line->transform(), y, 0.2f)->SetEase(Ease::Linear).OnComplete([this] {
        // The line is looked up again because it may have gone during the tween. It counts as
        // passed only if it came to rest below the character.
        GameObject* current = highScoreLine.Get();
        if (!current || !character) return;
        if (current->transform().position().y < character->transform().position().y) {
            HighScoreFX();
            character->conquered = true;
        }
    });
}

void GameController::HighScoreFX() {
    // Both the best-score line and a won challenge lead here; the flag lets the burst play once.
    if (runHighScoreFX) return;
    runHighScoreFX = true;
    if (GameObject* line = highScoreLine.Get()) line->SetActive(false);
    if (highScoreFX) {
        highScoreFX->gameObject().SetActive(true);
        highScoreFX->Play();
    }
}

// Losing and continuing

void GameController::OnLosing() {
    if (failPopup) failPopup->Show();
}

void GameController::OnContinue() {
    if (!blocks.empty()) {
        Ref<Block> newest = blocks.back();
        // Taken off the list before it is destroyed, so the tower's new top is the block beneath
        // it; DelayRespawn brings a replacement after a second.
        blocks.pop_back();
        if (newest) Destroy(&newest->gameObject());
    }
    started = true;
    if (character && spawner) character->transform().SetPosition(spawner->transform().position());
    if (character) character->AnotherLife();
    StartSequence(DelayRespawn());
    hasContinue = true;
    engine::Trace::Emit("continue");
    if (challengeType != 0 && spawner) spawner->ClearCrows();
    if (classicMode) return;
    // Gravity mode rebuilds a leaning tower as a straight column. Index 0 stays where it is.
    for (std::size_t i = 1; i < blocks.size(); ++i) {
        Block* block = blocks[i].Get();
        if (!block) continue;
        // Uses the gravity step of 0.715 at the default range: index 1 goes to 0.715 - 1.4 =
        // -0.685 and index 3 to 0.745, in the tower's local space.
        float y = (moveDownRange + 0.015f) * static_cast<float>(i) - 2 * moveDownRange;
        block->transform().SetLocalPosition({0, y, 0});
        block->transform().SetLocalRotation(0);
        // Static bodies keep the straightened column from tipping again.
        if (auto* body = block->GetComponent<Rigidbody2D>()) body->SetBodyType(BodyType::Static);
    }
    // The straightened tower stands lower than the climb: the points and the view come down to it.
    if (challengeType != 0 && challengeClimb && challengeData) {
        int length = static_cast<int>(challengeData->blocks.size());
        challengeClimb->Follow(*this, std::max(0, length - challengeBlockIndex));
    }
}

Sequence GameController::DelayRespawn() {
    co_await Wait::Seconds(1);
    if (spawner) spawner->SpawnBlock(false);
}

void GameController::OnFinishGame(std::function<void()> callback) {
    // Attached to the tower, the character travels back with it.
    if (character && blockParent) character->transform().SetParent(blockParent, true);
    if (!blockParent) {
        // The callback must run on this path too, since FailPopup starts its closing sequence from
        // it.
        if (callback) callback();
        return;
    }
    if (backgrounds) backgrounds->ReturnBackground();
    Tweens::Move(*blockParent, blockParentOrigin, 2)->OnComplete([callback] {
        if (callback) callback();
    });
}

std::vector<const ItemData*> GameController::EligibleRewardSkins() const {
    std::vector<const ItemData*> eligible;
    for (const ItemData& item : dataManager->itemDatas) {
        if (item.unlocktype == ItemUnlockType::Collect && !dataManager->playerData.HasCollection(item.id)) {
            // The pointers lead into dataManager->itemDatas, so they must not be used after its
            // items move or go.
            eligible.push_back(&item);
        }
    }
    return eligible;
}
