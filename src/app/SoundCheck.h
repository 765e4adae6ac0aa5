#pragma once
#include "engine/Component.h"
#include "engine/Sequence.h"

// --sound-check: once the sound controller is up, plays every clip of its table in turn (music
// clips as music), each a `sound` trace line, then says it is done.
class SoundCheck : public engine::Component {
public:
    float gap = 0.1f;  // seconds between two clips

    bool done() const { return done_; }
    void Start() override;

private:
    engine::Sequence PlayAll();
    bool done_ = false;
};
