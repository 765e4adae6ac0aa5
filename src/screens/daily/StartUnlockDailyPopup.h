#pragma once
#include "engine/Sequence.h"
#include "progress/ItemData.h"
#include "ui/BasePanel.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

// Announces a daily reward the moment it is due: the bar fills up to the day, then the gold flies
// to the top bar, or the skin goes on to the reward panel.
class StartUnlockDailyPopup : public BasePanel {
public:
    // Scene.
    engine::GameObject* process = nullptr;  // the progress group
    engine::GameObject* info = nullptr;     // the reward group
    engine::ui::Text* nameTxt = nullptr;
    engine::ui::Text* progessTxt = nullptr;
    engine::ui::Image* processBar = nullptr;
    engine::ui::Image* icon = nullptr;
    engine::GameObject* coinStart = nullptr;  // where the gold's coins burst from; optional
    float fillSeconds = 1.5f;

    using BasePanel::Show;
    void Show(const ItemData& itemData);
    engine::Sequence IProcess(ItemData itemData);
    // The entry of the last announcement.
    bool IsAnnouncing(const ItemData& itemData) const;

    // Lets the data manager's daily check announce through the scene's popup.
    static void InstallLink();

private:
    void PayGold(const ItemData& itemData);

    ItemData announced_;
};
