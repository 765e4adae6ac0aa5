#pragma once
#include "engine/Component.h"

// The round's handle on one particle effect: shown and hidden through its object, played and
// stopped here. A drawn emitter follows isPlaying.
class EffectPlayer : public engine::Component {
public:
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    int playCount() const { return playCount_; }

private:
    bool playing_ = false;
    int playCount_ = 0;
};
