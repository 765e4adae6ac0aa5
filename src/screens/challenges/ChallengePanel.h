#pragma once
#include <vector>

#include "engine/Prefab.h"
#include "engine/ui/Sprite.h"
#include "ui/BasePanel.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
}
}  // namespace engine
class ChallengeButton;
class PageSwiper;

// The challenge screen: four swipeable pages of twelve levels, page i holding kind i + 1 (space,
// crow, ghost, spike). The tower slides up out of the way while it is open.
class ChallengePanel : public BasePanel {
public:
    static constexpr int kKinds = 4;
    static constexpr int kLevels = 12;

    // Scene.
    PageSwiper* pageItem = nullptr;  // found among the children when created
    engine::ui::Button* closeBtn = nullptr;
    engine::Prefab itemTemplate;      // a challenge button
    engine::Prefab tabTemplate;       // a page: a "Title" child named after the kind, a "Grid" child for the buttons
    engine::GameObject* tabTrf = nullptr;
    engine::Prefab tabSelectedPoint;  // a page dot
    engine::GameObject* tabPointsTrf = nullptr;
    std::vector<engine::ui::SpritePtr> kindPictures;  // one per kind, on its page's title
    float cameraDrop = 7;           // world units below the cat
    bool isFirstTimeInit = true;

    std::vector<ChallengeButton*> buttons;  // page by page, level by level

    void Awake() override;
    void Update() override;
    void Show() override;
    void Hide() override;
    void Init();
    // A challenge starts from the screen: it closes, and the view comes back to the tower.
    void CloseForRun();

    // The name of a challenge kind as the pages show it.
    static const char* KindName(int type);

private:
    void MoveCamera(float y, float seconds);
    void Refresh();
};
