#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Sprite.h"
#include "progress/ItemData.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
}
}  // namespace engine
class TabGroup;

// One tab: its face switches between idle and active, and it shows its pages and page dots only
// while it is the selected one.
class TabBtn : public engine::Component, public engine::ui::PointerClickHandler {
public:
    ItemType tabType = ItemType::PlayerSkin;    // scene: the item kind the tab stands for
    TabGroup* tabGroup = nullptr;               // set by the group
    engine::ui::Image* bg = nullptr;            // its own image, taken when created
    engine::ui::SpritePtr tabIdleImg;           // scene
    engine::ui::SpritePtr tabActiveImg;         // scene
    std::vector<engine::GameObject*> tabTarget;       // scene: its pages
    std::vector<engine::GameObject*> tabPointTarget;  // scene: its page dots
    engine::GameObject* notifiIcon = nullptr;   // scene: the new-item dot

    void Awake() override;
    void OnPointerClick(engine::ui::PointerEventData& eventData) override;
    // Opens this tab as a click would.
    void Open();
    // Shows this tab as not selected.
    void ResetBtn();
};
