/*
 * Turns a component's settings into calls on the current audio backend, which knows the source by
 * its id. Starting a sound packs the clip, loop flag and heard volume into an AudioVoice, a
 * snapshot taken at that moment. The paused flag is kept here, while whether a clip has run out is
 * asked of the backend.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <atomic>

#include "engine/GameObject.h"

namespace engine {

namespace {
AudioSourceId NextSourceId() {
    // Ids start at 1 because 0 marks a free channel in the mixer backend.
    static std::atomic<AudioSourceId> next{1};
    return next++;
}
}  // namespace

AudioSource::AudioSource() : id_(NextSourceId()) {}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    // Setting the same clip again leaves it playing.
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.f, 1.f);
    // While muted this sends 0; the new volume is kept and heard on unmuting.
    AudioBackend::Current().SetVolume(id_, HeardVolume());
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    AudioBackend::Current().SetVolume(id_, HeardVolume());
}

AudioVoice AudioSource::Voice(std::shared_ptr<const AudioClip> clip) const {
    AudioVoice voice;
    voice.clip = std::move(clip);
    voice.source = id_;
    voice.sourceName = gameObject().name;
    voice.loop = loop;
    voice.volume = HeardVolume();
    return voice;
}

void AudioSource::Play() {
    if (!clip_ || !isActiveAndEnabled()) return;
    // Play restarts a paused source, and a flag left set would make isPlaying false.
    paused_ = false;
    AudioBackend::Current().Play(Voice(clip_));
}

void AudioSource::Pause() {
    if (paused_) return;
    paused_ = true;
    AudioBackend::Current().Pause(id_);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    AudioBackend::Current().UnPause(id_);
}

void AudioSource::Stop() {
    paused_ = false;
    AudioBackend::Current().Stop(id_);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip || !isActiveAndEnabled()) return;
    AudioVoice voice = Voice(std::move(clip));
    // Voice copied the source's loop flag, which must not apply to a one-shot.
    voice.loop = false;
    // Negative scales become 0, but scales above 1 pass: volume 0.5 at scale 1.5 gives 0.75.
    voice.volumeScale = std::max(volumeScale, 0.f);
    AudioBackend::Current().PlayOneShot(voice);
}

bool AudioSource::isPlaying() const { return !paused_ && AudioBackend::Current().IsPlaying(id_); }

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
