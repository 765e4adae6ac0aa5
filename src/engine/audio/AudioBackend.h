#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

using AudioSourceId = std::uint64_t;

// One sound a source asks for.
struct AudioVoice {
    std::shared_ptr<const AudioClip> clip;
    AudioSourceId source = 0;
    std::string sourceName;   // the source's object, for logs and recordings
    bool loop = false;        // one-shots never loop
    float volume = 1;         // the source's volume, 0 when muted
    float volumeScale = 1;    // a one-shot's own scale on top of the source's volume
};

// Where sources send their sounds. The front end installs one; until then sounds are recorded.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // The source's own clip, from the start, replacing what the source played before.
    virtual void Play(const AudioVoice& voice) = 0;
    // A sound over whatever the source plays, overlapping earlier one-shots.
    virtual void PlayOneShot(const AudioVoice& voice) = 0;
    // Stop, pause and resume apply to the source's clip and its one-shots alike.
    virtual void Stop(AudioSourceId source) = 0;
    virtual void Pause(AudioSourceId source) = 0;
    virtual void UnPause(AudioSourceId source) = 0;
    // The source's volume (0 when muted) for everything it is playing.
    virtual void SetVolume(AudioSourceId source, float volume) = 0;
    // The source's own clip is sounding: started, not paused, not run out.
    virtual bool IsPlaying(AudioSourceId source) const = 0;
    // A clip that will play soon: a backend that decodes clips may start on it now, off the
    // caller's thread, so its first play does not wait. Nothing is heard.
    virtual void Prepare(const std::shared_ptr<const AudioClip>& clip) { (void)clip; }

    // The installed backend; a recording one when none has been installed.
    static AudioBackend& Current();
    // Replaces the installed backend (null: a fresh recording backend); returns the new one.
    static AudioBackend& Install(std::unique_ptr<AudioBackend> backend);
};

}  // namespace engine
