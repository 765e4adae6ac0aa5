#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/skeleton/SkeletonData.h"

namespace engine {

class Skeleton;

// One animation playing on a track.
struct TrackEntry {
    int trackIndex = 0;
    const Animation* animation = nullptr;
    std::string name;        // the animation's name
    bool loop = false;
    float time = 0;          // seconds since it was set
    int completedLoops = 0;  // completion events fired so far
    std::uint64_t serial = 0;  // tells a replaced entry from its successor
};

// Plays animations of one SkeletonData on numbered tracks; higher tracks apply over lower ones.
class AnimationState {
public:
    using CompleteListener = std::function<void(const TrackEntry& entry)>;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    // Replaces what the track plays. An unknown name logs one line, keeps the track as it was
    // and returns nullptr.
    const TrackEntry* SetAnimation(int track, std::string_view animationName, bool loop);
    void ClearTrack(int track);
    void ClearTracks();

    // Advances every track by dt seconds (times timeScale) and then fires completion events:
    // a looping entry at the end of every loop, a single-shot entry once when it reaches its end.
    void Update(float dt);
    // Poses the skeleton; call Skeleton::UpdateWorldTransform afterwards.
    void Apply(Skeleton& skeleton) const;

    const TrackEntry* GetCurrent(int track) const;
    // The name of what plays on the track, or empty.
    std::string CurrentAnimationName(int track = 0) const;

    // Listeners may set or clear animations from inside the event.
    int AddCompleteListener(CompleteListener listener);
    void RemoveCompleteListener(int id);

    float timeScale = 1;  // multiplies dt

private:
    struct Listener {
        int id;
        CompleteListener callback;
    };

    std::shared_ptr<const SkeletonData> data_;
    std::vector<std::optional<TrackEntry>> tracks_;
    std::vector<Listener> listeners_;
    int nextListenerId_ = 1;
    std::uint64_t nextSerial_ = 1;
};

}  // namespace engine
