#pragma once
#include "engine/Ref.h"
#include "engine/Sequence.h"
#include "progress/ItemData.h"
#include "ui/BasePanel.h"

namespace engine {
class GameObject;
class SkeletonGraphic;
namespace ui {
class Canvas;
class Image;
class Text;
class UIParticles;
}  // namespace ui
}  // namespace engine
class ItemUI;

// Opens a gift: marks the skin owned, plays the opening effect, reveals the icon and name, then
// closes by itself and leads back to the store or to a fresh gameplay scene.
class UnlockItemPopup : public BasePanel {
public:
    engine::ui::Image* itemIcon = nullptr;             // scene
    engine::ui::Text* nameItemTxt = nullptr;           // scene
    engine::ui::UIParticles* vfxOpenGift = nullptr;    // scene: the opening burst
    engine::SkeletonGraphic* giftBox = nullptr;        // scene: the box that opens under the burst; optional
    engine::SkeletonGraphic* revealBurst = nullptr;    // scene: the rays behind the revealed icon; optional
    engine::GameObject* iconGo = nullptr;              // scene: the group holding the revealed icon
    engine::ui::Canvas* iconCanvas = nullptr;          // scene: a canvas on iconGo
    float openSeconds = 3;                             // the opening effect, game time
    float revealSeconds = 3;                           // the reveal before closing, game time

    using BasePanel::Show;
    void Show(const ItemData& data);
    // From a collection cell: after the reveal the cell's tap equips the skin.
    void Show(ItemUI& itemUI);
    // Closes; unless the store is open, reloads the gameplay scene behind the transition.
    void Hide() override;

private:
    engine::Sequence OnShow(ItemData data, engine::Ref<ItemUI> cell);
};
