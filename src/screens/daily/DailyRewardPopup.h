#pragma once
#include <vector>

#include "engine/Prefab.h"
#include "progress/ItemData.h"
#include "ui/BasePanel.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class ScrollRect;
}
}  // namespace engine
class DailyReward;

// The calendar of daily rewards: one tile per day of the daily list, built on the first opening
// and refreshed on later ones.
class DailyRewardPopup : public BasePanel {
public:
    static constexpr int kGoldId = 1;  // the daily list's id of a gold reward

    // Scene.
    engine::Prefab rewardTemplate;
    engine::GameObject* rewardParent = nullptr;
    engine::ui::Button* confirmBtn = nullptr;
    engine::ui::ScrollRect* scroll = nullptr;  // brought to today's row at every opening; optional
    int columns = 1;                           // tiles a row of rewardParent
    float visibleRows = 1;                     // rows the scroll view shows at once

    std::vector<DailyReward*> dailyRewards;
    bool isFirstTimeInit = true;

    void Awake() override;
    void Update() override;
    void Show() override;
    void Hide() override;

    // Daily entries the game can show: gold, or a skin of the catalogue. Others are named in the
    // log and left out.
    static std::vector<const ItemData*> ShownEntries();
    // A skin of the daily list that the catalogue does not have.
    static bool IsMissingSkin(const ItemData& entry);
    // The scroll position (1 at the top, 0 at the bottom) that shows row `row` of `rows` near the
    // top of a view showing `visibleRows`.
    static float ScrollPositionFor(int row, int rows, float visibleRows);

private:
    void ScrollToToday();

    bool scrollPending_ = false;
};
