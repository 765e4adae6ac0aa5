#pragma once
#include <map>
#include <vector>

#include "engine/Prefab.h"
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
class PageSwiper;
class TabBtn;
class TabGroup;

// The skin collection: every catalogue skin as a cell on paged grids, one tab for cat skins and
// one for block skins. A tap shows how to unlock a locked skin, offers an earned one for claiming,
// or equips an owned one; the random button wears a random owned skin of the open tab.
class SkinPanel : public BasePanel {
public:
    static constexpr int kPageSize = 16;

    // Scene.
    PageSwiper* pageItem = nullptr;  // found among the children when created
    TabGroup* tabGroup = nullptr;    // found among the children when created
    engine::ui::Button* rdBtn = nullptr;
    engine::ui::Button* closeBtn = nullptr;
    engine::Prefab itemTemplate;      // a cell
    engine::Prefab tabTemplate;       // a page
    engine::Prefab tabSelectedPoint;  // a page dot
    engine::GameObject* tabTrf = nullptr;        // parent of the pages
    engine::GameObject* tabPointsTrf = nullptr;  // parent of the page dots
    engine::GameObject* mainPanel = nullptr;     // the grid view
    engine::GameObject* infoItemPopup = nullptr; // the locked-item view
    engine::ui::Text* itemNameTxt = nullptr;
    engine::ui::Image* icon = nullptr;
    engine::ui::Button* buyFromShopBtn = nullptr;
    engine::ui::Image* processImg = nullptr;     // the progress bar; its parent is the progress group
    engine::ui::Text* processTxt = nullptr;      // "50 / 200" on the bar; optional
    engine::ui::Text* descriptionTxt = nullptr;
    float cameraDrop = 7;           // world units the camera goes below the cat, so it shows above the panel
    float cameraInSeconds = 0.5f;
    float cameraOutSeconds = 1;

    bool isFirstTimeInit = true;
    std::map<int, std::vector<ItemUI*>> itemsUI;  // 0: cat skins, 1: block skins
    ItemUI* curItemClicked = nullptr;
    TabBtn* curTabBtnClicked = nullptr;

    void Awake() override;
    void Update() override;
    void Show() override;
    void Hide() override;
    // The cells, made hidden before the first opening so their art can be made ahead.
    void BuildAhead() override;

    void Init();
    void SetNotifiTabBtn();
    void ShowInfoItem(ItemUI& itemUI);
    void OnBtnCloseClicked();
    void OnBtnRdClicked();
    void OnBtnBuyFromShopClicked();

    // Wears a skin and stores it in the record: the cat's, or the tower's blocks.
    void Equip(ItemType type, const std::string& name);
    // The tab standing for an item kind, or null.
    TabBtn* TabOf(ItemType type) const;
    bool IsInfoShowing() const;

private:
    void BuildCells();
    void GivePagesToTabs();
    void RefreshCells();
    void MoveCamera(float y, float seconds);
    static std::vector<const ItemData*> ItemsOf(ItemType type);

    // Pages and dots by group not yet handed to their tab.
    std::map<int, std::vector<engine::GameObject*>> builtPages_;
    std::map<int, std::vector<engine::GameObject*>> builtDots_;
};
