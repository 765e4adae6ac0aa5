/*
 * Owns a skeleton and the animation state that moves it, and tells listeners when animations
 * complete. Advance steps the state, which queues completions, and delivers them only afterwards.
 * Changes just clear posed_, and PosedSkeleton computes the pose when it is next asked for.
 */
#include "engine/render/skeleton/SkeletonPlayer.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/render/skeleton/SkeletonDataCache.h"
#include "engine/render/skeleton/SkeletonLog.h"

namespace engine {

// Starting with empty data means skeleton_ and state_ are set from here on, so the other methods
// use them without null checks.
SkeletonPlayer::SkeletonPlayer() : alive_(std::make_shared<bool>(true)) {
    SkeletonDataCache::Shared();  // routes the runtime's log lines into the engine's log
    SetSkeletonData(nullptr);
}

SkeletonPlayer::~SkeletonPlayer() { *alive_ = false; }

bool SkeletonPlayer::SetSkeleton(const std::string& assetName) {
    SetSkeletonData(SkeletonDataCache::Shared().Get(assetName));
    // Must follow SetSkeletonData, which sets the name to the one inside the file.
    skeletonName_ = assetName;
    return HasSkeleton();
}

void SkeletonPlayer::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    if (!data) data = std::make_shared<SkeletonData>();
    // The skin worn so far is carried over if the new data has one of that name. There is no
    // skeleton yet when the constructor calls this.
    std::string skin = skeleton_ ? skeleton_->SkinName() : std::string();
    skeleton_ = std::make_unique<Skeleton>(data);
    if (!skin.empty() && skin != "default" && data->FindSkin(skin)) skeleton_->SetSkin(skin);
    skeletonName_ = data->name;
    completed_.clear();
    MakeState();
    posed_ = false;
    setupBoundsKnown_ = false;
}

void SkeletonPlayer::MakeState() {
    state_ = std::make_unique<AnimationState>(skeleton_->DataPointer());
    // Only collected here: listeners run after the state has finished its step.
    state_->AddCompleteListener([this](const TrackEntry& entry) { completed_.push_back(entry); });
}

bool SkeletonPlayer::SetAnimation(int track, std::string_view animationName, bool loop) {
    posed_ = false;
    return state_->SetAnimation(track, animationName, loop) != nullptr;
}

// The name is checked before anything is cleared, so an unknown animation leaves the current one
// playing.
bool SkeletonPlayer::SetAnimationClean(const std::string& animationName, bool loop) {
    const SkeletonData& data = skeleton_->Data();
    if (!data.FindAnimation(animationName)) {
        SkeletonLog::Write(fmt::format("Skeleton {} has no animation \"{}\"", data.name, animationName));
        return false;
    }
    ClearTracks();
    SetToSetupPose();
    return SetAnimation(0, animationName, loop);
}

void SkeletonPlayer::ClearTracks() {
    state_->ClearTracks();
    posed_ = false;
}

void SkeletonPlayer::ClearTrack(int track) {
    state_->ClearTrack(track);
    posed_ = false;
}

void SkeletonPlayer::SetToSetupPose() {
    skeleton_->SetToSetupPose();
    posed_ = false;
}

bool SkeletonPlayer::SetSkin(std::string_view skinName) {
    if (!skeleton_->SetSkin(skinName)) return false;
    posed_ = false;
    setupBoundsKnown_ = false;
    return true;
}

int SkeletonPlayer::AddCompleteListener(CompleteListener listener) {
    const int id = nextListenerId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

void SkeletonPlayer::RemoveCompleteListener(int id) {
    std::erase_if(listeners_, [id](const Listener& listener) { return listener.id == id; });
}

bool SkeletonPlayer::Listening(int id) const {
    return std::any_of(listeners_.begin(), listeners_.end(), [id](const Listener& listener) { return listener.id == id; });
}

// Completions are delivered even when no time passes, so ones already queued still go out.
void SkeletonPlayer::Advance(float dt) {
    if (dt > 0 && timeScale != 0) {
        state_->Update(dt * timeScale);
        posed_ = false;
    }
    DeliverCompletions();
}

void SkeletonPlayer::DeliverCompletions() {
    if (completed_.empty()) return;
    // Taken out of the member first, so a completion queued by a callback waits for the next
    // delivery.
    std::vector<TrackEntry> events = std::move(completed_);
    completed_.clear();
    // This copy outlives the player. A callback may destroy the player, and the flag then says so
    // before a member is touched again.
    std::shared_ptr<bool> alive = alive_;
    for (const TrackEntry& event : events) {
        // Copies: a listener may add or remove listeners while we go through them.
        const std::vector<Listener> listeners = listeners_;
        for (const Listener& listener : listeners) {
            if (!*alive) return;
            // Replaced or cleared by an earlier listener: it has finished reporting.
            const TrackEntry* current = state_->GetCurrent(event.trackIndex);
            if (!current || current->serial != event.serial) break;
            // A listener removed by an earlier callback is still in the copy, so it is checked
            // again. One added meanwhile is not in the copy and first hears the next event.
            if (Listening(listener.id)) listener.callback(event);
        }
    }
}

const Skeleton& SkeletonPlayer::PosedSkeleton() const {
    if (!posed_) {
        state_->Apply(*skeleton_);
        skeleton_->UpdateWorldTransform();
        posed_ = true;
    }
    return *skeleton_;
}

// Measures a separate skeleton wearing the same skin, so the current pose is not disturbed. The
// result is kept until the data or the skin changes.
SkeletonBounds SkeletonPlayer::SetupBounds() const {
    if (!setupBoundsKnown_) {
        Skeleton setup(skeleton_->DataPointer());
        if (skeleton_->SkinName() != "default") setup.SetSkin(skeleton_->SkinName());
        setup.UpdateWorldTransform();
        setupBounds_ = setup.ComputeBounds();
        setupBoundsKnown_ = true;
    }
    return setupBounds_;
}

}  // namespace engine
