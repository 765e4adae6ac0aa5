/*
 * Keeps the clock of one animation and tells listeners when a pass of the clip ends, while
 * optional callbacks pass changes on to whatever draws it. SetAnimation restarts the clock and
 * Update advances it by the frame time.
 */
#include "round/AnimationPlayer.h"

#include <algorithm>

#include "engine/Time.h"

void AnimationPlayer::SetAnimation(const std::string& name, bool loop) {
    current_ = name;
    loop_ = loop;
    time_ = 0;
    completed_ = 0;
    history_.push_back(name);
    if (onSetAnimation) onSetAnimation(name, loop);
}

void AnimationPlayer::SetAnimationCleanStart(const std::string& name, bool loop) {
    ClearTracks();
    SetToSetupPose();
    SetAnimation(name, loop);
}

void AnimationPlayer::ClearTracks() {
    current_.clear();
    if (onClearTracks) onClearTracks(false);
}

void AnimationPlayer::SetToSetupPose() {
    if (onClearTracks) onClearTracks(true);
}

void AnimationPlayer::SetSkin(const std::string& skinName) {
    skin = skinName;
    if (onSkin) onSkin(skinName);
}

int AnimationPlayer::CountPlayed(const std::string& name) const {
    return static_cast<int>(std::count(history_.begin(), history_.end(), name));
}

int AnimationPlayer::AddCompleteListener(CompleteListener listener) {
    listeners_.emplace_back(nextListenerId_, std::move(listener));
    return nextListenerId_++;
}

void AnimationPlayer::RemoveCompleteListener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

float AnimationPlayer::Duration(const std::string& name) const {
    auto found = durations.find(name);
    // The floor keeps a zero length from completing a pass on each update.
    return std::max(found != durations.end() ? found->second : defaultDuration, 0.001f);
}

void AnimationPlayer::Update() {
    if (current_.empty()) return;
    // A finished one-shot stays the current animation but no longer advances.
    if (!loop_ && completed_ > 0) return;
    time_ += engine::Time::deltaTime();
    float length = Duration(current_);
    // The clock runs on across loops: with a length of 0.5 the second pass ends at 1.0. One update
    // reports one pass at most.
    if (time_ < length * static_cast<float>(completed_ + 1)) return;
    ++completed_;
    std::string finished = current_;
    // Listeners may set another animation; they see the one that completed.
    auto listeners = listeners_;
    // The copied list lets a listener remove itself or add others during the calls.
    for (auto& [id, listener] : listeners) listener(finished);
}
