// Frames offscreen on the software renderer at 540x960: a busy scene (300 sprites, 80 interface
// elements with text, 2 particle effects) against clearing alone, and interface layout and
// hit-testing of 500 elements against an empty frame.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "RatioReporter.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SvgSpriteSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenMetrics.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {
constexpr float kFrame = 1.f / 60.f;

void Camera2D() {
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->transform().SetPosition({0, 0, -10});
    camera->orthographicSize = 6;
    camera->backgroundColor = Color::Hex(0xfff4e6);
}

// The size equals the offscreen renderer's 540x960, so layout and drawing work with the same
// dimensions.
ui::Canvas& MakeCanvas() {
    ui::ScreenMetrics::SetSize(540, 960);
    auto& root = ui::RectTransform::Create("Canvas", nullptr);
    auto* canvas = root.gameObject().AddComponent<ui::Canvas>();
    root.gameObject().AddComponent<ui::CanvasScaler>();
    return *canvas;
}

// Rows of buttons with labels: an image, a text and a button each.
void InterfaceElements(ui::Canvas& canvas, int count) {
    for (int i = 0; i < count; ++i) {
        auto& rect = ui::RectTransform::Create("Element", &canvas.gameObject());
        rect.SetAnchors({0, 1}, {0, 1});
        rect.SetSizeDelta({200, 90});
        // Five columns by 19 rows: element 7 is in column 2, row 1, at (540, -160). After 95
        // elements the places repeat, so element 95 lies on element 0. The 80 of the busy scene
        // fill 16 rows without repeating, while the 500 of the layout case stack five or six deep.
        rect.SetAnchoredPosition({120.f + 210 * (i % 5), -60.f - 100 * (i / 5 % 19)});
        auto* image = rect.gameObject().AddComponent<ui::Image>();
        image->SetSprite(SvgSpriteSource::Named("ui/button_blue"));
        rect.gameObject().AddComponent<ui::Button>();
        auto& label = ui::RectTransform::Create("Label", &rect.gameObject());
        label.Stretch();
        auto* text = label.gameObject().AddComponent<ui::Text>();
        text->SetText("Item " + std::to_string(i));
        text->fontSize = 34;
        text->alignment = ui::TextAnchor::MiddleCenter;
    }
}

void Busy() {
    Camera2D();
    for (int i = 0; i < 300; ++i) {
        auto* sprite = GameObject::Create("Block")->AddComponent<SpriteRenderer>();
        // Fifteen columns by 20 rows, centred on the origin: x runs from -3.15 to 3.15 and y from
        // -5.7 to 5.7. At 0.4 by 0.3 the blocks are smaller than their spacing, so they don't
        // overlap.
        sprite->transform().SetPosition({-3.15f + 0.45f * (i % 15), -5.7f + 0.6f * (i / 15), 0});
        sprite->SetSprite("world/block_boost_shield");
        sprite->size = {0.4f, 0.3f};
        // A different order for each sprite, so the renderer has 300 separate values to sort by.
        sprite->sortingOrder = i;
    }
    for (int i = 0; i < 2; ++i) {
        auto* particles = GameObject::Create("Particles")->AddComponent<ParticleSystem>();
        particles->transform().SetPosition({i ? 1.5f : -1.5f, 0, 0});
        // Looping keeps the effects emitting for as long as the benchmark runs; otherwise later
        // frames could be cheaper than early ones.
        particles->settings.looping = true;
        particles->settings.rateOverTime = 60;
    }
    InterfaceElements(MakeCanvas(), 80);
}

// Both cases share this path and differ only in the scene, so their ratio shows the cost of the
// scene's content over that of stepping and drawing with a bare camera.
void Offscreen(benchmark::State& state, bool busy) {
    Screen::SetSize(540, 960);
    World world;
    // Static because its address is handed over as the current source, which must not dangle after
    // this function returns. The library may also call the function several times, and all calls
    // share the one source.
    static SvgSpriteSource source;
    ui::SpriteSource::SetCurrent(&source);
    if (busy) Busy();
    else Camera2D();
    std::string error;
    auto renderer = SdlRenderer::Offscreen(540, 960, &error);
    // Without a renderer the case is marked as failed and left before the timed loop; its name
    // then gets no usable time for the summary.
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    Graphics graphics(*renderer);
    // Ten full frames off the clock, drawing included, because the one-off work happens in both
    // the step and the draw.
    for (int i = 0; i < 10; ++i) {  // settle: starts, rasterizing, text layout
        world.Step(kFrame);
        graphics.Draw(world);
    }
    for (auto _ : state) {
        world.Step(kFrame);
        graphics.Draw(world);
    }
}

void ClearOnly(benchmark::State& state) { Offscreen(state, false); }
void BusyFrame(benchmark::State& state) { Offscreen(state, true); }

// Steps a world with nothing in it and draws nothing. It is the baseline for LayoutAndHits, which
// doesn't draw either.
void EmptyFrame(benchmark::State& state) {
    World world;
    for (auto _ : state) world.Step(kFrame);
}

// Layout of 500 elements after a change, plus hit-testing a pointer over them.
void LayoutAndHits(benchmark::State& state) {
    World world;
    ui::Canvas& canvas = MakeCanvas();
    InterfaceElements(canvas, 500);
    // The first step is untimed, so the start of 500 new elements isn't counted as layout.
    world.Step(kFrame);
    float x = 0;
    for (auto _ : state) {
        world.Step(kFrame);
        // The change has to come before UpdateLayout, so that the layout has work to do and the
        // hit tests below see its result.
        canvas.rectTransform().SetSizeDelta({x, 0});  // invalidates every rect below
        canvas.UpdateLayout();
        // Alternates between 0 and 1, so each pass sets a size different from the last; a constant
        // size might leave nothing to lay out again.
        x = x > 0 ? 0 : 1;
        // Ten points along the screen's diagonal, from (0, 0) to (486, 864), so the tests meet
        // different elements. DoNotOptimize keeps the unused results from being compiled away.
        for (int i = 0; i < 10; ++i) benchmark::DoNotOptimize(canvas.Raycast({54.f * i, 96.f * i}));
    }
}
}  // namespace

BENCHMARK(ClearOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BusyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(EmptyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(LayoutAndHits)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    Log::SetPrintLevel(LogLevel::Error);
    // Each case is set against the baseline that shares its fixed costs: BusyFrame against a frame
    // that also draws, LayoutAndHits against a bare world step.
    return RunWithRatios(argc, argv,
                         "software frame at 540x960 (goal: under 10 ms) and interface layout with hit-testing of 500 "
                         "elements (goal: under 0.3 ms)",
                         {{"BusyFrame", "ClearOnly"}, {"LayoutAndHits", "EmptyFrame"}});
}
