#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/skeleton/AnimationState.h"
#include "engine/render/skeleton/Skeleton.h"
#include "engine/render/skeleton/SkeletonData.h"

namespace engine {

// What the world and interface skeleton components share: one skeleton file posed by its own
// animation state, the skin, and completion events. Names the file does not hold log one line and
// leave the skeleton as it was.
class SkeletonPlayer {
public:
    using CompleteListener = std::function<void(const TrackEntry& entry)>;

    float timeScale = 1;        // multiplies the frame's time step
    bool unscaledTime = false;  // real time: keeps playing while the game is paused

    SkeletonPlayer();
    virtual ~SkeletonPlayer();
    SkeletonPlayer(const SkeletonPlayer&) = delete;
    SkeletonPlayer& operator=(const SkeletonPlayer&) = delete;

    // The skeleton file by asset name ("skeletons/cat"), shared through SkeletonDataCache. The new
    // skeleton starts in its setup pose with no animation; the skin is kept when the file has it.
    // False (and an empty skeleton, which draws nothing) when the file is missing or bad.
    bool SetSkeleton(const std::string& assetName);
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
    bool HasSkeleton() const { return !skeleton_->Data().IsEmpty(); }
    const std::string& skeletonName() const { return skeletonName_; }

    // Replaces what the track plays; false for an unknown name.
    bool SetAnimation(const std::string& animationName, bool loop) { return SetAnimation(0, animationName, loop); }
    bool SetAnimation(int track, std::string_view animationName, bool loop);
    // A clean start: clears every track and returns to the setup pose, then plays the animation on
    // track 0. An unknown name changes nothing.
    bool SetAnimationClean(const std::string& animationName, bool loop);
    // Stops every track; the pose stays where the animations left it.
    void ClearTracks();
    void ClearTrack(int track);
    void SetToSetupPose();
    // False, and the skin unchanged, for an unknown name.
    bool SetSkin(std::string_view skinName);
    const std::string& SkinName() const { return skeleton_->SkinName(); }
    // What plays on the track, or empty.
    std::string CurrentAnimationName(int track = 0) const { return state_->CurrentAnimationName(track); }
    const TrackEntry* GetCurrent(int track = 0) const { return state_->GetCurrent(track); }

    // Called at the end of every loop of a looping animation and once at the end of a single shot,
    // after the frame's time step. A listener may set animations, remove listeners or destroy the
    // object; an animation replaced by an earlier listener reports nothing more.
    int AddCompleteListener(CompleteListener listener);
    void RemoveCompleteListener(int id);

    // Advances the tracks by dt seconds (times timeScale) and delivers completion events.
    void Advance(float dt);
    // The skeleton posed for the current track times, world transforms updated.
    const Skeleton& PosedSkeleton() const;
    Skeleton& skeleton() { return *skeleton_; }
    AnimationState& animationState() { return *state_; }
    // The box around the setup pose under the current skin (skeleton units), for fitting.
    SkeletonBounds SetupBounds() const;

private:
    struct Listener {
        int id;
        CompleteListener callback;
    };
    void MakeState();
    void DeliverCompletions();
    bool Listening(int id) const;

    std::string skeletonName_;
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    std::vector<TrackEntry> completed_;  // this step's completions, waiting for delivery
    std::vector<Listener> listeners_;
    int nextListenerId_ = 1;
    std::shared_ptr<bool> alive_;  // false once destroyed, checked between listener calls
    mutable bool posed_ = false;
    mutable bool setupBoundsKnown_ = false;
    mutable SkeletonBounds setupBounds_;
};

}  // namespace engine
