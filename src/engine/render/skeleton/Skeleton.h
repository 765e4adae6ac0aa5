#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/render/skeleton/Affine2D.h"
#include "engine/render/skeleton/SkeletonData.h"

namespace engine {

// The current local pose of one bone and its world transform (skeleton space, y up).
struct Bone {
    float x = 0;
    float y = 0;
    float rotation = 0;
    float scaleX = 1;
    float scaleY = 1;
    Affine2D world;  // valid after Skeleton::UpdateWorldTransform
};

struct Slot {
    Color color;             // the skin's colour times whatever an animation keys
    std::string attachment;  // name looked up in the skin, then in "default"; empty shows nothing
};

// One attachment to draw, whatever the backend.
// `world` maps the image's unit square (u to the right, v up, (0,0) its bottom-left corner)
// into skeleton space; a backend with a texture of w x h pixels maps pixel (px, py) to (px/w, 1 - py/h).
struct DrawItem {
    const AttachmentData* attachment = nullptr;  // svg file and its size in units
    Affine2D world;
    Color color;         // multiply the image by this (colour and alpha)
    int drawOrder = 0;   // slot index: lower draws first

    Vec2 Corner(float u, float v) const { return world.Apply({u, v}); }
};

struct SkeletonBounds {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool empty = true;
};

// A posed instance of a SkeletonData: bones, slots and the chosen skin.
class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& Data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& DataPointer() const { return data_; }

    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();

    // Unknown names log one line and change nothing; returns whether the skin was set.
    bool SetSkin(std::string_view skinName);
    const std::string& SkinName() const { return skinName_; }

    // The slot's colour before animation: the skin's when it recolours the slot, else the setup colour.
    Color SkinColor(int slot) const;
    // The attachment the slot shows under the current skin, or nullptr.
    const AttachmentData* ResolveAttachment(int slot, const std::string& attachmentName) const;

    void UpdateWorldTransform();
    // Appends what to draw, in draw order. Call UpdateWorldTransform after posing first.
    void CollectDrawItems(std::vector<DrawItem>& items) const;
    // Axis-aligned box around every drawn attachment, in skeleton space.
    SkeletonBounds ComputeBounds() const;

    std::vector<Bone>& Bones() { return bones_; }
    const std::vector<Bone>& Bones() const { return bones_; }
    std::vector<Slot>& Slots() { return slots_; }
    const std::vector<Slot>& Slots() const { return slots_; }
    Bone* FindBone(std::string_view boneName);
    Slot* FindSlot(std::string_view slotName);

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    const SkinData* skin_ = nullptr;  // nullptr: only the default skin
    std::string skinName_ = "default";
};

}  // namespace engine
