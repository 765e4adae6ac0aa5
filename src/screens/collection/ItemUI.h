#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/ui/Sprite.h"
#include "progress/ItemData.h"
#include "progress/PlayerData.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine
class SkinPanel;

// One cell of the skin collection: the skin's icon with its lock, ad and new-item marks. A tap
// shows how to unlock it, offers it for claiming, or equips it.
class ItemUI : public engine::Component {
public:
    ItemData data;
    int id = 0;
    ItemType type{};
    std::string displayName;
    ItemUnlockType unlockType{};
    int count = 0;

    engine::ui::Image* icon = nullptr;         // scene
    engine::ui::Text* nameTxt = nullptr;       // scene: the skin's name under its icon; optional
    engine::GameObject* lockIcon = nullptr;    // scene
    engine::GameObject* adsIcon = nullptr;     // scene: earned, claimed with a rewarded ad
    engine::GameObject* notifiIcon = nullptr;  // scene: the new-item dot
    engine::GameObject* usedIcon = nullptr;    // scene: marks the skin being worn; optional
    engine::ui::SpritePtr baseImg;             // scene: the background of a normal cell
    engine::ui::SpritePtr selectedImg;         // scene: and of the selected one
    engine::ui::Button* button = nullptr;      // its own button, taken when created
    SkinPanel* panel = nullptr;                // the collection it belongs to, set when built

    void Awake() override;
    void SetData(const ItemData& record);
    void OnBtnItemClicked();
    // The cell's item as the reward and unlock popups take it: its record with the cell's own fields.
    ItemData Item() const;

    // The item's collection entry, or the cell's own locked placeholder when the player has none.
    SaveDataItem& saveData();
    const SaveDataItem& saveData() const;
    // Selected: the selected background, and the panel's previous selection back to normal.
    void Select();
    void SetBackground(const engine::ui::SpritePtr& sprite);
    // Shows the worn mark when this skin is the one equipped.
    void RefreshUsedMark();

private:
    SaveDataItem placeholder_;
};
