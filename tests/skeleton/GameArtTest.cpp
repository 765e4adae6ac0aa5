// The shipped skeleton files: every name the game plays exists, every part rasterizes,
// and posed skeletons draw pixels inside their bounds.
#include <gtest/gtest.h>

#include <cairo.h>
#include <filesystem>
#include <set>

#include <fmt/format.h>

#include "engine/render/skeleton/ContactSheet.h"
#include "skeleton/PreviewPaths.h"
#include "skeleton/SkeletonTestSupport.h"

using namespace engine;

namespace {

// Captures the log while loading, so a file that loads but logs a complaint still fails the test;
// the first line is shown as the reason.
std::shared_ptr<const SkeletonData> Load(const std::string& name) {
    CapturedLog log;
    auto data = SkeletonData::LoadFromFile(AssetRoot() + "/skeletons/" + name + ".json");
    EXPECT_TRUE(log.lines.empty()) << (log.lines.empty() ? "" : log.lines[0]);
    return data;
}

// Lists the folder itself, not its subfolders, and in no fixed order. A skeleton added there is
// picked up by the tests that loop over this list.
std::vector<std::string> AllSkeletonFiles() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(AssetRoot() + "/skeletons")) {
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    }
    return names;
}

}  // namespace

// The table maps a skeleton file to the animation names looked up in it. When a name changes in
// the art, this table has to change with it.
TEST(GameArt, EveryAnimationAndSkinTheGameNamesExists) {
    const std::map<std::string, std::vector<std::string>> animations = {
        {"cat", {"main", "start_idle", "jump", "jump_super_L", "jump_super_R", "start", "start_shaky", "lose_L", "lose_R", "boost_baloon_idle", "run"}},
        {"tofu", {"place_normal", "place_shaky", "hit", "place_combo", "tofu_combo", "stick"}},
        {"crow", {"fly", "hit"}},
        {"shield", {"idle", "break"}},
        {"balloon", {"idle", "break"}},
        {"coin_fx", {"take"}},
        {"coin_bag", {"idle", "taken"}},
        {"highscore_burst", {"burst"}},
        {"unlock_burst", {"burst"}},
        {"trading_machine", {"no start", "start", "idle", "trade"}},
        {"tut_hand", {"hold"}},
        {"gift_box", {"idle", "open"}},
    };
    for (const auto& [file, names] : animations) {
        auto data = Load(file);
        // ASSERT leaves the whole test, so the first empty file or missing name hides the results
        // of those after it.
        ASSERT_FALSE(data->IsEmpty()) << file;
        for (const std::string& name : names) {
            const Animation* animation = data->FindAnimation(name);
            ASSERT_NE(animation, nullptr) << file << " lacks " << name;
            // A name can be found and still have nothing to play, so a zero length fails too.
            EXPECT_GT(animation->duration, 0) << file << " " << name;
        }
    }
    auto cat = Load("cat");
    for (int i = 1; i <= 40; ++i) EXPECT_NE(cat->FindSkin(fmt::format("cat_{}", i)), nullptr) << i;
    auto tofu = Load("tofu");
    for (int i = 0; i <= 15; ++i) EXPECT_NE(tofu->FindSkin(fmt::format("tofu_{}", i)), nullptr) << i;
    for (const char* look : {"boost_shield", "boost_fly", "boost_gift", "ghost", "spike"}) EXPECT_NE(tofu->FindSkin(look), nullptr) << look;
}

// Cat icons are numbered from 1 and block icons from 0, the same ranges as the skins. The file
// name "unknow" is spelled as it is on disk.
TEST(GameArt, EveryCatalogueSkinHasAnIconAndFlagsHaveAFallback) {
    for (int i = 1; i <= 40; ++i) EXPECT_TRUE(std::filesystem::exists(fmt::format("{}/IconShop/cat_{}.svg", AssetRoot(), i))) << i;
    for (int i = 0; i <= 15; ++i) EXPECT_TRUE(std::filesystem::exists(fmt::format("{}/IconShop/tofu_{}.svg", AssetRoot(), i))) << i;
    for (const char* code : {"af", "vn", "ae", "jp", "kr", "us", "th", "ca", "au", "unknow"}) {
        EXPECT_TRUE(std::filesystem::exists(fmt::format("{}/flag/{}.svg", AssetRoot(), code))) << code;
    }
}

TEST(GameArt, SkinsLookDifferent) {
    // Two skins that drew the same attachments in the same colours would be one skin twice.
    auto cat = Load("cat");
    // The set keeps equal looks once, so 40 entries after 40 insertions prove that no two skins
    // match.
    std::set<std::string> looks;
    for (int i = 1; i <= 40; ++i) {
        Skeleton skeleton(cat);
        ASSERT_TRUE(skeleton.SetSkin(fmt::format("cat_{}", i)));
        // No animation is applied, so the skins are compared in the setup pose.
        skeleton.UpdateWorldTransform();
        std::vector<DrawItem> items;
        skeleton.CollectDrawItems(items);
        std::string look;
        for (const DrawItem& item : items) {
            // A look is the list of parts in the order they are collected, with colours rounded to
            // three decimals. Position and alpha are left out, so skins that differ only in those
            // count as the same.
            look += fmt::format("{}:{:.3f},{:.3f},{:.3f};", item.attachment->svg, item.color.r, item.color.g, item.color.b);
        }
        looks.insert(look);
    }
    EXPECT_EQ(looks.size(), 40u);
}

