#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/TextureBudget.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SpriteCache.h"
#include "skeleton/ComponentTestSupport.h"

using namespace engine;

namespace {

class SkeletonAnimationTest : public SkeletonComponentFixture {};

struct CompletionCase {
    const char* animation;
    bool loop;
    float seconds;         // of play at 60 frames a second
    float gameTimeScale;   // Time's scale during the play
    bool unscaledTime;
    int expected;          // completion events
};

TEST_F(SkeletonAnimationTest, CompletionReachesListenersOncePerLoopWithTheName) {
    // Cat durations: start_idle 1.0 s, jump 0.55 s.
    const CompletionCase cases[] = {
        {"start_idle", true, 3.5f, 1, false, 3},
        {"jump", false, 2.0f, 1, false, 1},
        {"start_idle", true, 2.5f, 0, false, 0},  // game paused: nothing plays
        {"start_idle", true, 2.5f, 0, true, 2},   // real time keeps playing
    };
    for (const CompletionCase& c : cases) {
        SCOPED_TRACE(c.animation);
        SkeletonAnimation* cat = AddSkeleton("cat", {});
        cat->unscaledTime = c.unscaledTime;
        std::vector<std::string> first, second;
        cat->AddCompleteListener([&](const TrackEntry& entry) { first.push_back(entry.name); });
        cat->AddCompleteListener([&](const TrackEntry& entry) { second.push_back(entry.name); });
        ASSERT_TRUE(cat->SetAnimation(c.animation, c.loop));
        Time::SetTimeScale(c.gameTimeScale);
        Seconds(c.seconds);
        Time::SetTimeScale(1);
        EXPECT_EQ(first, std::vector<std::string>(c.expected, c.animation));
        EXPECT_EQ(second, first);
        Destroy(&cat->gameObject());
        Frames(1);
    }
}

TEST_F(SkeletonAnimationTest, RemovedListenersAndReplacedAnimationsReportNothing) {
    SkeletonAnimation* cat = AddSkeleton("cat", {});
    std::vector<std::string> heard;
    int chained = cat->AddCompleteListener([&](const TrackEntry& entry) {
        // As the cat does on landing: "start" chains into "start_idle".
        if (entry.name == "start") cat->SetAnimation("start_idle", true);
    });
    int recorder = cat->AddCompleteListener([&](const TrackEntry& entry) { heard.push_back(entry.name); });
    cat->SetAnimation("start", false);
    Seconds(0.5f);  // "start" (0.4 s) ends and is replaced by the first listener before the second hears it
    EXPECT_EQ(cat->CurrentAnimationName(), "start_idle");
    EXPECT_TRUE(heard.empty());
    Seconds(1.0f);
    EXPECT_EQ(heard, std::vector<std::string>{"start_idle"});

    cat->RemoveCompleteListener(recorder);
    cat->RemoveCompleteListener(chained);
    Seconds(2.0f);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(SkeletonAnimationTest, ListenerMayDestroyTheObjectOrThePlayer) {
    // Destroying the object from the event: it goes at the end of the frame, the frame finishes.
    SkeletonAnimation* cat = AddSkeleton("cat", {});
    int heard = 0;
    cat->AddCompleteListener([&](const TrackEntry&) { Destroy(&cat->gameObject()); });
    cat->AddCompleteListener([&](const TrackEntry&) { ++heard; });
    cat->SetAnimation("jump", false);
    Seconds(1.0f);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(world.FindObject("cat"), nullptr);

    // A player deleted outright by a listener calls no one after it.
    auto player = std::make_unique<SkeletonAnimation>();
    ASSERT_TRUE(player->SetSkeleton("skeletons/cat"));
    int after = 0;
    player->AddCompleteListener([&](const TrackEntry&) { player.reset(); });
    player->AddCompleteListener([&](const TrackEntry&) { ++after; });
    player->SetAnimation("jump", false);
    player->Advance(1.0f);
    EXPECT_EQ(player, nullptr);
    EXPECT_EQ(after, 0);
}

std::vector<Bone> SetupBones(const std::shared_ptr<const SkeletonData>& data) { return Skeleton(data).Bones(); }

void ExpectSamePose(const std::vector<Bone>& actual, const std::vector<Bone>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_FLOAT_EQ(actual[i].x, expected[i].x) << "bone " << i;
        EXPECT_FLOAT_EQ(actual[i].y, expected[i].y) << "bone " << i;
        EXPECT_FLOAT_EQ(actual[i].rotation, expected[i].rotation) << "bone " << i;
        EXPECT_FLOAT_EQ(actual[i].scaleX, expected[i].scaleX) << "bone " << i;
        EXPECT_FLOAT_EQ(actual[i].scaleY, expected[i].scaleY) << "bone " << i;
    }
}

bool Moved(const std::vector<Bone>& pose, const std::vector<Bone>& setup) {
    for (size_t i = 0; i < pose.size(); ++i) {
        if (pose[i].x != setup[i].x || pose[i].y != setup[i].y || pose[i].rotation != setup[i].rotation ||
            pose[i].scaleX != setup[i].scaleX || pose[i].scaleY != setup[i].scaleY)
            return true;
    }
    return false;
}

TEST_F(SkeletonAnimationTest, CleanStartClearsTracksAndResetsThePose) {
    SkeletonAnimation* cat = AddSkeleton("cat", {});
    const auto setup = SetupBones(cat->skeleton().DataPointer());
    cat->SetAnimation("jump", false);
    cat->SetAnimation(1, "start_shaky", true);
    Seconds(0.3f);
    ASSERT_TRUE(Moved(cat->PosedSkeleton().Bones(), setup));

    ASSERT_TRUE(cat->SetAnimationClean("main", true));
    ExpectSamePose(cat->skeleton().Bones(), setup);  // before the new animation poses it
    EXPECT_EQ(cat->CurrentAnimationName(), "main");
    EXPECT_EQ(cat->CurrentAnimationName(1), "");
    EXPECT_EQ(cat->GetCurrent()->time, 0);

    // Clearing alone keeps the pose where the animation left it; the setup pose brings it back.
    Seconds(0.5f);
    const auto posed = cat->PosedSkeleton().Bones();
    cat->ClearTracks();
    EXPECT_EQ(cat->CurrentAnimationName(), "");
    ExpectSamePose(cat->PosedSkeleton().Bones(), posed);
    cat->SetToSetupPose();
    ExpectSamePose(cat->PosedSkeleton().Bones(), setup);
}

TEST_F(SkeletonAnimationTest, UnknownNamesLogOneLineAndKeepTheSkeleton) {
    SkeletonAnimation* cat = AddSkeleton("cat", {}, "cat_7");
    cat->SetAnimation("jump", false);
    Seconds(0.2f);
    const auto pose = cat->PosedSkeleton().Bones();
    const float time = cat->GetCurrent()->time;

    struct Call {
        const char* name;
        std::function<bool()> run;
    };
    const Call calls[] = {
        {"no_such_walk", [&] { return cat->SetAnimation("no_such_walk", true); }},
        {"no_such_hop", [&] { return cat->SetAnimation(2, "no_such_hop", false); }},
        {"no_such_clean", [&] { return cat->SetAnimationClean("no_such_clean", true); }},
        {"cat_999", [&] { return cat->SetSkin("cat_999"); }},
    };
    for (const Call& call : calls) {
        SCOPED_TRACE(call.name);
        EXPECT_FALSE(call.run());
        EXPECT_EQ(CountLog(call.name), 1);
        EXPECT_EQ(cat->CurrentAnimationName(), "jump");
        EXPECT_EQ(cat->CurrentAnimationName(2), "");
        EXPECT_EQ(cat->GetCurrent()->time, time);
        EXPECT_EQ(cat->SkinName(), "cat_7");
        ExpectSamePose(cat->PosedSkeleton().Bones(), pose);
    }
}

TEST_F(SkeletonAnimationTest, MissingFileLogsOnceAndDrawsNothing) {
    auto* object = GameObject::Create("ghost");
    auto* skeleton = object->AddComponent<SkeletonAnimation>();
    EXPECT_FALSE(skeleton->SetSkeleton("skeletons/no_such_file"));
    auto* again = GameObject::Create("ghost2")->AddComponent<SkeletonAnimation>();
    EXPECT_FALSE(again->SetSkeleton("skeletons/no_such_file"));
    EXPECT_EQ(CountLog("no_such_file"), 1);
    EXPECT_FALSE(skeleton->SetAnimation("main", true));
    auto renderer = Offscreen();
    RgbaImage image = Frame(*renderer);
    EXPECT_EQ(Lit(image, 0, 0, W, H), 0);
}

TEST_F(SkeletonAnimationTest, DrawsTheCatWhereTheCameraPutsItAndFlipsWithNegativeScale) {
    // The cat's origin is between its feet; it stands about 170 units (1.7 world units) tall.
    SkeletonAnimation* cat = AddSkeleton("cat", {1, -2, 0}, "cat_1");
    auto renderer = Offscreen();
    RgbaImage image = Frame(*renderer);
    // Origin at pixel (270 + 80, 480 + 160) = (350, 640); the cat stands about 160 pixels tall on it.
    const int inside = Lit(image, 350 - 80, 640 - 175, 350 + 80, 640 + 8);
    EXPECT_GT(inside, 6000);
    EXPECT_EQ(Lit(image, 0, 0, W, H), inside) << "pixels outside the cat's box";
    EXPECT_GT(Lit(image, 340, 560, 360, 580), 300);  // the body's middle is solid

    // The box around every part (ear tips and tail included) holds every lit pixel, snugly.
    const Bounds box = cat->bounds();
    const Vec2 low = camera->View(W, H).ToPixels({box.min().x, box.max().y});
    const Vec2 high = camera->View(W, H).ToPixels({box.max().x, box.min().y});
    EXPECT_NEAR(box.min().y, -2, 0.1f);
    EXPECT_NEAR(box.center.x, 1, 0.25f);
    EXPECT_EQ(Lit(image, int(low.x) - 1, int(low.y) - 1, int(high.x) + 2, int(high.y) + 2), inside);
    EXPECT_LT((high.x - low.x) * (high.y - low.y), inside * 2.5f);

    // Mirrored by a negative x scale at x = 0: the same picture reflected about the middle column.
    cat->transform().SetPosition({0, -2, 0});
    RgbaImage straight = Frame(*renderer);
    cat->transform().SetLocalScale({-1, 1, 1});
    RgbaImage mirrored = Frame(*renderer);
    // Sampling may round a pixel either way: a pixel matches when its mirror or a neighbour does.
    auto close = [](const std::uint8_t* a, const std::uint8_t* b) {
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) <= 60;
    };
    int differing = 0, lit = 0;
    for (int y = 470; y < 660; ++y) {
        for (int x = 1; x < W - 1; ++x) {
            const std::uint8_t* a = straight.at(x, y);
            lit += a[0] + a[1] + a[2] > 24;
            bool matched = false;
            for (int dy = -1; dy <= 1 && !matched; ++dy)
                for (int dx = -1; dx <= 1 && !matched; ++dx) matched = close(a, mirrored.at(W - 1 - x + dx, y + dy));
            differing += !matched;
        }
    }
    EXPECT_GT(lit, 6000);
    // (The unflipped cat against its own mirror image differs in about a ninth of its pixels.)
    EXPECT_LT(differing, lit / 16) << "the flipped cat is not the mirror image";
}

