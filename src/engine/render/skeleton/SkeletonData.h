#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/render/skeleton/Animation.h"

namespace engine {

struct BoneData {
    std::string name;
    int parent = -1;     // index of the parent bone, always before this one; -1 for a root
    float x = 0;         // setup position in the parent's space, units
    float y = 0;
    float rotation = 0;  // setup rotation, degrees counter-clockwise
    float scaleX = 1;
    float scaleY = 1;
};

struct SlotData {
    std::string name;
    int bone = 0;             // the bone the slot's attachment follows
    Color color;              // setup colour; multiplies the attachment's pixels
    std::string attachment;   // setup attachment name; empty shows nothing
};

// An SVG part placed in its bone's space: the image's pivot point lands on (x, y).
struct AttachmentData {
    std::string svg;       // file under the assets folder, e.g. "cat/head.svg"
    float x = 0;           // pivot position in bone space, units
    float y = 0;
    float rotation = 0;    // degrees counter-clockwise
    float width = 0;       // drawn size, units (also the SVG's aspect)
    float height = 0;
    float pivotX = 0.5f;   // pivot inside the image, 0..1 from the left
    float pivotY = 0.5f;   // pivot inside the image, 0..1 from the bottom

    // Where the texture cache last found this part's texture (see SkeletonTextureCache).
    struct TextureFound {
        int width = 0;
        int height = 0;
        unsigned long long generation = 0;  // the cache's, when found
        void* entry = nullptr;
    };
    mutable TextureFound textureFound;
};

// (slot, attachment name) keys in order, found by a name of any string type without copying it.
struct AttachmentKeyLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        if (a.first != b.first) return a.first < b.first;
        return std::string_view(a.second) < std::string_view(b.second);
    }
};

// Attachments by (slot, attachment name), plus slot colours the skin sets instead of the setup colour.
struct SkinData {
    std::string name;
    std::map<std::pair<int, std::string>, AttachmentData, AttachmentKeyLess> attachments;
    std::map<int, Color> colors;

    const AttachmentData* FindAttachment(int slot, const std::string& name) const;
};

// The shared, read-only content of one skeleton file. Many skeletons may pose one data.
class SkeletonData {
public:
    std::string name;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;   // in draw order, back to front
    std::vector<SkinData> skins;   // "default" first when present
    std::vector<Animation> animations;

    // A bad or missing file logs one line naming it and gives an empty skeleton.
    static std::shared_ptr<const SkeletonData> LoadFromFile(const std::string& path);
    static std::shared_ptr<const SkeletonData> LoadFromText(std::string_view text, const std::string& sourceName);

    bool IsEmpty() const { return bones.empty(); }
    int FindBone(std::string_view boneName) const;
    int FindSlot(std::string_view slotName) const;
    const SkinData* FindSkin(std::string_view skinName) const;
    const SkinData* DefaultSkin() const { return FindSkin("default"); }
    const Animation* FindAnimation(std::string_view animationName) const;
};

}  // namespace engine
