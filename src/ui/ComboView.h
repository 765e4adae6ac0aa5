#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Sequence.h"

class Combo;
class TextLabel;

// The combo bonus label's own animation: it pops in, floats up and fades, then ends the combo
// display. A new bonus while it plays starts it again.
class ComboView : public engine::Component {
public:
    Combo* combo = nullptr;         // scene
    float rise = 80;                // canvas units it floats up
    float duration = 0.9f;          // seconds on screen

    void OnEnable() override;
    void LateUpdate() override;

private:
    void Play();
    engine::Sequence EndLater();

    std::string shown_;
    engine::SequenceHandle end_;
    float baseY_ = 0;
    bool baseKnown_ = false;
};
