#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine::ui {
class Text;
}
class TextLabel;

// Draws a text the round writes: copies it into an interface label whenever it changes, with a
// little pop of the label when asked (the score on every landing).
class TextLabelView : public engine::Component {
public:
    TextLabel* source = nullptr;          // scene
    engine::ui::Text* label = nullptr;    // scene; the label on the same object when unset
    bool popOnChange = false;
    float popScale = 1.25f;               // peak scale of the pop
    float popDuration = 0.22f;            // seconds

    void Start() override;
    void LateUpdate() override;

    int changes() const { return changes_; }

private:
    std::string shown_;
    bool first_ = true;
    int changes_ = 0;
};
