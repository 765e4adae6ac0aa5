#pragma once
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

struct MixerAudioBackendDef {
    int frequency = 44100;    // output samples per second
    int outputChannels = 2;   // stereo
    int bufferSamples = 1024; // device buffer; larger is safer, smaller answers faster
    int effectChannels = 16;  // one-shots and short clips that can sound at once
};

// Plays through SDL_mixer: channel 0 is kept for a looping source (the music), the effect
// channels take one-shots and everything else. Clips are decoded once and cached; a prepared
// clip is decoded on a thread of its own meanwhile (the music loops take tens of milliseconds).
class MixerAudioBackend : public AudioBackend {
public:
    // Opens the audio device; when it cannot, logs one line and returns a recording backend.
    static std::unique_ptr<AudioBackend> OpenOrRecord(const MixerAudioBackendDef& def = {});

    ~MixerAudioBackend() override;

    void Play(const AudioVoice& voice) override;
    void PlayOneShot(const AudioVoice& voice) override;
    void Stop(AudioSourceId source) override;
    void Pause(AudioSourceId source) override;
    void UnPause(AudioSourceId source) override;
    void SetVolume(AudioSourceId source, float volume) override;
    bool IsPlaying(AudioSourceId source) const override;
    void Prepare(const std::shared_ptr<const AudioClip>& clip) override;

    // Channels sounding right now (paused ones included).
    int BusyChannelCount() const;
    int ChannelCount() const { return static_cast<int>(channels_.size()); }

private:
    static constexpr int kMusicChannel = 0;

    struct Channel {
        AudioSourceId owner = 0;  // 0: free
        bool own = false;         // the owner's own clip rather than a one-shot
        float volumeScale = 1;
    };
    struct CachedChunk {
        std::shared_ptr<const AudioClip> clip;  // keeps the key alive
        Mix_Chunk* chunk = nullptr;             // null: the clip could not be decoded
    };

    struct Decoded {
        Mix_Chunk* chunk = nullptr;
        std::string error;
    };

    explicit MixerAudioBackend(int channelCount);
    // One decode at a time, on whichever thread asks.
    Decoded Decode(const AudioClip& clip);
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
    bool Sounding(int channel) const;
    bool MusicChannelFreeFor(AudioSourceId source) const;
    void Start(const AudioVoice& voice, int channel, bool own);
    void StopOwn(AudioSourceId source);

    std::vector<Channel> channels_;
    std::map<const AudioClip*, CachedChunk> chunks_;
    std::mutex decoding_;
    // Prepared clips still decoding (or done and not yet asked for); the future holds the clip.
    std::map<const AudioClip*, std::pair<std::shared_ptr<const AudioClip>, std::future<Decoded>>> pending_;
};

}  // namespace engine
