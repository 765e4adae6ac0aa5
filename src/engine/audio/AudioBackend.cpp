/*
 * Keeps one backend for the whole process in a function-local static. A recording backend fills
 * the slot on first use or when null is installed; Install destroys the previous backend, ending
 * earlier references.
 */
#include "engine/audio/AudioBackend.h"

#include "engine/audio/RecordingAudioBackend.h"

namespace engine {

namespace {
std::unique_ptr<AudioBackend>& Installed() {
    static std::unique_ptr<AudioBackend> backend;
    return backend;
}
}  // namespace

AudioBackend& AudioBackend::Current() {
    if (!Installed()) Installed() = std::make_unique<RecordingAudioBackend>();
    return *Installed();
}

AudioBackend& AudioBackend::Install(std::unique_ptr<AudioBackend> backend) {
    Installed() = backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>();
    return *Installed();
}

}  // namespace engine
