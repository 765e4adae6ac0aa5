#pragma once
#include "engine/Component.h"

namespace engine::ui {
class Text;
}

// The lose popup's score lines: the run's score and the best of its mode, written when it opens.
class FailPopupView : public engine::Component {
public:
    engine::ui::Text* scoreTxt = nullptr;  // scene
    engine::ui::Text* bestTxt = nullptr;   // scene

    void OnEnable() override;
};
