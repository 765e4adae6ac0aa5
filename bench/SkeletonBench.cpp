// One frame with 300 animated tofu blocks and one cat: updated and drawn through the null renderer
// (what headless runs pay) and through the offscreen software renderer, each as a ratio to an
// empty frame on the same renderer, and against the same blocks drawn as plain sprites.
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "RatioReporter.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SvgRasterizer.h"
#include "engine/render/RgbaImage.h"
#include "engine/render/skeleton/SkeletonAnimation.h"

using namespace engine;

namespace {
// Simulated time per step, not a pacing limit: the timed loops run as fast as they can, and every
// step advances the world by the same 1/60 s however long it really took.
constexpr float kFrame = 1.f / 60.f;
constexpr int kBlocks = 300;

// Nothing leaves only the camera, which gives the empty frame the others are divided by; Sprites
// puts a still picture in the place of each skeleton.
enum class Look { Nothing, Skeletons, Sprites };
enum class Output { Null, Offscreen };

// A camera, and the blocks in a 15 x 20 grid that fills the 540x960 view, each animating out of
// step with its neighbours, with the cat in the middle.
void Build(Look look) {
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->transform().SetPosition({0, 0, -10});
    camera->orthographicSize = 6;
    // The camera is made before this return, so the empty frame carries its cost too and the
    // ratios show only what the blocks and the cat add.
    if (look == Look::Nothing) return;
    const char* animations[] = {"idle", "place_normal", "place_shaky", "place_combo", "tofu_combo"};
    for (int i = 0; i < kBlocks; ++i) {
        auto* block = GameObject::Create("Block");
        // Column is i % 15 and row is i / 15: block 0 sits at (-3.15, -5.7), block 299, in column
        // 14 and row 19, at (3.15, 5.7).
        block->transform().SetPosition({-3.15f + 0.45f * (i % 15), -5.7f + 0.6f * (i / 15), 0});
        if (look == Look::Skeletons) {
            auto* skeleton = block->AddComponent<SkeletonAnimation>();
            skeleton->SetSkeleton("skeletons/tofu");
            // 16 skins against 5 animations share no factor, so a pairing of skin and animation
            // comes back only after 80 blocks.
            skeleton->SetSkin("tofu_" + std::to_string(i % 16));
            skeleton->scale = 0.4f / 150;
            skeleton->sortingOrder = i;
            skeleton->SetAnimation(animations[i % 5], true);
            // Follows SetAnimation so that the offset lands on the animation just chosen. Blocks i
            // and i + 5 play the same one 0.185 s apart, and block 299 starts about 11 s in.
            skeleton->animationState().Update(0.037f * i);
        } else {
            auto* sprite = block->AddComponent<SpriteRenderer>();
            sprite->SetSprite("world/block_boost_shield");
            // The same 0.4 / 150 factor as the skeletons' scale, giving about 0.4 x 0.293, so both
            // looks cover a similar area and their ratio compares like with like.
            sprite->size = {0.4f, 0.4f * 110 / 150};
            sprite->sortingOrder = i;
        }
    }
    auto* cat = GameObject::Create("Cat");
    if (look == Look::Skeletons) {
        auto* skeleton = cat->AddComponent<SkeletonAnimation>();
        skeleton->SetSkeleton("skeletons/cat");
        skeleton->SetSkin("cat_12");
        // Blocks take orders 0 to 299, so 301 keeps the cat's order above them all.
        skeleton->sortingOrder = kBlocks + 1;
        skeleton->SetAnimation("start_idle", true);
    } else {
        auto* sprite = cat->AddComponent<SpriteRenderer>();
        sprite->SetSprite("IconShop/cat_12");
        sprite->sortingOrder = kBlocks + 1;
    }
}

void Frame(benchmark::State& state, Look look, Output output) {
    Screen::SetSize(540, 960);
    World world;
    Build(look);
    std::unique_ptr<Renderer> renderer;
    if (output == Output::Null) {
        renderer = std::make_unique<NullRenderer>(540, 960);
    } else {
        std::string error;
        renderer = SdlRenderer::Offscreen(540, 960, &error);
        if (!renderer) {
            // Marks this benchmark as failed with the renderer's message; returning before the
            // timed loop leaves the other benchmarks to run.
            state.SkipWithError(error.c_str());
            return;
        }
    }
    Graphics graphics(*renderer);
    for (int i = 0; i < 10; ++i) {  // settle: starts, first rasterizations
        world.Step(kFrame);
        graphics.Draw(world);
    }
    // Only this loop is timed: building the scene, making the renderer and the ten settling frames
    // stay out of the figure.
    for (auto _ : state) {
        world.Step(kFrame);
        graphics.Draw(world);
    }
}

// Only what every frame costs the animation itself: advancing and posing all 301 skeletons.
void PoseOnly(benchmark::State& state) {
    // Build hands no world to GameObject::Create, yet the search below finds its objects in this
    // one, so the World has to be constructed first.
    World world;
    Build(Look::Skeletons);
    world.Step(kFrame);
    // Gathered once, outside the timing. The pointers are reused in every iteration, so nothing in
    // the scene may destroy a skeleton while the loop runs.
    auto skeletons = world.FindObjectsOfType<SkeletonAnimation>();
    for (auto _ : state) {
        world.Step(kFrame);
        // Nothing is drawn here, so each pose is asked for directly; DoNotOptimize keeps the
        // compiler from dropping the unused result. The step above is timed as well.
        for (SkeletonAnimation* skeleton : skeletons) benchmark::DoNotOptimize(&skeleton->PosedSkeleton());
    }
}

// Start-up rasterizing: every SVG of the game at the 540x960 screen's scale (half the 1080-wide
// reference), against rasterizing one block.
std::vector<std::string> AllArt() {
    std::vector<std::string> files;
    for (auto& entry : std::filesystem::recursive_directory_iterator(SpriteCache::Shared().assetsRoot())) {
        // The match is exact and case-sensitive: a file ending in ".SVG" would not be counted.
        if (entry.path().extension() == ".svg") files.push_back(entry.path().string());
    }
    return files;
}

void RasterizeAllArt(benchmark::State& state) {
    // Listed before the loop, so walking the folders is not part of the rasterizing time.
    auto files = AllArt();
    RgbaImage image;
    for (auto _ : state) {
        for (auto& file : files) benchmark::DoNotOptimize(SvgRasterizer::RasterizeFile(file, 0.5f, image));
    }
    // Printed beside the time, which covers the whole set, so that a change in the amount of art
    // can be told from a change in speed.
    state.counters["files"] = static_cast<double>(files.size());
}

void RasterizeOneBlock(benchmark::State& state) {
    std::string file = SpriteCache::Shared().assetsRoot() + "/world/block_boost_shield.svg";
    RgbaImage image;
    for (auto _ : state) benchmark::DoNotOptimize(SvgRasterizer::RasterizeFile(file, 0.5f, image));
}

// BENCHMARK registers functions that take only the state, and the function's name becomes the
// benchmark's name, so each pairing of look and output gets its own wrapper.
void EmptyNull(benchmark::State& s) { Frame(s, Look::Nothing, Output::Null); }
void SkeletonsNull(benchmark::State& s) { Frame(s, Look::Skeletons, Output::Null); }
void EmptyOffscreen(benchmark::State& s) { Frame(s, Look::Nothing, Output::Offscreen); }
void SkeletonsOffscreen(benchmark::State& s) { Frame(s, Look::Skeletons, Output::Offscreen); }
void SpritesOffscreen(benchmark::State& s) { Frame(s, Look::Sprites, Output::Offscreen); }
void PoseOnlyNull(benchmark::State& s) { PoseOnly(s); }

}  // namespace

