#pragma once
#include <string>

#include "engine/Sequence.h"
#include "ui/BasePanel.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

// Shown when a challenge is won: the completion badge, the bar towards the next level skin (which
// it grants when the level reaches it), and the gold, claimed plain or six times over. Claiming
// flies the gold to the top bar and reloads the gameplay scene.
class WinPanel : public BasePanel {
public:
    static constexpr int kBonusMultiplier = 6;

    // Scene.
    engine::ui::Button* claimBtn = nullptr;       // its first text shows the plain amount
    engine::ui::Button* claimBonusBtn = nullptr;  // its first text shows six times it; last child: the ad mark
    engine::GameObject* processGo = nullptr;      // the skin progress group
    engine::ui::Image* processBar = nullptr;      // filled 0..1
    engine::ui::Text* processPercentTxt = nullptr;
    engine::ui::Image* iconImg = nullptr;         // the next level skin
    engine::GameObject* compteleIcon = nullptr;   // the completion badge
    int goldAmount = 0;

    void Awake() override;
    void Show() override;
    void OnBtnClaimClicked();
    void OnBtnClaimBonusBtnClicked();
    engine::Sequence IProcessSkin();

    // The gold row for a level: the level's own, the last one beyond the table.
    static int GoldRow(int curLevel, int rows);
    // The bar after elapsed seconds of its fill, from the level before to this one, out of the
    // levels between the last level skin and the next; a next skin at the last one's level shows full.
    static float ProgressFill(int curLevel, int curLevelSkin, int itemCount, float elapsed);
    // "{0} %" with the fill in whole percent, halves to the even neighbour.
    static std::string PercentText(float fill);

private:
    void Claim(engine::ui::Button& from, int amount);
    void SetInteractable(bool interactable);
    void Finish();
    engine::Sequence WaitForSkinReward();

    bool claiming_ = false;
};
