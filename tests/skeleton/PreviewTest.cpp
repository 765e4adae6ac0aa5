// Contact sheets of every skin and animation strips, written for review under
// <build>/skeleton_previews/. Each drawn cell must also hold pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <fmt/format.h>

#include "engine/render/skeleton/ContactSheet.h"
#include "skeleton/PreviewPaths.h"

using namespace engine;

namespace {

// Draws one cell per skin. With an empty animation name the setup pose is drawn and the time is
// not used. The output is named after the skeleton file, so a second sheet for the same file
// replaces the first.
void Sheet(const std::string& file, const std::string& title, const std::vector<std::string>& skins, const std::string& animation,
           float at, int columns) {
    auto data = SkeletonData::LoadFromFile(AssetRoot() + "/skeletons/" + file + ".json");
    ASSERT_FALSE(data->IsEmpty());
    SkeletonRasterizer rasterizer(AssetRoot());
    // Rounds up so that a partly filled last row is kept: 21 skins in 7 columns give 27 / 7 = 3
    // rows, and 22 would give 4.
    const int rows = static_cast<int>((skins.size() + columns - 1) / columns);
    ContactSheet sheet(columns, rows, 150, title.c_str());
    for (size_t i = 0; i < skins.size(); ++i) {
        Skeleton skeleton(data);
        ASSERT_TRUE(skeleton.SetSkin(skins[i]));
        AnimationState state(data);
        if (!animation.empty()) {
            state.SetAnimation(0, animation, true);
            state.Update(at);
            // Update only moves the track's time; Apply writes the pose to the skeleton and must
            // follow it.
            state.Apply(skeleton);
        }
        sheet.DrawSkeleton(rasterizer, skeleton, static_cast<int>(i), skins[i]);
    }
    EXPECT_TRUE(sheet.Write(PreviewDirectory() + "/" + file + "_skins.png"));
}

// Draws one row per animation and one column per moment. A missing animation leaves this helper
// before the sheet is written, but the calling test goes on to its next strip.
void Strip(const std::string& file, const std::string& skin, const std::vector<std::string>& animations, int frames, float units, float centerY = -1) {
    auto data = SkeletonData::LoadFromFile(AssetRoot() + "/skeletons/" + file + ".json");
    ASSERT_FALSE(data->IsEmpty());
    SkeletonRasterizer rasterizer(AssetRoot());
    ContactSheet sheet(frames, static_cast<int>(animations.size()), 120, (file + " animations (" + skin + ")").c_str());
    for (size_t row = 0; row < animations.size(); ++row) {
        const Animation* animation = data->FindAnimation(animations[row]);
        ASSERT_NE(animation, nullptr) << animations[row];
        for (int frame = 0; frame < frames; ++frame) {
            // Every cell starts from a new skeleton, so a bone that the animation does not touch
            // shows its setup pose and nothing left from the previous cell.
            Skeleton skeleton(data);
            skeleton.SetSkin(skin);
            // Dividing by frames - 1 makes the last column show the very end: 7 frames of a 0.6 s
            // animation fall at 0, 0.1 and so on up to 0.6. There must be at least 2 frames, since
            // 1 would divide by zero.
            const float time = animation->duration * frame / (frames - 1);
            animation->Apply(skeleton, time);
            // The sheet has as many columns as frames, so the cell number counts along the rows:
            // row 2, frame 3 of 7 is cell 17.
            sheet.DrawSkeleton(rasterizer, skeleton, static_cast<int>(row) * frames + frame,
                               fmt::format("{} {:.2f}", animations[row], time), units, centerY);
        }
    }
    EXPECT_TRUE(sheet.Write(PreviewDirectory() + "/" + file + "_animations.png"));
}

// Both ends are included, so 0 to 15 gives 16 names; a first number above the last gives an empty
// list.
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
    // Five looks join the 16 numbered skins, which fills 3 rows of 7 exactly.
    for (const char* extra : {"boost_shield", "boost_fly", "boost_gift", "ghost", "spike"}) skins.push_back(extra);
    Sheet("tofu", "block skins and looks", skins, "", 0, 7);
}

TEST(Preview, TofuAnimations) {
    Strip("tofu", "tofu_8", {"idle", "place_normal", "place_shaky", "hit", "place_combo", "tofu_combo", "stick"}, 7, 260, 10);
}

TEST(Preview, CrowAnimations) { Strip("crow", "default", {"fly", "hit"}, 7, 160); }

// The strips write separate images because the output name comes from the skeleton file.
TEST(Preview, EffectAnimations) {
    Strip("shield", "default", {"idle", "break"}, 7, 360, 90);
    Strip("balloon", "default", {"idle", "break"}, 7, 300, 160);
    Strip("coin_fx", "default", {"take"}, 7, 200, 40);
    Strip("coin_bag", "default", {"idle", "taken"}, 7, 260, 60);
    Strip("highscore_burst", "default", {"burst"}, 7, 300, 0);
    Strip("unlock_burst", "default", {"burst"}, 7, 300, 0);
    Strip("trading_machine", "default", {"no start", "start", "idle", "trade"}, 7, 360, 140);
    Strip("tut_hand", "default", {"hold"}, 7, 200, 0);
    Strip("gift_box", "default", {"idle", "open"}, 7, 320, 100);
}

namespace {
std::vector<std::string> SvgFiles(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(AssetRoot() + "/" + folder)) {
        // Paths stay relative to the asset folder, which is the root given to the rasterizer.
        if (entry.path().extension() == ".svg") files.push_back(folder + "/" + entry.path().filename().string());
    }
    // Directory order is unspecified; sorting keeps the cells in the same places from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

// The name serves as both the sheet's title and its file name, so it has to be valid in a path and
// different for each sheet.
void SvgSheet(const std::string& name, const std::vector<std::string>& files, int columns) {
    SkeletonRasterizer rasterizer(AssetRoot());
    ContactSheet sheet(columns, static_cast<int>((files.size() + columns - 1) / columns), 110, name.c_str());
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string label = std::filesystem::path(files[i]).stem().string();
        sheet.DrawSvg(rasterizer, files[i], static_cast<int>(i), label);
    }
    EXPECT_TRUE(sheet.Write(PreviewDirectory() + "/" + name + ".png"));
}
}  // namespace

TEST(Preview, IconsFlagsAndInterface) {
    SvgSheet("IconShop", SvgFiles("IconShop"), 10);
    SvgSheet("flags", SvgFiles("flag"), 10);
    std::vector<std::string> ui = SvgFiles("ui");
    // The second folder is appended without sorting again, so its drawings follow all those of
    // "ui" on the shared sheet.
    for (const std::string& file : SvgFiles("world")) ui.push_back(file);
    SvgSheet("interface", ui, 12);
}
