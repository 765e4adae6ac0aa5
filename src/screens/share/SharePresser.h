#pragma once
#include "engine/Component.h"

// Presses the share popup's Share once the popup has been up for a moment; then removes itself.
// The command line's --share, for a look at the card.
class SharePresser : public engine::Component {
public:
    float settleSeconds = 0.6f;  // real seconds the popup is up before the press

    void Update() override;

private:
    float shownFor_ = 0;
};
