// Contact sheets of every skin and animation strips, written for review under
// <build>/skeleton_previews/. Each drawn cell must also hold pixels.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "skeleton/ContactSheet.h"

using namespace engine;

namespace {

void Sheet(const std::string& file, const std::string& title, const std::vector<std::string>& skins, const std::string& animation,
           float at, int columns) {
    auto data = SkeletonData::LoadFromFile(AssetRoot() + "/skeletons/" + file + ".json");
    ASSERT_FALSE(data->IsEmpty());
    SkeletonRasterizer rasterizer(AssetRoot());
    const int rows = static_cast<int>((skins.size() + columns - 1) / columns);
    ContactSheet sheet(columns, rows, 150, title.c_str());
    for (size_t i = 0; i < skins.size(); ++i) {
        Skeleton skeleton(data);
        ASSERT_TRUE(skeleton.SetSkin(skins[i]));
        AnimationState state(data);
        if (!animation.empty()) {
            state.SetAnimation(0, animation, true);
            state.Update(at);
            state.Apply(skeleton);
        }
        sheet.DrawSkeleton(rasterizer, skeleton, static_cast<int>(i), skins[i]);
    }
    EXPECT_TRUE(sheet.Write(PreviewDirectory() + "/" + file + "_skins.png"));
}

void Strip(const std::string& file, const std::string& skin, const std::vector<std::string>& animations, int frames, float units) {
    auto data = SkeletonData::LoadFromFile(AssetRoot() + "/skeletons/" + file + ".json");
    ASSERT_FALSE(data->IsEmpty());
    SkeletonRasterizer rasterizer(AssetRoot());
    ContactSheet sheet(frames, static_cast<int>(animations.size()), 120, (file + " animations (" + skin + ")").c_str());
    for (size_t row = 0; row < animations.size(); ++row) {
        const Animation* animation = data->FindAnimation(animations[row]);
        ASSERT_NE(animation, nullptr) << animations[row];
        for (int frame = 0; frame < frames; ++frame) {
            Skeleton skeleton(data);
            skeleton.SetSkin(skin);
            const float time = animation->duration * frame / (frames - 1);
            animation->Apply(skeleton, time);
            sheet.DrawSkeleton(rasterizer, skeleton, static_cast<int>(row) * frames + frame,
                               fmt::format("{} {:.2f}", animations[row], time), units);
        }
    }
    EXPECT_TRUE(sheet.Write(PreviewDirectory() + "/" + file + "_animations.png"));
}

std::vector<std::string> Numbered(const std::string& prefix, int first, int last) {
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i) names.push_back(prefix + std::to_string(i));
    return names;
}

}  // namespace

TEST(Preview, CatSkins) { Sheet("cat", "cat skins", Numbered("cat_", 1, 40), "", 0, 8); }

TEST(Preview, CatAnimations) {
    Strip("cat", "cat_2", {"main", "start_idle", "jump", "jump_super_L", "jump_super_R", "start", "start_shaky", "lose_L", "lose_R",
                           "boost_baloon_idle", "run"}, 7, 340);
}

TEST(Preview, TofuSkins) {
    std::vector<std::string> skins = Numbered("tofu_", 0, 15);
    for (const char* extra : {"boost_shield", "boost_fly", "boost_gift", "ghost", "spike"}) skins.push_back(extra);
    Sheet("tofu", "block skins and looks", skins, "", 0, 7);
}

TEST(Preview, TofuAnimations) {
    Strip("tofu", "tofu_8", {"idle", "place_normal", "place_shaky", "hit", "place_combo", "tofu_combo", "stick"}, 7, 260);
}

TEST(Preview, CrowAnimations) { Strip("crow", "default", {"fly", "hit"}, 7, 160); }
