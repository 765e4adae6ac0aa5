#pragma once
#include "engine/Component.h"

class TextLabel;

// The combo bonus label ("+3").
class Combo : public engine::Component {
public:
    TextLabel* comboText = nullptr;  // scene

    void Init(int combo);
    // Hides the label; its own animation calls this when it has played.
    void EndCombo();
};