TEST_F(SkeletonAnimationTest, ColourTintsAndInactiveOrDisabledDrawNothing) {
    SkeletonAnimation* cat = AddSkeleton("cat", {0, 0, 0});
    auto renderer = Offscreen();
    cat->color = {1, 0, 0, 1};
    RgbaImage red = Frame(*renderer);
    int green = 0;
    for (int y = 340; y < 480; ++y)
        for (int x = 190; x < 350; ++x) green += red.at(x, y)[1] + red.at(x, y)[2];
    EXPECT_GT(Lit(red, 190, 340, 350, 480), 5000);
    EXPECT_EQ(green, 0);

    cat->gameObject().SetActive(false);
    EXPECT_EQ(Lit(Frame(*renderer), 0, 0, W, H), 0);
    cat->gameObject().SetActive(true);
    cat->SetEnabled(false);
    EXPECT_EQ(Lit(Frame(*renderer), 0, 0, W, H), 0);
    cat->SetEnabled(true);
    cat->color.a = 0;
    EXPECT_EQ(Lit(Frame(*renderer), 0, 0, W, H), 0);
}

TEST_F(SkeletonAnimationTest, SkeletonsOutOfViewAreSkippedAndOnesAtTheEdgeDrawn) {
    const long long before = SkeletonTextureCache::Shared().creations();
    AddSkeleton("cat", {0, 40, 0});
    auto renderer = Offscreen();
    EXPECT_EQ(Lit(Frame(*renderer), 0, 0, W, H), 0);
    EXPECT_EQ(SkeletonTextureCache::Shared().creations(), before) << "rasterized parts nobody sees";
    // Feet 0.3 units above the top edge, lying down across it: its head shows.
    SkeletonAnimation* fallen = AddSkeleton("cat", {0, 6.3f, 0});
    fallen->transform().SetLocalRotation(180);
    EXPECT_GT(Lit(Frame(*renderer), 0, 0, W, 40), 500);
}

