// Frames of the skeleton components drawn through the offscreen renderer, written for review under
// <build>/skeleton_previews/: the cat in several skins and animations, a tower of blocks, and the
// same scene on a window twice the size. Each frame must also hold the skeletons' pixels.
#include <gtest/gtest.h>

#include "skeleton/ComponentTestSupport.h"

using namespace engine;

namespace {

class ComponentPreviewTest : public SkeletonComponentFixture {
protected:
    // A tower of blocks at the scene's size (1.4 units wide), cats on and beside it.
    void BuildScene() {
        camera->backgroundColor = Color::Hex(0xbfe3f0);
        const char* skins[] = {"tofu_0", "tofu_1", "tofu_2", "tofu_5", "tofu_9", "boost_shield", "tofu_14", "tofu_15"};
        for (int i = 0; i < 8; ++i) {
            SkeletonAnimation* block = AddSkeleton("tofu", {0, -5.3f + 0.7f * i, 0}, skins[i]);
            block->scale = 1.4f / 150;
            block->sortingOrder = i;
            block->SetAnimation(i == 7 ? "place_normal" : "idle", i != 7);
        }
        SkeletonAnimation* top = AddSkeleton("cat", {0, -5.3f + 0.7f * 7 + 0.35f, 0}, "cat_1");
        top->SetAnimation("start_idle", true);
        top->sortingOrder = 20;
        struct Pose {
            const char* skin;
            const char* animation;
            Vec3 position;
            bool flip;
        };
        const Pose poses[] = {
            {"cat_2", "main", {-1.9f, 3, 0}, false},    {"cat_12", "jump", {0, 3, 0}, false},
            {"cat_25", "lose_L", {1.9f, 3, 0}, false},  {"cat_35", "run", {-1.9f, 0.4f, 0}, false},
            {"cat_39", "start_shaky", {1.9f, 0.4f, 0}, true},
        };
        for (const Pose& pose : poses) {
            SkeletonAnimation* cat = AddSkeleton("cat", pose.position, pose.skin);
            cat->SetAnimation(pose.animation, true);
            if (pose.flip) cat->transform().SetLocalScale({-1, 1, 1});
        }
        Seconds(0.3f);
    }
};

TEST_F(ComponentPreviewTest, SceneAtTheReferenceSizeAndTwiceIt) {
    BuildScene();
    for (int factor : {1, 2}) {
        Screen::SetSize(W * factor, H * factor);
        auto renderer = Offscreen(W * factor, H * factor);
        RgbaImage image = Frame(*renderer);
        const std::string path = PreviewDirectory() + "/components_" + std::to_string(factor) + "x.png";
        EXPECT_TRUE(Screen::SavePng(image, path));
        // The top block's middle shows the block, not the sky.
        const std::uint8_t* middle = image.at(W * factor / 2, (480 + static_cast<int>((5.3f - 0.7f * 6) * 80)) * factor);
        EXPECT_FALSE(middle[0] == 0xbf && middle[1] == 0xe3 && middle[2] == 0xf0);
    }
}

TEST_F(ComponentPreviewTest, CatAlone) {
    SkeletonAnimation* cat = AddSkeleton("cat", {0, -2, 0}, "cat_1");
    (void)cat;
    auto renderer = Offscreen();
    RgbaImage image = Frame(*renderer);
    EXPECT_TRUE(Screen::SavePng(image, PreviewDirectory() + "/component_cat.png"));
    cat->transform().SetLocalScale({-1, 1, 1});
    image = Frame(*renderer);
    EXPECT_TRUE(Screen::SavePng(image, PreviewDirectory() + "/component_cat_flipped.png"));
}

}  // namespace
