/*
 * Keeps one optional entry per track, moves their clocks forward and poses a skeleton from them.
 * Update advances time and collects completions first, and calls listeners only afterwards, so
 * they can change tracks without disturbing the loop. Apply then samples each playing entry in
 * track order without blending, so a higher track overwrites what a lower one keyed. Entries point
 * to animations inside data_, which the shared pointer keeps alive.
 */
#include "engine/render/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/render/skeleton/Skeleton.h"
#include "engine/render/skeleton/SkeletonLog.h"

namespace engine {

namespace {
// A huge time step must not spin through thousands of loops in one frame.
constexpr int kMaxEventsPerUpdate = 64;
}  // namespace

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    if (!data_) data_ = std::make_shared<SkeletonData>();
}

// Setting the animation that already plays restarts it from time 0. The returned pointer looks
// into tracks_, so don't keep it across calls that grow or clear the tracks.
const TrackEntry* AnimationState::SetAnimation(int track, std::string_view animationName, bool loop) {
    if (track < 0) return nullptr;
    const Animation* animation = data_->FindAnimation(animationName);
    if (!animation) {
        SkeletonLog::Write(fmt::format("Skeleton {} has no animation \"{}\"", data_->name, animationName));
        return nullptr;
    }
    // Skipped track numbers become empty entries, which Update and Apply pass over: track 3 on an
    // empty state makes four.
    if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(track + 1);
    TrackEntry entry;
    entry.trackIndex = track;
    entry.animation = animation;
    entry.name = animation->name;
    entry.loop = loop;
    entry.serial = nextSerial_++;
    tracks_[track] = std::move(entry);
    return &*tracks_[track];
}

// Clearing does not reset the skeleton: what the track last posed stays until something else
// writes it.
void AnimationState::ClearTrack(int track) {
    if (track >= 0 && static_cast<size_t>(track) < tracks_.size()) tracks_[track].reset();
}

void AnimationState::ClearTracks() { tracks_.clear(); }

void AnimationState::Update(float dt) {
    std::vector<TrackEntry> completed;
    for (auto& slot : tracks_) {
        if (!slot) continue;
        TrackEntry& entry = *slot;
        const float before = entry.time;
        entry.time += dt * timeScale;
        const float duration = entry.animation->duration;
        if (entry.loop) {
            if (duration <= 0) {
                // Nothing to loop through: one completion, as for a single shot.
                if (entry.completedLoops == 0) {
                    ++entry.completedLoops;
                    completed.push_back(entry);
                }
                continue;
            }
            // With duration 2 and time 5, two loops are done; if one was already reported, one
            // event is fresh. When time runs backwards fresh is negative and nothing fires.
            const int loopsDone = static_cast<int>(std::floor(entry.time / duration));
            const int fresh = std::min(loopsDone - entry.completedLoops, kMaxEventsPerUpdate);
            for (int i = 0; i < fresh; ++i) {
                ++entry.completedLoops;
                // Each event is a copy made after counting, so a listener sees the number of the
                // loop it is told about.
                completed.push_back(entry);
            }
            // Loops beyond the cap are dropped, not postponed: 100 loops in one step give 64
            // events and a count of 100. The max keeps the count from falling after a rewind, so
            // replayed loops do not fire twice.
            entry.completedLoops = std::max(entry.completedLoops, loopsDone);
        } else if (entry.completedLoops == 0 && entry.time >= duration && (before < duration || duration <= 0)) {
            // The entry stays on its track after completing, and Apply goes on holding its final
            // pose.
            entry.completedLoops = 1;
            completed.push_back(entry);
        }
    }
    if (completed.empty()) return;
    // Copies: a listener may add or remove listeners or replace tracks.
    const std::vector<Listener> listeners = listeners_;
    // If one step finished two loops and the first event's listener replaced the track, the second
    // event is dropped.
    for (const TrackEntry& event : completed) {
        // An entry replaced or cleared by an earlier listener reports nothing more.
        const TrackEntry* current = GetCurrent(event.trackIndex);
        if (!current || current->serial != event.serial) continue;
        // The serial is checked per event, not per listener, so the remaining listeners still hear
        // of an event whose track was just replaced, and one removed during dispatch is still
        // called from the copy.
        for (const Listener& listener : listeners) listener.callback(event);
    }
}

void AnimationState::Apply(Skeleton& skeleton) const {
    // Compares identity, not content: the state and the skeleton must share the same SkeletonData
    // object.
    if (skeleton.DataPointer() != data_) {
        // Bone and slot indices belong to one skeleton file; posing another would read past its bones.
        SkeletonLog::Write(fmt::format("Animation state of {} cannot pose skeleton {}", data_->name, skeleton.Data().name));
        return;
    }
    for (const auto& slot : tracks_) {
        if (!slot) continue;
        const TrackEntry& entry = *slot;
        const float duration = entry.animation->duration;
        float time = entry.time;
        if (entry.loop && duration > 0) {
            // Time 5 in a 2 second loop samples at 1; a single shot would hold at 2. A time of
            // exactly one duration wraps to 0.
            time = std::fmod(entry.time, duration);
        } else {
            time = std::min(entry.time, duration);
        }
        entry.animation->Apply(skeleton, time);
    }
}

const TrackEntry* AnimationState::GetCurrent(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size() || !tracks_[track]) return nullptr;
    return &*tracks_[track];
}

std::string AnimationState::CurrentAnimationName(int track) const {
    const TrackEntry* entry = GetCurrent(track);
    return entry ? entry->name : std::string();
}

// Ids count up and are not reused, so removing a stale id does nothing.
int AnimationState::AddCompleteListener(CompleteListener listener) {
    const int id = nextListenerId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

void AnimationState::RemoveCompleteListener(int id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; }),
                     listeners_.end());
}

}  // namespace engine
