#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"

// The round's handle on one skeletal animation: what track 0 plays, the skin and the drawing
// order, with a completion event at the end of every loop. It keeps time by itself from the clip
// lengths below, so the round runs the same with or without a skeleton drawn behind it; a drawn
// skeleton follows it through onSetAnimation, onClearTracks and onSkin.
class AnimationPlayer : public engine::Component {
public:
    using CompleteListener = std::function<void(const std::string& animationName)>;

    std::map<std::string, float> durations;  // clip lengths, seconds
    float defaultDuration = 0.5f;            // length of a clip not listed, seconds
    int sortingOrder = 0;                    // drawing order of its renderer
    std::string skin;                        // current skin name

    std::function<void(const std::string& name, bool loop)> onSetAnimation;
    std::function<void(bool setupPose)> onClearTracks;
    std::function<void(const std::string& skin)> onSkin;

    // Replaces what track 0 plays.
    void SetAnimation(const std::string& name, bool loop);
    // Clears the tracks and returns to the setup pose, then sets the animation.
    void SetAnimationCleanStart(const std::string& name, bool loop);
    void ClearTracks();
    void SetToSetupPose();
    void SetSkin(const std::string& skinName);

    // Empty while nothing plays.
    const std::string& CurrentAnimationName() const { return current_; }
    bool loop() const { return loop_; }
    // Every animation set, oldest first.
    const std::vector<std::string>& history() const { return history_; }
    int CountPlayed(const std::string& name) const;

    int AddCompleteListener(CompleteListener listener);
    void RemoveCompleteListener(int id);

    void Update() override;

private:
    float Duration(const std::string& name) const;

    std::string current_;
    bool loop_ = false;
    float time_ = 0;
    int completed_ = 0;
    std::vector<std::string> history_;
    std::vector<std::pair<int, CompleteListener>> listeners_;
    int nextListenerId_ = 1;
};
