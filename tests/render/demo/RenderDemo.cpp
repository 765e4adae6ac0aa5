// The renderer's demo scene, in a window or headless:
//   render_demo                                   a window (Escape or closing quits)
//   render_demo --headless --screenshot F --at S  the frame at S simulated seconds as PNG F
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/frontend/HeadlessRunner.h"
#include "app/frontend/WindowRunner.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "render/demo/DemoScene.h"

namespace {

// Escape closes the demo window.
class QuitOnEscape : public engine::Component {
public:
    bool* quit = nullptr;
    void Update() override {
        if (engine::Input::GetKeyDown(engine::KeyCode::Escape) && quit) *quit = true;
    }
};

}  // namespace

int main(int argc, char** argv) {
    bool headless = false;
    frontend::HeadlessOptions headlessOptions;
    frontend::WindowRunOptions windowOptions;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--headless") {
            headless = true;
        } else if (arg == "--screenshot" && hasValue) {
            headlessOptions.screenshotPath = argv[++i];
        } else if (arg == "--at" && hasValue) {
            headlessOptions.screenshotAt = std::atof(argv[++i]);
        } else if (arg == "--seconds" && hasValue) {
            headlessOptions.maxSeconds = windowOptions.maxSeconds = std::atof(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: render_demo [--headless] [--screenshot FILE --at SECONDS] [--seconds S]\n");
            return 2;
        }
    }

    engine::World world;
    demo::BuildRenderDemo(world);
    engine::Time::SetTargetFrameRate(60);
    if (headless) return frontend::HeadlessRunner::Run(world, headlessOptions).exitCode;

    bool quit = false;
    engine::GameObject::Create("Quit")->AddComponent<QuitOnEscape>()->quit = &quit;
    windowOptions.stop = [&] { return quit; };
    return frontend::WindowRunner::Run(world, windowOptions);
}
