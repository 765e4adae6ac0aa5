#pragma once
#include <memory>

#include "engine/Component.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

namespace engine {

// Plays clips through the installed audio backend: one clip of its own (Play, optionally looping)
// and any number of overlapping one-shots. It falls silent when disabled or destroyed.
class AudioSource : public Component {
public:
    AudioSource();

    // The clip Play starts. A different clip stops the one that is playing.
    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    void SetClip(std::shared_ptr<const AudioClip> clip);

    bool loop = false;  // read when Play starts the clip

    // 0..1; applies at once to everything the source is playing.
    float volume() const { return volume_; }
    void SetVolume(float volume);
    // Silences the source without losing its volume.
    bool mute() const { return mute_; }
    void SetMute(bool mute);

    // Starts the clip from the beginning; nothing without a clip or while the source is inactive.
    void Play();
    void Pause();
    // Resumes where Pause left off; nothing when not paused.
    void UnPause();
    // Stops the clip and every one-shot.
    void Stop();
    // Plays clip once over whatever is playing, at volumeScale times the source's volume.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);

    // The source's own clip is sounding (not paused, not run out); one-shots do not count.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    AudioSourceId id() const { return id_; }

    void OnDisable() override;
    void OnDestroy() override;

private:
    AudioVoice Voice(std::shared_ptr<const AudioClip> clip) const;
    float HeardVolume() const { return mute_ ? 0.f : volume_; }

    AudioSourceId id_;
    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1;
    bool mute_ = false;
    bool paused_ = false;
};

}  // namespace engine