// A fixed count of three passes keeps this slow case short. It also adds "/iterations:3" to the
// reported name, which the ratio table in main has to repeat exactly.
BENCHMARK(RasterizeAllArt)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RasterizeOneBlock)->Unit(benchmark::kMicrosecond);
BENCHMARK(EmptyNull)->Unit(benchmark::kMicrosecond);
BENCHMARK(SkeletonsNull)->Unit(benchmark::kMicrosecond);
BENCHMARK(PoseOnlyNull)->Unit(benchmark::kMicrosecond);
BENCHMARK(EmptyOffscreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(SkeletonsOffscreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(SpritesOffscreen)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    Log::SetPrintLevel(LogLevel::Error);
    // The pairs refer to benchmarks by their reported names, so renaming a function above means
    // changing its entry here too.
    return RunWithRatios(argc, argv,
                         "per frame, 300 blocks and a cat (goal: posing under 1 ms a frame); start-up rasterizing of "
                         "all art at 540x960 (goal: under 300 ms)",
                         {{"SkeletonsNull", "EmptyNull"},
                          {"PoseOnlyNull", "EmptyNull"},
                          {"SkeletonsOffscreen", "EmptyOffscreen"},
                          {"SpritesOffscreen", "EmptyOffscreen"},
                          {"SkeletonsOffscreen", "SpritesOffscreen"},
                          {"RasterizeAllArt/iterations:3", "RasterizeOneBlock"}});
}
