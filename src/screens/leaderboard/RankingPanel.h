#pragma once
#include <vector>

#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"
#include "ui/BasePanel.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class ScrollRect;
class Text;
}  // namespace ui
}  // namespace engine
class RankingController;
class RankingItem;
struct RankingUser;

// The leaderboard: the first place in the showcase, every listed entry as a row, the player's own
// row with its rank, and the countdown to the next refresh. Rebuilt at every Show, and again when
// the service's answer arrives while it is open.
class RankingPanel : public BasePanel {
public:
    // Scene.
    std::vector<RankingItem*> top10;                  // the rows made by the last fill
    RankingItem* top1 = nullptr;                      // the showcase
    RankingItem* self = nullptr;                      // the player's own row
    engine::Prefab rowTemplate;
    engine::GameObject* topOtherContainer = nullptr;  // parent of the rows
    engine::ui::ScrollRect* scroll = nullptr;         // back to the top at every show; optional
    engine::ui::Button* btnClose = nullptr;
    engine::ui::Button* btnShare = nullptr;
    engine::ui::Text* txtCountdown = nullptr;

    static constexpr int kMaxRows = 100;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Show() override;
    void StartCountdown();

    // "The leaderboard will be updated in 21:30:00"; a moment past reads 00:00:00.
    static std::string CountdownText(double secondsLeft);
    // The own row's place among the built-in entries on screen, 0 when below them all.
    static int PlaceInShownList(const std::vector<RankingUser>& listed, int score);

private:
    void WatchLeaderboard();
    void Fill();
    void FillOwnRow(const std::vector<RankingUser>& listed);
    void ShowOwnRow(RankingUser user, int selfRank, const char* source, int entries, bool settled);
    void OnBtnCloseClicked();
    void OnBtnShareClicked();
    engine::Sequence Countdown();

    engine::SequenceHandle countdown_;
    engine::Ref<RankingController> watched_;
    int changedListener_ = 0;
    int fills_ = 0;  // answers for an earlier fill are dropped
};
