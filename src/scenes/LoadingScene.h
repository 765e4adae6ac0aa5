#pragma once

class LoadingScenceController;

// The first scene: the service controllers (kept for the whole run of the app), the sound
// controller, and the loading screen with its progress bar.
struct LoadingScene {
    LoadingScenceController* controller = nullptr;

    static constexpr const char* Name = "Loading";

    // Creates every object of the scene in the active scene.
    static LoadingScene Build();
    // Registers the builder as the scene "Loading" on the current world.
    static void Register();
};
