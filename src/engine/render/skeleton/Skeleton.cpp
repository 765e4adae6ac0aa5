/*
 * Holds one posed instance of shared skeleton data and turns it into a list of images to draw.
 * Callers change local bone values and slots, then UpdateWorldTransform derives the world
 * matrices, and CollectDrawItems and ComputeBounds read those, so that order matters. Colours and
 * attachments are looked up in the chosen skin first and then in the default one. Bones and slots
 * share their indices with the data.
 */
#include "engine/render/skeleton/Skeleton.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/render/skeleton/SkeletonLog.h"

namespace engine {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    // Null data becomes an empty skeleton, so the other methods can use data_ without checking.
    if (!data_) data_ = std::make_shared<SkeletonData>();
    // Sized to match the data, which lets the methods below index both with the same number.
    bones_.resize(data_->bones.size());
    slots_.resize(data_->slots.size());
    SetToSetupPose();
    UpdateWorldTransform();
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (size_t i = 0; i < bones_.size(); ++i) {
        const BoneData& setup = data_->bones[i];
        Bone& bone = bones_[i];
        bone.x = setup.x;
        bone.y = setup.y;
        bone.rotation = setup.rotation;
        bone.scaleX = setup.scaleX;
        bone.scaleY = setup.scaleY;
    }
}

void Skeleton::SetSlotsToSetupPose() {
    for (size_t i = 0; i < slots_.size(); ++i) {
        // Takes the skin's colour, so a reset keeps the chosen skin.
        slots_[i].color = SkinColor(static_cast<int>(i));
        slots_[i].attachment = data_->slots[i].attachment;
    }
}

bool Skeleton::SetSkin(std::string_view skinName) {
    const SkinData* skin = data_->FindSkin(skinName);
    if (!skin) {
        SkeletonLog::Write(fmt::format("Skeleton {} has no skin \"{}\"", data_->name, skinName));
        return false;
    }
    // Points into data_, which this object keeps alive. Slots store only attachment names, so they
    // resolve to the new skin's images without being changed.
    skin_ = skin;
    skinName_ = skin->name;
    // The new skin's colours show at once; animations multiply them again on the next apply.
    for (size_t i = 0; i < slots_.size(); ++i) slots_[i].color = SkinColor(static_cast<int>(i));
    return true;
}

// The first colour found replaces the others rather than multiplying them. The slot must be a
// valid index, as the last step reads the data directly.
Color Skeleton::SkinColor(int slot) const {
    if (skin_) {
        if (auto found = skin_->colors.find(slot); found != skin_->colors.end()) return found->second;
    }
    if (const SkinData* fallback = data_->DefaultSkin()) {
        if (auto found = fallback->colors.find(slot); found != fallback->colors.end()) return found->second;
    }
    return data_->slots[slot].color;
}

// A skin need only hold the attachments it changes; the rest come from the default skin.
const AttachmentData* Skeleton::ResolveAttachment(int slot, const std::string& attachmentName) const {
    if (attachmentName.empty()) return nullptr;
    if (skin_) {
        if (const AttachmentData* found = skin_->FindAttachment(slot, attachmentName)) return found;
    }
    if (const SkinData* fallback = data_->DefaultSkin()) return fallback->FindAttachment(slot, attachmentName);
    return nullptr;
}

// A single pass that relies on parents having lower indices than their children; otherwise a child
// would use its parent's matrix from the previous call. A child at (5, 0) on a root at (10, 0)
// turned by 90 degrees ends up at (10, 5).
void Skeleton::UpdateWorldTransform() {
    for (size_t i = 0; i < bones_.size(); ++i) {
        Bone& bone = bones_[i];
        const Affine2D local = Affine2D::FromTransform(bone.x, bone.y, bone.rotation, bone.scaleX, bone.scaleY);
        const int parent = data_->bones[i].parent;
        bone.world = parent < 0 ? local : bones_[parent].world * local;
    }
}

void Skeleton::CollectDrawItems(std::vector<DrawItem>& items) const {
    for (size_t i = 0; i < slots_.size(); ++i) {
        const Slot& slot = slots_[i];
        const AttachmentData* attachment = ResolveAttachment(static_cast<int>(i), slot.attachment);
        // Invisible slots are left out here, so they don't count towards ComputeBounds either.
        if (!attachment || slot.color.a <= 0) continue;
        // Unit square -> image in units around its pivot -> attachment placement -> bone -> skeleton.
        const Affine2D placement = Affine2D::FromTransform(attachment->x, attachment->y, attachment->rotation, 1, 1);
        // The pivot is a fraction of the image size: width 40 with pivotX 0.5 runs from -20 to 20,
        // so placement rotates the image about its middle.
        const Affine2D image = Affine2D{attachment->width, 0, 0, attachment->height,
                                        -attachment->pivotX * attachment->width, -attachment->pivotY * attachment->height};
        DrawItem item;
        item.attachment = attachment;
        // Rightmost applies first, so the order of these factors can't be swapped.
        item.world = bones_[data_->slots[i].bone].world * placement * image;
        item.color = slot.color;
        item.drawOrder = static_cast<int>(i);
        items.push_back(item);
    }
}

// An affine map keeps a rectangle's extremes at its corners, so four points per image are enough
// even when it is rotated. With nothing to draw, empty stays true and the zero limits mean
// nothing.
SkeletonBounds Skeleton::ComputeBounds() const {
    std::vector<DrawItem> items;
    CollectDrawItems(items);
    SkeletonBounds bounds;
    for (const DrawItem& item : items) {
        for (Vec2 corner : {item.Corner(0, 0), item.Corner(1, 0), item.Corner(0, 1), item.Corner(1, 1)}) {
            if (bounds.empty) {
                // Seeding from the first corner keeps the initial zeros from pulling the origin
                // into the box.
                bounds = {corner.x, corner.y, corner.x, corner.y, false};
            } else {
                bounds.minX = std::min(bounds.minX, corner.x);
                bounds.minY = std::min(bounds.minY, corner.y);
                bounds.maxX = std::max(bounds.maxX, corner.x);
                bounds.maxY = std::max(bounds.maxY, corner.y);
            }
        }
    }
    return bounds;
}

// Returns a pointer into bones_, or nullptr for an unknown name. Edits to the local values show
// after the next UpdateWorldTransform.
Bone* Skeleton::FindBone(std::string_view boneName) {
    const int index = data_->FindBone(boneName);
    return index < 0 ? nullptr : &bones_[index];
}

Slot* Skeleton::FindSlot(std::string_view slotName) {
    const int index = data_->FindSlot(slotName);
    return index < 0 ? nullptr : &slots_[index];
}

}  // namespace engine
