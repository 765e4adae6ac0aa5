#pragma once
#include "engine/Component.h"

// Starts one challenge as its button would, as soon as the home screen is up and has started;
// then removes itself. The command line's --challenge.
class ChallengeStarter : public engine::Component {
public:
    int type = 1;
    int id = 1;
    int settleFrames = 2;  // frames the home screen is shown before the tap

    void Update() override;

private:
    int shownFrames_ = 0;
};
