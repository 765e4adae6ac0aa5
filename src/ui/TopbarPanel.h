#pragma once
#include "engine/Ref.h"
#include "ui/BasePanel.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui
class DataManager;

// The top bar: the gold counter (destination of the flying coins) and the level numbers.
class TopbarPanel : public BasePanel {
public:
    // Scene.
    engine::ui::Button* goldBtn = nullptr;
    engine::ui::Text* goldTxt = nullptr;
    engine::ui::Text* curLevelTxt = nullptr;
    engine::ui::Text* nextLevelTxt = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnGoldChange();
    engine::ui::Text* GetGoldTxt() const { return goldTxt; }

private:
    engine::Ref<DataManager> dataManager_;
    int goldListener_ = 0;
};