TEST(GameArt, EveryReferencedSvgRasterizesWithPixels) {
    SkeletonRasterizer rasterizer(AssetRoot());
    CapturedLog log;
    // Skins share many parts; the set has each file rasterized once in the loop below.
    std::set<std::string> files;
    for (const std::string& name : AllSkeletonFiles()) {
        auto data = Load(name);
        ASSERT_FALSE(data->IsEmpty()) << name;
        for (const SkinData& skin : data->skins) {
            // Reads the attachments from the skin data and not from a posed skeleton, which
            // reaches parts that the setup pose does not show.
            for (const auto& [key, attachment] : skin.attachments) files.insert(attachment.svg);
        }
    }
    // Without this floor, a load that yielded few or no attachments would let the loop below pass
    // with little checked.
    ASSERT_GT(files.size(), 100u);
    for (const std::string& file : files) {
        const RasterImage* image = rasterizer.Rasterize(file, 64, 64);
        ASSERT_NE(image, nullptr) << file;
        int opaque = 0;
        // The bounds come from the returned image and not from the 64 asked for.
        for (int y = 0; y < image->height; ++y) {
            for (int x = 0; x < image->width; ++x) opaque += image->AlphaAt(x, y) > 0;
        }
        EXPECT_GT(opaque, 0) << file;
    }
    // The message is evaluated only when the check fails, so front() is not reached on an empty
    // list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST(GameArt, UnreadableSvgLogsOnceAndDrawsNothing) {
    SkeletonRasterizer rasterizer(AssetRoot());
    CapturedLog log;
    EXPECT_EQ(rasterizer.Rasterize("no/such.svg", 32, 32), nullptr);
    // Asks for another size, so the single log line shows that a failure is reported once per file
    // and not once per size.
    EXPECT_EQ(rasterizer.Rasterize("no/such.svg", 64, 64), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(GameArt, PosedSkeletonsDrawInsideTheirBounds) {
    // Each skeleton's draw items, posed mid-animation, cover pixels of a surface framed on their bounds,
    // and nothing lands outside the framed box.
    SkeletonRasterizer rasterizer(AssetRoot());
    for (const std::string& name : AllSkeletonFiles()) {
        auto data = Load(name);
        for (const Animation& animation : data->animations) {
            // A new skeleton for each animation keeps one pose from leaking into the next.
            Skeleton skeleton(data);
            animation.Apply(skeleton, animation.duration * 0.5f);
            skeleton.UpdateWorldTransform();
            const SkeletonBounds bounds = skeleton.ComputeBounds();
            if (bounds.empty) continue;  // e.g. a burst that is fully faded at that moment
            const int size = 96, margin = 16;
            // The longer side fills 96 - 2 * 16 = 64 pixels. Bounds 128 wide and 32 tall give a
            // scale of 0.5.
            const float scale = (size - 2 * margin) / std::max(bounds.maxX - bounds.minX, bounds.maxY - bounds.minY);
            cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
            cairo_t* cr = cairo_create(surface);
            // Skeleton y points up and surface y points down, hence the negative scale. The
            // offsets put minX and maxY on pixel 16: with scale 0.5, minX -64 and maxY 32 they are
            // 48 and 32, so x = -64 gives -32 + 48 = 16 and y = 32 gives -16 + 32 = 16.
            const Affine2D toSurface{scale, 0, 0, -scale, margin - scale * bounds.minX, margin + scale * bounds.maxY};
            rasterizer.DrawSkeleton(cr, skeleton, toSurface);
            // Cairo may hold drawing back, so it must be flushed before the pixels are read
            // directly.
            cairo_surface_flush(surface);
            const unsigned char* pixels = cairo_image_surface_get_data(surface);
            const int stride = cairo_image_surface_get_stride(surface);
            int inside = 0, outside = 0;
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    // ARGB32 stores a pixel as a native-endian 32-bit word with alpha in the top
                    // byte. The stride is in bytes, so it is added before the cast.
                    const bool drawn = (reinterpret_cast<const uint32_t*>(pixels + y * stride)[x] >> 24) > 0;
                    // The box spans pixels 15 to 80, one more on each side than the 16 to 79 that
                    // the scaled bounds fill, which leaves room for antialiased edges. It is a
                    // square, so spare space along the shorter side counts as inside.
                    const bool inBox = x >= margin - 1 && x <= size - margin && y >= margin - 1 && y <= size - margin;
                    (inBox ? inside : outside) += drawn;
                }
            }
            EXPECT_GT(inside, 0) << name << " " << animation.name;
            EXPECT_EQ(outside, 0) << name << " " << animation.name;
            cairo_destroy(cr);
            cairo_surface_destroy(surface);
        }
    }
}

TEST(GameArt, CatLandingChainsIntoIdleThroughItsCompletionEvent) {
    // The landing "start" hands over to "start_idle" when it completes, as the character does.
    auto cat = Load("cat");
    Skeleton skeleton(cat);
    skeleton.SetSkin("cat_6");
    AnimationState state(cat);
    state.AddCompleteListener([&](const TrackEntry& entry) {
        // "start_idle" loops and completes as well; without the name test, each of its completions
        // would clear the tracks and start it again.
        if (entry.name == "start") {
            state.ClearTracks();
            state.SetAnimation(0, "start_idle", true);
        }
    });
    state.SetAnimation(0, "start", false);
    // Sixty steps make one second, which must outlast "start" for the handover to happen.
    for (int frame = 0; frame < 60; ++frame) {
        state.Update(1 / 60.f);
        state.Apply(skeleton);
    }
    EXPECT_EQ(state.CurrentAnimationName(0), "start_idle");
}
