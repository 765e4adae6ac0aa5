#pragma once
#include "engine/Component.h"
#include "engine/ui/Sprite.h"
#include "progress/ItemData.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

// One day of the daily reward list: the reward's icon and name, a bar up to its day while it is
// not due, then taken, or claimable with a rewarded ad for an earned skin.
class DailyReward : public engine::Component {
public:
    // Scene.
    engine::ui::Image* processImg = nullptr;  // the bar; its parent is the progress group
    engine::ui::Image* rewardImg = nullptr;
    engine::ui::Text* dayTxt = nullptr;       // "2 / 5 Day" on the bar
    engine::ui::Text* dayNameTxt = nullptr;   // "Day 5" over the tile; optional
    engine::ui::Text* itemNameTxt = nullptr;
    engine::ui::Button* btn = nullptr;        // found on the tile when created
    engine::GameObject* adsIcon = nullptr;
    engine::GameObject* checkedIcon = nullptr;
    engine::ui::SpritePtr baseImg;   // the tile's face
    engine::ui::SpritePtr todayImg;  // the face of today's tile; optional

    ItemData data;

    void Awake() override;
    // The first look of the tile for its entry.
    void SetData(const ItemData& entry);
    // A later opening: the tile follows the record again.
    void Refresh();
    // The claim of an earned skin: a rewarded ad, then the skin is owned.
    void Claim();
    bool hasClaimAction() const { return hasClaimAction_; }

private:
    bool ShowProgress();
    void MarkToday();
    void SetTaken();
    void SetClaimable();
    void AttachClaim();

    bool hasClaimAction_ = false;
};
