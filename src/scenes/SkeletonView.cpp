/*
 * Ties an AnimationPlayer to a SkeletonAnimation through callbacks. Bind copies the clip lengths,
 * installs the hooks and replays what the player already holds; after that animation and skin
 * changes arrive through the hooks, while LateUpdate carries over drawing order and facing.
 */
#include "scenes/SkeletonView.h"

#include "engine/GameObject.h"
#include "engine/render/skeleton/SkeletonAnimation.h"
#include "round/AnimationPlayer.h"

using namespace engine;

void SkeletonView::Bind(AnimationPlayer& player, SkeletonAnimation& skeleton) {
    player_ = &player;
    skeleton_ = &skeleton;
    // The callbacks capture this Ref, not the view or a bare pointer, so they do nothing once the
    // skeleton is gone.
    Ref<SkeletonAnimation> drawn(&skeleton);
    for (const Animation& animation : skeleton.skeleton().Data().animations) {
        player.durations[animation.name] = animation.duration;
    }
    player.onSetAnimation = [drawn](const std::string& name, bool loop) {
        if (SkeletonAnimation* target = drawn.Get()) target->SetAnimation(name, loop);
    };
    player.onClearTracks = [drawn](bool setupPose) {
        SkeletonAnimation* target = drawn.Get();
        if (!target) return;
        if (setupPose) {
            target->SetToSetupPose();
        } else {
            target->ClearTracks();
        }
    };
    player.onSkin = [drawn](const std::string& skin) {
        if (SkeletonAnimation* target = drawn.Get()) target->SetSkin(skin);
    };
    // The hooks pass on later changes only, so the skin and clip set before binding are applied
    // here by hand.
    if (!player.skin.empty()) skeleton.SetSkin(player.skin);
    if (!player.CurrentAnimationName().empty()) skeleton.SetAnimation(player.CurrentAnimationName(), player.loop());
    skeleton.sortingOrder = (orderSource ? orderSource->sortingOrder : player.sortingOrder) + orderOffset;
}

void SkeletonView::LateUpdate() {
    AnimationPlayer* player = player_.Get();
    SkeletonAnimation* skeleton = skeleton_.Get();
    if (!skeleton) return;
    AnimationPlayer* source = IsLive(orderSource) ? orderSource : player;
    if (source) skeleton->sortingOrder = source->sortingOrder + orderOffset;
    if (!faceTravel) return;
    float x = transform().position().x;
    // The first frame has no earlier x to compare and only records one. Moving from 2 to 1.5 sets
    // flipX, moving back clears it, and standing still keeps the last facing.
    if (hasLastX_ && x != lastX_) skeleton->flipX = x < lastX_;
    lastX_ = x;
    hasLastX_ = true;
}
