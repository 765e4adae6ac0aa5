#pragma once
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Sequence.h"
#include "progress/ItemData.h"
#include "progress/ShopData.h"
#include "ui/BasePanel.h"

namespace engine {
class GameObject;
class SkeletonGraphic;
struct TrackEntry;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine
class NotifiBtn;

// The gold store: the cat runs up to a trading machine that swaps gold for a random store skin
// the player does not own yet, at a price that rises with every purchase; a rewarded ad pays
// gold once every five minutes.
class StorePanel : public BasePanel {
public:
    // Scene.
    engine::ui::Button* purchaseBtn = nullptr;  // the trade
    engine::ui::Button* backBtn = nullptr;
    NotifiBtn* watchAdsBtn = nullptr;           // gold for a rewarded ad
    engine::ui::Text* priceTxt = nullptr;
    engine::ui::Text* amountAdsTxt = nullptr;
    engine::ui::Text* cdTxt = nullptr;          // the ad's count-down
    engine::GameObject* cdGroup = nullptr;      // shown with the count-down (its backing); optional
    engine::ui::Text* goldTxt = nullptr;        // the store's own gold counter
    engine::SkeletonGraphic* anim = nullptr;    // the machine: "no start", "start", "idle", "trade"
    engine::SkeletonGraphic* character = nullptr;  // the cat: "run", "main"
    engine::GameObject* priceGroup = nullptr;   // the price and its coin, hidden when sold out
    engine::GameObject* soldOut = nullptr;      // shown instead once the price rows are used up
    engine::ui::Text* ownedTxt = nullptr;       // "3 / 10 skins" of the store's; optional
    engine::ui::Image* ownedBar = nullptr;      // optional
    engine::GameObject* coinStart = nullptr;    // where the ad's coins burst from (drawn over the store)
    engine::Vec2 catFrom{-290, 600};            // anchored position the cat runs in from
    float catToX = 700;                         // anchored x where it stops by the machine
    float catRunSeconds = 2;
    float catScale = 1.7f;

    void Awake() override;
    void Update() override;
    void Show() override;
    void Hide() override;
    // The cat dressed and sized as it runs in, so its art can be made ahead.
    void BuildAhead() override;

    void OnBtnPurchaseClicked();
    void OnBtnWatchAdsClicked();
    void OnGoldChange();
    void AnimationState_Complete(const engine::TrackEntry& trackEntry);
    void AnimationState_Complete1(const engine::TrackEntry& trackEntry);
    engine::Sequence CdBtnWatchAds();

    // The price row of the next purchase, or null past the table.
    const ShopData* CurrentRow() const;
    // Gold an ad pays now: the current row's, or the last row's once the rows are used up.
    int AdAmount() const;
    // Catalogue store skins without a collection entry, in catalogue order.
    static std::vector<const ItemData*> UnownedShopItems();
    bool machineReady() const { return machineReady_; }

private:
    void RunCatIn();
    void DressCat();  // the player's skin at the cat's store size
    void RefreshTrade();
    void Trade();
    void ReportBadRecord() const;
    void ShowCountdown(bool shown);
    void RefreshOwned();

    bool machineReady_ = false;  // "idle": the trade may be offered
    int goldListener_ = 0;
    int completeListener_ = 0;
    int completeListener1_ = 0;
    engine::SequenceHandle cooldown_;
};
