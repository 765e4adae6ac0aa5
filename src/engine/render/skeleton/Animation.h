#pragma once
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/render/skeleton/Curve.h"

namespace engine {

class Skeleton;

// Bone keys are relative to the setup pose: rotation adds degrees, translation adds units,
// scale multiplies the setup scale.
struct BoneKey {
    float time = 0;   // seconds from the animation's start
    float x = 0;      // rotation in degrees, or the x of a translation or scale
    float y = 0;      // the y of a translation or scale (unused for rotation)
    Curve curve;      // easing towards the next key
};

struct BoneTimeline {
    enum class Property { Rotate, Translate, Scale };
    int bone = -1;
    Property property = Property::Rotate;
    std::vector<BoneKey> keys;  // sorted by time
};

// Slot colour keys multiply the slot's setup colour (after the skin's recolouring),
// so an animation can fade or flash any skin.
struct ColorKey {
    float time = 0;
    Color color;
    Curve curve;
};

struct SlotColorTimeline {
    int slot = -1;
    std::vector<ColorKey> keys;
};

// Attachment keys switch what a slot shows; always stepped. An empty name shows nothing.
struct AttachmentKey {
    float time = 0;
    std::string name;
};

struct SlotAttachmentTimeline {
    int slot = -1;
    std::vector<AttachmentKey> keys;
};

// A named set of timelines with a duration in seconds.
class Animation {
public:
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> boneTimelines;
    std::vector<SlotColorTimeline> colorTimelines;
    std::vector<SlotAttachmentTimeline> attachmentTimelines;

    // Poses every keyed bone and slot of the skeleton at `time` (clamped to the keys).
    // Properties this animation does not key are left as they are.
    void Apply(Skeleton& skeleton, float time) const;
};

}  // namespace engine
