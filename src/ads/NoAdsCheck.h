#pragma once
#include "engine/GameObject.h"
#include "engine/Sequence.h"
#include "round/Singleton.h"

// The short notice that no ad is available right now.
class NoAdsCheck : public Singleton<NoAdsCheck> {
public:
    engine::GameObject* text = nullptr;  // set in the scene: the notice

    // Shows the notice for one second of real time; a call within that second restarts it.
    void Show();

private:
    engine::Sequence Display();
    engine::SequenceHandle running_;
};