// Made ahead while hidden, for the skin worn now and for one it may wear later: showing it and then
// wearing that skin make no texture, and its own skin stays on meanwhile.
TEST_F(SkeletonAnimationTest, TexturesMadeAheadLeaveNothingToMakeWhenShownOrReskinned) {
    SkeletonAnimation* tofu = AddSkeleton("tofu", {0, 0, 0}, "tofu_0");
    tofu->gameObject().SetActive(false);
    auto renderer = Offscreen();
    WorldDrawContext context{*renderer, SpriteCache::Shared(), camera->View(W, H)};
    SkeletonTextureCache& textures = SkeletonTextureCache::Shared();
    const long long before = textures.creations();
    tofu->MakeTextures(context);
    tofu->MakeSkinTextures(context, "tofu_3");
    tofu->MakeSkinTextures(context, "no_such_skin");
    EXPECT_GT(textures.creations(), before);
    EXPECT_EQ(tofu->SkinName(), "tofu_0");
    const long long made = textures.creations();
    tofu->gameObject().SetActive(true);
    EXPECT_GT(Lit(Frame(*renderer), 0, 0, W, H), 1000);
    ASSERT_TRUE(tofu->SetSkin("tofu_3"));
    EXPECT_GT(Lit(Frame(*renderer), 0, 0, W, H), 1000);
    EXPECT_EQ(textures.creations(), made) << "a texture was made at first sight";

    // The same again under a spent budget: nothing beyond the first texture is made.
    SkeletonAnimation* other = AddSkeleton("tofu", {0, 2, 0}, "tofu_5");
    other->scale = 0.013f;  // another size: textures of its own
    const long long again = textures.creations();
    TextureBudget::Open(0);
    other->MakeTextures(context);
    EXPECT_TRUE(TextureBudget::Close());
    EXPECT_EQ(textures.creations(), again + 1);
}

