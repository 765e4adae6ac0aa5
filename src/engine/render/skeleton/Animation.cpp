/*
 * Samples keyed timelines at one moment and writes the result into a skeleton's local bone values
 * and slots. For bones and colours FindSpan picks the surrounding keys and the eased progress, and
 * Animation::Apply interpolates; attachments just take the latest key. Results are built from the
 * setup pose and skin colour, not from the current values, so applying again does not accumulate.
 * World transforms are not touched, so Skeleton::UpdateWorldTransform has to follow.
 */
#include "engine/render/skeleton/Animation.h"

#include <algorithm>

#include "engine/render/skeleton/Skeleton.h"

namespace engine {

namespace {

// Index of the last key at or before `time`, or -1 when time is before the first key.
template <typename Key>
int KeyBefore(const std::vector<Key>& keys, float time) {
    // Finds the first key strictly later than time, so a key exactly at time already counts: with
    // keys at 0, 0.5 and 1, time 0.5 gives 2 - 1 = 1. Of keys sharing a time, the last wins.
    auto after = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& key) { return t < key.time; });
    return static_cast<int>(after - keys.begin()) - 1;
}

// The keyed pair around `time` and the eased progress between them.
template <typename Key>
struct Span {
    const Key* from;
    const Key* to;
    float progress;
};

// Needs at least one key, sorted by time. The span points into keys, so it must not outlive the
// vector.
template <typename Key>
Span<Key> FindSpan(const std::vector<Key>& keys, float time) {
    const int before = KeyBefore(keys, time);
    if (before < 0) return {&keys.front(), &keys.front(), 0};
    if (before + 1 >= static_cast<int>(keys.size())) return {&keys[before], &keys[before], 0};
    const Key& from = keys[before];
    const Key& to = keys[before + 1];
    const float length = to.time - from.time;
    // Keys at 1 and 3 with time 1.5 give 0.25 before easing.
    const float linear = length > 0 ? (time - from.time) / length : 1.f;
    return {&from, &to, from.curve.Apply(linear)};
}

}  // namespace

void Animation::Apply(Skeleton& skeleton, float time) const {
    const SkeletonData& data = skeleton.Data();
    auto& bones = skeleton.Bones();
    for (const BoneTimeline& timeline : boneTimelines) {
        const auto span = FindSpan(timeline.keys, time);
        // Unclamped because a bezier such as backOut passes 1 on its way, and clamping would
        // flatten that overshoot.
        const float x = Mathf::LerpUnclamped(span.from->x, span.to->x, span.progress);
        const float y = Mathf::LerpUnclamped(span.from->y, span.to->y, span.progress);
        const BoneData& setup = data.bones[timeline.bone];
        Bone& bone = bones[timeline.bone];
        switch (timeline.property) {
            case BoneTimeline::Property::Rotate: bone.rotation = setup.rotation + x; break;
            case BoneTimeline::Property::Translate:
                bone.x = setup.x + x;
                bone.y = setup.y + y;
                break;
            case BoneTimeline::Property::Scale:
                bone.scaleX = setup.scaleX * x;
                bone.scaleY = setup.scaleY * y;
                break;
        }
    }
    auto& slots = skeleton.Slots();
    for (const SlotColorTimeline& timeline : colorTimelines) {
        const auto span = FindSpan(timeline.keys, time);
        const Color tint = Mathf::Lerp(span.from->color, span.to->color, span.progress);
        // Starting from slots[].color instead would multiply the tint in again on every frame and
        // fade the slot away.
        const Color base = skeleton.SkinColor(timeline.slot);
        slots[timeline.slot].color = {base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a};
    }
    for (const SlotAttachmentTimeline& timeline : attachmentTimelines) {
        const int before = KeyBefore(timeline.keys, time);
        // Before the first key the slot keeps whatever it showed.
        if (before >= 0) slots[timeline.slot].attachment = timeline.keys[before].name;
    }
}

}  // namespace engine
