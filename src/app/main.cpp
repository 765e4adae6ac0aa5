// tofuhop: the game. See --help.
#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"
#include "app/Gallery.h"
#include "engine/ResourceLocator.h"
#include "engine/render/SpriteCache.h"
#include "platform/Settings.h"
#include "TofuVersion.h"

// Parses the command line and runs one of the modes: help, version, gallery or the game itself.
// The order matters: help and version are answered before the resource check, so they work without
// the game's files, while the gallery and the game come after it. The exit code is 2 for a bad
// command line and 1 for missing resources or a failed gallery; otherwise a finished mode gives 0
// and the game gives whatever App::Run returns.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto line = CommandLine::Parse(args, error);
    if (!line) {
        std::fprintf(stderr, "tofuhop: %s\n", error.c_str());
        return 2;
    }
    if (line->help) {
        std::fputs(CommandLine::Usage().c_str(), stdout);
        std::puts("\nsettings (--set key=value):");
        for (auto& [key, description] : platform::Settings::Keys()) {
            std::printf("  %-28s %s\n", key.c_str(), description.c_str());
        }
        std::printf("\nenvironment:\n  %-28s %s\n", engine::ResourceLocator::EnvironmentVariable(),
                    "the folder of the game's art, tables and sounds (default: share/tofuhop beside bin/)");
        return 0;
    }
    if (line->version) {
        std::printf("tofuhop %s\n", kTofuHopVersion);
        return 0;
    }
    if (const auto& resources = engine::ResourceLocator::Shared(); resources.found.empty()) {
        std::string message = resources.Error();
        std::fprintf(stderr, "tofuhop: %s\n", message.c_str());
        // Started from the desktop's menu there is no terminal to read it in.
        if (!line->headless && line->gallery.empty()) {
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Tofu Hop cannot start", message.c_str(), nullptr);
        }
        return 1;
    }
    // Handled before App is constructed, so writing a gallery never builds the game.
    if (!line->gallery.empty()) {
        return Gallery::Write(line->gallery, engine::SpriteCache::Shared().assetsRoot()) ? 0 : 1;
    }
    App app(std::move(*line));
    return app.Run();
}