TEST_F(SkeletonAnimationTest, InactiveObjectDoesNotPlay) {
    SkeletonAnimation* cat = AddSkeleton("cat", {});
    int heard = 0;
    cat->AddCompleteListener([&](const TrackEntry&) { ++heard; });
    cat->SetAnimation("start_idle", true);
    cat->gameObject().SetActive(false);
    Seconds(2.5f);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(cat->GetCurrent()->time, 0);
}

TEST_F(SkeletonAnimationTest, BlocksShareOneSetOfTexturesPerPixelScale) {
    SkeletonTextureCache& cache = SkeletonTextureCache::Shared();
    const long long before = cache.creations();
    std::vector<SkeletonAnimation*> blocks;
    for (int i = 0; i < 12; ++i) {
        blocks.push_back(AddSkeleton("tofu", {0, -5 + 0.7f * i, 0}, "tofu_3"));
        blocks.back()->scale = 1.4f / 150;
        blocks.back()->SetAnimation("idle", true);
    }
    auto renderer = Offscreen();
    Frame(*renderer);
    const long long oneBlock = cache.creations() - before;
    ASSERT_GT(oneBlock, 0);
    EXPECT_EQ(static_cast<long long>(cache.size()), oneBlock);
    EXPECT_LE(oneBlock, 8) << "one texture per drawn part of one block";

    // More blocks, more frames and a small zoom: nothing new to rasterize.
    for (int i = 0; i < 12; ++i) AddSkeleton("tofu", {0, 3 + 0.7f * i, 0}, "tofu_3")->scale = 1.4f / 150;
    Frames(10);
    Frame(*renderer);
    camera->orthographicSize = 5.8f;
    Frame(*renderer);
    EXPECT_EQ(cache.creations() - before, oneBlock);

    // Twice the zoom: sharper textures, once for all blocks.
    camera->orthographicSize = 3;
    Frame(*renderer);
    EXPECT_EQ(cache.creations() - before, 2 * oneBlock);

    // A new renderer cannot draw the old one's textures: they are made again for it.
    auto other = Offscreen();
    Frame(*other);
    EXPECT_EQ(cache.creations() - before, 3 * oneBlock);

    // The null renderer rasterizes nothing.
    NullRenderer null;
    Graphics(null).Render(world);
    EXPECT_EQ(cache.creations() - before, 3 * oneBlock);

    // Emptied, the cache makes them again: nothing found before is used.
    cache.Clear();
    Frame(*other);
    EXPECT_EQ(cache.creations() - before, 4 * oneBlock);
    EXPECT_EQ(static_cast<long long>(cache.size()), oneBlock);
}

}  // namespace
