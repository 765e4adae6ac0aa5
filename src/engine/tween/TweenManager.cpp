/*
 * Owns the running tweens and advances them once per Update, each on scaled or real time. Tween
 * callbacks may call back into Add or Kill, so the loops are written to survive tweens_ changing
 * under them, and finished tweens are erased after the pass.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

namespace engine {

TweenPtr TweenManager::Add(TweenPtr tween) {
    tweens_.push_back(tween);
    return tween;
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    // Tweens added by callbacks during this pass start next frame.
    std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count && i < tweens_.size(); ++i) {
        // This copy keeps the tween alive while its callbacks run, even if one of them empties the
        // list.
        TweenPtr tween = tweens_[i];
        tween->Advance(tween->realtime() ? unscaledDeltaTime : deltaTime);
    }
    std::erase_if(tweens_, [](const TweenPtr& t) { return !t->IsActive(); });
}

int TweenManager::Kill(const void* target, bool complete) {
    int killed = 0;
    // Gathered first, because a completion callback may add tweens and reallocate tweens_.
    std::vector<TweenPtr> matching;
    for (auto& tween : tweens_) {
        if (tween->IsActive() && tween->target() == target) matching.push_back(tween);
    }
    for (auto& tween : matching) {
        tween->Kill(complete);
        ++killed;
    }
    std::erase_if(tweens_, [](const TweenPtr& t) { return !t->IsActive(); });
    return killed;
}

void TweenManager::KillAll() {
    auto all = std::move(tweens_);
    tweens_.clear();
    for (auto& tween : all) tween->Kill(false);
}

int TweenManager::activeCount() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](auto& t) { return t->IsActive(); }));
}

}  // namespace engine
