/*
 * Base for tests that own a world: SetUp adds a log listener that fills logLines and errorLines
 * while the test steps the world, and TearDown removes it.
 */
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/World.h"

// A headless world on a fixed step, with a seeded random source and a fixed clock.
class WorldFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 60.f;

    // A subclass that overrides this has to call it, or the lists stay empty.
    void SetUp() override {
        logListener_ = engine::Log::AddListener([this](engine::LogLevel level, const std::string& line) {
            logLines.push_back(line);
            if (level == engine::LogLevel::Error) errorLines.push_back(line);
        });
    }
    // The listener captures this, so it must go before the fixture is destroyed.
    void TearDown() override { engine::Log::RemoveListener(logListener_); }

    void Frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) world.Step(dt);
    }
    void Seconds(float seconds, float dt = kFrame) { world.RunFor(seconds, dt); }

    int CountLog(const std::string& fragment) const {
        int count = 0;
        for (auto& line : logLines) count += line.find(fragment) != std::string::npos;
        return count;
    }

    engine::World world;
    std::vector<std::string> logLines;
    std::vector<std::string> errorLines;

private:
    int logListener_ = 0;
};
