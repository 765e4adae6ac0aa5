#pragma once
#include <string>

#include "engine/Component.h"

// Opens one screen as a tap on its home door would, as soon as the home screen is up and has
// started; then removes itself. The command line's --open.
class ScreenOpener : public engine::Component {
public:
    std::string screen;  // an --open name
    int settleFrames = 3;  // frames the home screen is shown before the tap: its start-up has run

    void Update() override;

private:
    int shownFrames_ = 0;
};
