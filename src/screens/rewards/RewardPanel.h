#pragma once
#include <optional>
#include <string>

#include "engine/Sequence.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/ui/Sprite.h"
#include "progress/ItemData.h"
#include "ui/BasePanel.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine
class ItemUI;

// Offers an earned skin: a gift box drops in, and the player opens it (free the very first time,
// after a rewarded ad later) or declines; declining keeps the skin earned for the collection.
class RewardPanel : public BasePanel {
public:
    engine::ui::Button* claimBtn = nullptr;     // scene; its last child is the rewarded-ad marker
    engine::ui::Button* noThanksBtn = nullptr;  // scene
    engine::ui::Image* rewardIcon = nullptr;    // scene
    engine::ui::Image* pack = nullptr;          // scene: the gift box
    engine::ui::Text* nameTxt = nullptr;        // scene
    engine::GameObject* title = nullptr;        // scene: the "watch a video" line
    engine::GameObject* adItem = nullptr;       // scene: native ad slot; activating it asks for an ad

    using BasePanel::Show;
    void Show(const ItemData& itemData);
    // The same for a cell of the collection: its icon and name; the gift opens in the cell variant.
    void Show(ItemUI& itemUI);
    // The drop-in of the box and the buttons.
    void ShowAction();
    // No thanks: closes, and after a round offers an interstitial and reloads the gameplay scene.
    void SkipHide();
    // Closes with the tap sound.
    void Hide() override;

    void Awake() override;
    // Lets the lose popup offer a collected skin through the scene's reward panel.
    static void InstallLink();

private:
    void Offer(const ItemData& item, const engine::ui::SpritePtr& icon, bool fromCell);
    void Claim();
    void StartOpening();
    void OpenGift();
    engine::Sequence OpenGiftLater();
    engine::Sequence PopNoThanksLater();
    void RememberRestPose();

    std::optional<ItemData> item_;
    engine::Ref<ItemUI> cell_;  // the collection cell offered, for the cell variant
    bool restKnown_ = false;
    float restHeight_ = 0;   // the box's anchored y at rest
    engine::Vec2 restSize_;  // the box's size at rest
};
