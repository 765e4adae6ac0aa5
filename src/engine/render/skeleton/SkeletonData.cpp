/*
 * Turns the JSON text of a skeleton file into a SkeletonData and finds its entries by name.
 * LoadFromFile reads the bytes and hands them to LoadFromText, which runs a Reader over the parsed
 * JSON. The Reader goes through bones, slots, skins and animations in that order, because later
 * sections name entries of earlier ones and are stored with their list indices. An error on the
 * way is thrown up to LoadFromText, which logs it and returns a new empty skeleton in place of the
 * half-filled one.
 */
#include "engine/render/skeleton/SkeletonData.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/render/skeleton/SkeletonLog.h"

namespace engine {

using nlohmann::json;

// The pair holds a view of the name, which AttachmentKeyLess can compare with the stored strings.
// The result points into the map and is null when this skin lacks the entry; the default skin is
// not tried here.
const AttachmentData* SkinData::FindAttachment(int slot, const std::string& attachmentName) const {
    auto found = attachments.find(std::pair<int, std::string_view>(slot, attachmentName));
    return found == attachments.end() ? nullptr : &found->second;
}

namespace {

// Every reading error is one of these; the loader turns it into the file's single log line.
struct FileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Only a missing key gives the fallback. A null is an error here, while TextOr takes null as
// missing.
float NumberOr(const json& object, const char* key, float fallback) {
    auto found = object.find(key);
    if (found == object.end()) return fallback;
    if (!found->is_number()) throw FileError(fmt::format("\"{}\" is not a number", key));
    return found->get<float>();
}

// Null counts as absent, so a file may write "parent": null for a root bone.
std::string TextOr(const json& object, const char* key, const std::string& fallback) {
    auto found = object.find(key);
    if (found == object.end() || found->is_null()) return fallback;
    if (!found->is_string()) throw FileError(fmt::format("\"{}\" is not a string", key));
    return found->get<std::string>();
}

// Hands back the reference it was given, so a check can sit inside a loop header without copying
// the JSON.
const json& RequireObject(const json& value, std::string_view what) {
    if (!value.is_object()) throw FileError(fmt::format("{} is not an object", what));
    return value;
}

// "rrggbb" or "rrggbbaa".
Color ParseColor(const json& value) {
    if (!value.is_string()) throw FileError("a colour is not a string");
    const std::string text = value.get<std::string>();
    // Length and digits are checked before std::stoi, which would accept a sign or stop quietly at
    // the first character that is not hexadecimal.
    if ((text.size() != 6 && text.size() != 8) ||
        !std::all_of(text.begin(), text.end(), [](char ch) { return std::isxdigit(static_cast<unsigned char>(ch)); })) {
        throw FileError(fmt::format("bad colour \"{}\"", text));
    }
    // Takes two digits starting at `at`: "ff8000" gives 255/255 = 1 for red, 128/255 = about 0.5
    // for green and 0 for blue, with alpha 1 as there are only six digits.
    auto channel = [&](size_t at) { return std::stoi(text.substr(at, 2), nullptr, 16) / 255.f; };
    return {channel(0), channel(2), channel(4), text.size() == 8 ? channel(6) : 1.f};
}

// A key without "curve" is linear. Once the entry is present it must be a known name or exactly
// four numbers; even null throws.
Curve ParseCurve(const json& key) {
    auto found = key.find("curve");
    if (found == key.end()) return Curve::Linear();
    if (found->is_string()) {
        auto curve = Curve::FromName(found->get<std::string>());
        if (!curve) throw FileError(fmt::format("unknown curve \"{}\"", found->get<std::string>()));
        return *curve;
    }
    if (found->is_array() && found->size() == 4 && std::all_of(found->begin(), found->end(), [](const json& v) { return v.is_number(); })) {
        return Curve::Bezier((*found)[0].get<float>(), (*found)[1].get<float>(), (*found)[2].get<float>(), (*found)[3].get<float>());
    }
    throw FileError("a curve is neither a name nor four numbers");
}

const json& RequireArray(const json& value, std::string_view what) {
    if (!value.is_array()) throw FileError(fmt::format("{} is not a list", what));
    return value;
}

// Files may list keys in any order. The sort is stable, so keys at the same time keep their file
// order: times 0.5, 0.2, 0.5 become 0.2 and then the two 0.5 keys as written.
template <typename Key>
void SortByTime(std::vector<Key>& keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// Appends to the data it was given and does not undo anything when it throws, so the caller must
// discard that data after an error. Meant for one Read on an empty SkeletonData.
class Reader {
public:
    explicit Reader(SkeletonData& data) : data_(data) {}

    void Read(const json& root) {
        RequireObject(root, "the file");
        data_.name = TextOr(root, "name", "");
        // value() returns a copy, or the default when the key is missing. The named local keeps
        // that copy alive while it is checked and looped over; the sections below do the same.
        const json bones = root.value("bones", json::array());
        ReadBones(RequireArray(bones, "\"bones\""));
        // ReadSlots takes the first bone as its default, and IsEmpty judges a skeleton by its
        // bones, so a file without bones is refused here.
        if (data_.bones.empty()) throw FileError("no bones");
        const json slots = root.value("slots", json::array());
        ReadSlots(RequireArray(slots, "\"slots\""));
        // Must be filled before the skins are read, since ReadAttachment looks up part names in
        // it.
        parts_ = root.value("parts", json::object());
        RequireObject(parts_, "\"parts\"");
        const json skins = root.value("skins", json::object());
        RequireObject(skins, "\"skins\"");
        // JSON objects are walked in key order, which would put a skin "blue" ahead of "default".
        // Reading the default first keeps the order that SkeletonData promises, and the loop then
        // skips it so that it is not added twice.
        if (auto found = skins.find("default"); found != skins.end()) ReadSkin("default", *found);
        for (auto& [skinName, skin] : skins.items()) {
            if (skinName != "default") ReadSkin(skinName, skin);
        }
        const json animations = root.value("animations", json::object());
        RequireObject(animations, "\"animations\"");
        for (auto& [animationName, animation] : animations.items()) ReadAnimation(animationName, animation);
    }

private:
    // Turns the -1 of FindBone into an error, so the indices stored in slots and timelines refer
    // to existing bones.
    int BoneIndex(const std::string& boneName) const {
        int index = data_.FindBone(boneName);
        if (index < 0) throw FileError(fmt::format("unknown bone \"{}\"", boneName));
        return index;
    }

    int SlotIndex(const std::string& slotName) const {
        int index = data_.FindSlot(slotName);
        if (index < 0) throw FileError(fmt::format("unknown slot \"{}\"", slotName));
        return index;
    }

    // Each bone is added only after its own parent has been looked up. A bone that names itself or
    // a later bone as parent therefore fails as unknown, which also rules out cycles.
    void ReadBones(const json& bones) {
        for (const json& entry : bones) {
            RequireObject(entry, "a bone");
            BoneData bone;
            bone.name = TextOr(entry, "name", "");
            if (bone.name.empty()) throw FileError("a bone has no name");
            // Lookups by name stop at the first match, so a second bone of the same name could not
            // be reached.
            if (data_.FindBone(bone.name) >= 0) throw FileError(fmt::format("bone \"{}\" twice", bone.name));
            const std::string parent = TextOr(entry, "parent", "");
            // Parents come first, so one pass in list order computes world transforms.
            bone.parent = parent.empty() ? -1 : BoneIndex(parent);
            bone.x = NumberOr(entry, "x", 0);
            bone.y = NumberOr(entry, "y", 0);
            bone.rotation = NumberOr(entry, "rotation", 0);
            bone.scaleX = NumberOr(entry, "scaleX", 1);
            bone.scaleY = NumberOr(entry, "scaleY", 1);
            data_.bones.push_back(std::move(bone));
        }
    }

    // Needs the bones to be read already. Slots keep their file order, which is the draw order.
    void ReadSlots(const json& slots) {
        for (const json& entry : slots) {
            RequireObject(entry, "a slot");
            SlotData slot;
            slot.name = TextOr(entry, "name", "");
            if (slot.name.empty()) throw FileError("a slot has no name");
            if (data_.FindSlot(slot.name) >= 0) throw FileError(fmt::format("slot \"{}\" twice", slot.name));
            // Without "bone" the slot follows the first bone. An empty text is not a default: it
            // is looked up and fails, because no bone has an empty name.
            slot.bone = BoneIndex(TextOr(entry, "bone", data_.bones.front().name));
            if (auto color = entry.find("color"); color != entry.end()) slot.color = ParseColor(*color);
            slot.attachment = TextOr(entry, "attachment", "");
            data_.slots.push_back(std::move(slot));
        }
    }

    // Accepts an attachment object, or a string naming an entry of "parts", which is then read as
    // if it stood in its place. Skins naming the same part each get their own AttachmentData.
    AttachmentData ReadAttachment(const json& value) {
        if (value.is_string()) {
            auto part = parts_.find(value.get<std::string>());
            if (part == parts_.end()) throw FileError(fmt::format("unknown part \"{}\"", value.get<std::string>()));
            return ReadAttachment(*part);
        }
        RequireObject(value, "an attachment");
        AttachmentData attachment;
        attachment.svg = TextOr(value, "svg", "");
        if (attachment.svg.empty()) throw FileError("an attachment has no \"svg\"");
        // Only plain relative paths inside the assets folder.
        if (attachment.svg.front() == '/' || attachment.svg.find("..") != std::string::npos) {
            // The two dots are refused anywhere in the text, so a file name such as "cat/a..b.svg"
            // fails too.
            throw FileError(fmt::format("attachment path \"{}\" leaves the assets folder", attachment.svg));
        }
        attachment.x = NumberOr(value, "x", 0);
        attachment.y = NumberOr(value, "y", 0);
        attachment.rotation = NumberOr(value, "rotation", 0);
        attachment.width = NumberOr(value, "width", 0);
        attachment.height = NumberOr(value, "height", 0);
        // Missing sizes were read as 0 and end up here, so width and height are required in
        // practice.
        if (!(attachment.width > 0 && attachment.height > 0)) throw FileError(fmt::format("attachment \"{}\" has no size", attachment.svg));
        // A missing pivot means the centre of the image.
        attachment.pivotX = NumberOr(value, "pivotX", 0.5f);
        attachment.pivotY = NumberOr(value, "pivotY", 0.5f);
        return attachment;
    }

    // Needs slots and parts to be read already. The skin joins the list only when it is complete.
    void ReadSkin(const std::string& skinName, const json& entry) {
        RequireObject(entry, fmt::format("skin \"{}\"", skinName));
        SkinData skin;
        skin.name = skinName;
        const json slots = entry.value("attachments", json::object());
        RequireObject(slots, "\"attachments\"");
        for (auto& [slotName, named] : slots.items()) {
            const int slot = SlotIndex(slotName);
            for (auto& [attachmentName, attachment] : RequireObject(named, "a slot's attachments").items()) {
                // The key joins slot and name: names "open" and "closed" under slot 2 become {2,
                // "open"} and {2, "closed"}, so another slot can use the same names.
                skin.attachments[{slot, attachmentName}] = ReadAttachment(attachment);
            }
        }
        const json colors = entry.value("colors", json::object());
        RequireObject(colors, "\"colors\"");
        // A colour may be set for a slot to which this skin gives no attachment.
        for (auto& [slotName, color] : colors.items()) skin.colors[SlotIndex(slotName)] = ParseColor(color);
        data_.skins.push_back(std::move(skin));
    }

    static float MaxTime(float current, float time) { return std::max(current, time); }

    // Builds one timeline per bone or slot property and follows the latest key time over all of
    // them, which becomes the duration when the file gives none.
    void ReadAnimation(const std::string& animationName, const json& entry) {
        RequireObject(entry, fmt::format("animation \"{}\"", animationName));
        Animation animation;
        animation.name = animationName;
        float lastKey = 0;
        const json bones = entry.value("bones", json::object());
        RequireObject(bones, "an animation's \"bones\"");
        for (auto& [boneName, properties] : bones.items()) {
            const int bone = BoneIndex(boneName);
            for (auto& [property, keys] : RequireObject(properties, "a bone's timelines").items()) {
                BoneTimeline timeline;
                timeline.bone = bone;
                if (property == "rotate") timeline.property = BoneTimeline::Property::Rotate;
                else if (property == "translate") timeline.property = BoneTimeline::Property::Translate;
                else if (property == "scale") timeline.property = BoneTimeline::Property::Scale;
                else throw FileError(fmt::format("unknown bone timeline \"{}\"", property));
                // Stands in for an axis the key leaves out: a scale key with only x 2 is stored as
                // (2, 1), a translate key with only x 5 as (5, 0).
                const float neutral = timeline.property == BoneTimeline::Property::Scale ? 1.f : 0.f;
                for (const json& key : RequireArray(keys, "a timeline")) {
                    RequireObject(key, "a key");
                    BoneKey boneKey;
                    boneKey.time = NumberOr(key, "time", 0);
                    if (timeline.property == BoneTimeline::Property::Rotate) {
                        // The angle travels in x; y keeps its default and has no meaning for a
                        // rotation.
                        boneKey.x = NumberOr(key, "angle", 0);
                    } else {
                        boneKey.x = NumberOr(key, "x", neutral);
                        boneKey.y = NumberOr(key, "y", neutral);
                    }
                    boneKey.curve = ParseCurve(key);
                    // Taken from every key before sorting, so the order in the file does not
                    // matter.
                    lastKey = MaxTime(lastKey, boneKey.time);
                    timeline.keys.push_back(boneKey);
                }
                SortByTime(timeline.keys);
                // Empty lists are dropped, so a timeline loaded from a file has at least one key.
                // The slot timelines below follow the same rule.
                if (!timeline.keys.empty()) animation.boneTimelines.push_back(std::move(timeline));
            }
        }
        const json slots = entry.value("slots", json::object());
        RequireObject(slots, "an animation's \"slots\"");
        for (auto& [slotName, properties] : slots.items()) {
            const int slot = SlotIndex(slotName);
            for (auto& [property, keys] : RequireObject(properties, "a slot's timelines").items()) {
                if (property == "color") {
                    SlotColorTimeline timeline{slot, {}};
                    for (const json& key : RequireArray(keys, "a timeline")) {
                        RequireObject(key, "a key");
                        // A key without a colour is opaque white.
                        ColorKey colorKey{NumberOr(key, "time", 0), ParseColor(key.value("color", json("ffffffff"))), ParseCurve(key)};
                        lastKey = MaxTime(lastKey, colorKey.time);
                        timeline.keys.push_back(colorKey);
                    }
                    SortByTime(timeline.keys);
                    if (!timeline.keys.empty()) animation.colorTimelines.push_back(std::move(timeline));
                } else if (property == "attachment") {
                    SlotAttachmentTimeline timeline{slot, {}};
                    for (const json& key : RequireArray(keys, "a timeline")) {
                        RequireObject(key, "a key");
                        // A missing or null name becomes empty text, which stands for showing
                        // nothing. Names are not checked against the skins, so a misspelt one
                        // loads without an error.
                        AttachmentKey attachmentKey{NumberOr(key, "time", 0), TextOr(key, "name", "")};
                        lastKey = MaxTime(lastKey, attachmentKey.time);
                        timeline.keys.push_back(std::move(attachmentKey));
                    }
                    SortByTime(timeline.keys);
                    if (!timeline.keys.empty()) animation.attachmentTimelines.push_back(std::move(timeline));
                } else {
                    throw FileError(fmt::format("unknown slot timeline \"{}\"", property));
                }
            }
        }
        // With the last rotate key at 0.8 and the last colour key at 1.2 the default is 1.2. A
        // "duration" in the file wins even when it is shorter than that. Without any keys the
        // default is 0.
        animation.duration = NumberOr(entry, "duration", lastKey);
        // Only a written duration can fail here, because lastKey starts at 0 and never goes down.
        if (animation.duration < 0) throw FileError(fmt::format("animation \"{}\" has a negative duration", animationName));
        data_.animations.push_back(std::move(animation));
    }

    SkeletonData& data_;
    // Own copy of the file's "parts", kept while the skins are read; an empty object when there
    // are none, so looking up a name simply fails.
    json parts_ = json::object();
};

}  // namespace

// Never returns null. sourceName is used only in the log line.
std::shared_ptr<const SkeletonData> SkeletonData::LoadFromText(std::string_view text, const std::string& sourceName) {
    auto data = std::make_shared<SkeletonData>();
    try {
        Reader(*data).Read(json::parse(text));
    } catch (const std::exception& error) {
        SkeletonLog::Write(fmt::format("Skeleton file {} is unreadable: {}", sourceName, error.what()));
        return std::make_shared<SkeletonData>();
    }
    return data;
}

// An empty file opens well but yields empty text, which is not valid JSON, so LoadFromText reports
// it as unreadable and not as missing.
std::shared_ptr<const SkeletonData> SkeletonData::LoadFromFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        SkeletonLog::Write(fmt::format("Skeleton file {} is missing", path));
        return std::make_shared<SkeletonData>();
    }
    std::stringstream text;
    text << file.rdbuf();
    return LoadFromText(text.str(), path);
}

// Scans from the front and gives -1 when nothing matches. While a file is being read it sees just
// the bones added so far, which the parent and duplicate checks rely on.
int SkeletonData::FindBone(std::string_view boneName) const {
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == boneName) return static_cast<int>(i);
    }
    return -1;
}

// Gives -1 for an unknown name, like FindBone.
int SkeletonData::FindSlot(std::string_view slotName) const {
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].name == slotName) return static_cast<int>(i);
    }
    return -1;
}

// The pointer leads into the skins list, so it holds only while this data is alive and the list
// unchanged.
const SkinData* SkeletonData::FindSkin(std::string_view skinName) const {
    for (const SkinData& skin : skins) {
        if (skin.name == skinName) return &skin;
    }
    return nullptr;
}

// Null for an unknown name; the pointer has the same lifetime rule as that of FindSkin.
const Animation* SkeletonData::FindAnimation(std::string_view animationName) const {
    for (const Animation& animation : animations) {
        if (animation.name == animationName) return &animation;
    }
    return nullptr;
}

}  // namespace engine
