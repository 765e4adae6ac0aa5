#pragma once
#include <chrono>
#include <thread>

#include "engine/World.h"
#include "engine/net/WebRequest.h"

// Steps the world until done() answers true or a wall-clock bound passes; true when done.
// Web answers arrive on real worker threads, so frames are spaced by a short sleep.
template <class Condition>
bool StepUntil(engine::World& world, Condition done, double wallSeconds = 15, float dt = 1.f / 60.f) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        world.Step(dt);
    }
    return true;
}

// Steps the world as the headless runner does: each frame first waits for the answers to the requests already
// sent, so the world's time when done() turns true does not depend on how fast the machine answers.
template <class Condition>
bool StepAnsweredUntil(engine::World& world, Condition done, int maxFrames = 3600, float dt = 1.f / 60.f) {
    for (int frame = 0; !done(); ++frame) {
        if (frame == maxFrames || !engine::WebRequest::AwaitInFlight(15)) return false;
        world.Step(dt);
    }
    return true;
}
