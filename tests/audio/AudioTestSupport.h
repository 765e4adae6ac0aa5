#pragma once
#include <filesystem>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "support/WorldFixture.h"

// The clips the build synthesized.
inline std::filesystem::path GeneratedClipFolder() { return std::filesystem::path(TOFU_BINARY_DIR) / "AudioClip"; }

// A headless world with a fresh recording backend installed for each test.
class AudioFixture : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        recorder = static_cast<engine::RecordingAudioBackend*>(
            &engine::AudioBackend::Install(std::make_unique<engine::RecordingAudioBackend>()));
    }
    void TearDown() override {
        engine::AudioBackend::Install(nullptr);
        WorldFixture::TearDown();
    }

    engine::RecordingAudioBackend* recorder = nullptr;
};
