/*
 * Plays voices on SDL_mixer channels and notes in a table which source owns which channel, so that
 * stop, pause and volume calls find a source's sounds by scanning it. Play and PlayOneShot meet in
 * Start, which gets its chunk from ChunkFor: cached, collected from a Prepare task, or decoded on
 * the spot. A sound that ends by itself leaves its table entry behind, so Sounding asks the mixer
 * as well. Just the decoding is guarded by a mutex; the table and both maps rely on calls coming
 * from one thread at a time.
 */
#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fmt/format.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/Log.h"
#include "engine/audio/RecordingAudioBackend.h"

namespace engine {

namespace {
// Maps 0..1 to the mixer's 0..128, so 0.5 gives 64. The clamp matters because a one-shot's scale
// can push the product above 1.
int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}
}  // namespace

// The sound system's libraries print their probing of every device straight to standard error;
// while the device opens, that goes nowhere. Failures still reach the log through SDL's errors.
class QuietStandardError {
public:
    QuietStandardError() {
        // Text buffered earlier must reach the real standard error before the switch.
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        int sink = ::open("/dev/null", O_WRONLY);
        // Redirects the descriptor itself, which also catches libraries that bypass stderr's
        // buffer. Without a saved copy there would be no way back, so nothing is redirected then.
        if (saved_ >= 0 && sink >= 0) ::dup2(sink, STDERR_FILENO);
        if (sink >= 0) ::close(sink);
    }
    ~QuietStandardError() {
        // Whatever was buffered meanwhile goes to the sink, before the descriptor is restored.
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
    }
    // A copy would restore and close the same saved descriptor twice.
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

std::unique_ptr<AudioBackend> MixerAudioBackend::OpenOrRecord(const MixerAudioBackendDef& def) {
    std::string failure;
    {
        QuietStandardError quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = SDL_GetError();
        } else if (Mix_OpenAudio(def.frequency, MIX_DEFAULT_FORMAT, def.outputChannels, def.bufferSamples) != 0) {
            failure = Mix_GetError();
            // Undoes the successful init, since no mixer backend will exist to do it in its
            // destructor.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    // Standard error is back by now, as the quiet block has ended.
    if (!failure.empty()) {
        Log::Warning(fmt::format("No audio device ({}): sounds are recorded, not played", failure));
        return std::make_unique<RecordingAudioBackend>();
    }
    // One music channel plus at least one for effects: the default 16 gives 17, while 0 or less
    // gives 2.
    const int channelCount = 1 + std::max(def.effectChannels, 1);
    Mix_AllocateChannels(channelCount);
    Mix_ReserveChannels(1);  // the music channel is never taken by "any free channel"
    return std::unique_ptr<AudioBackend>(new MixerAudioBackend(channelCount));
}

MixerAudioBackend::MixerAudioBackend(int channelCount) : channels_(channelCount) {}

MixerAudioBackend::~MixerAudioBackend() {
    for (auto& [key, pending] : pending_) {
        // get() waits for a decode still running, which uses this object's mutex and so must end
        // before the object does.
        if (Mix_Chunk* chunk = pending.second.get().chunk) Mix_FreeChunk(chunk);
    }
    // Channels stop first, so that none is reading a chunk when it is freed; the device closes
    // last.
    Mix_HaltChannel(-1);
    for (auto& [key, cached] : chunks_) {
        if (cached.chunk) Mix_FreeChunk(cached.chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

MixerAudioBackend::Decoded MixerAudioBackend::Decode(const AudioClip& clip) {
    std::lock_guard lock(decoding_);
    const auto& data = clip.bytes();
    Decoded decoded;
    if (SDL_RWops* reader = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()))) {
        // The 1 hands the reader to the mixer, which closes it even when decoding fails.
        decoded.chunk = Mix_LoadWAV_RW(reader, 1);
    }
    // SDL keeps errors per thread, so the text is taken here, on the decoding thread, and travels
    // with the result.
    if (!decoded.chunk) decoded.error = Mix_GetError();
    return decoded;
}

void MixerAudioBackend::Prepare(const std::shared_ptr<const AudioClip>& clip) {
    // Clips already decoded, already failed or still being decoded are left alone.
    if (!clip || chunks_.contains(clip.get()) || pending_.contains(clip.get())) return;
    // The task holds the clip, so its bytes outlive the decode.
    pending_[clip.get()] = {clip, std::async(std::launch::async, [this, clip] { return Decode(*clip); })};
}

Mix_Chunk* MixerAudioBackend::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = chunks_.find(clip.get());
    // May be null, for a clip that failed before; it is not tried again.
    if (it != chunks_.end()) return it->second.chunk;
    Decoded decoded;
    if (auto pending = pending_.find(clip.get()); pending != pending_.end()) {
        decoded = pending->second.second.get();  // waits only if it is still decoding
        // A future gives its result once, so the entry goes and the chunk moves to the cache.
        pending_.erase(pending);
    } else {
        decoded = Decode(*clip);
    }
    // Logged once: a failed clip stays cached as silent.
    if (!decoded.chunk) Log::Warning(fmt::format("Cannot decode audio clip {}: {}", clip->name(), decoded.error));
    // The key is the clip's address. Were the clip freed, a new one could get the same address and
    // play the wrong sound, so the cache holds it.
    chunks_[clip.get()] = CachedChunk{clip, decoded.chunk};
    return decoded.chunk;
}

bool MixerAudioBackend::Sounding(int channel) const {
    // The mixer counts a paused channel as playing, so a paused sound keeps its channel.
    return channels_[channel].owner != 0 && Mix_Playing(channel);
}

bool MixerAudioBackend::MusicChannelFreeFor(AudioSourceId source) const {
    const Channel& music = channels_[kMusicChannel];
    return !Sounding(kMusicChannel) || (music.owner == source && music.own);
}

void MixerAudioBackend::Start(const AudioVoice& voice, int channel, bool own) {
    Mix_Chunk* chunk = ChunkFor(voice.clip);
    if (!chunk) return;
    // -1 repeats without end, 0 plays once.
    const int loops = own && voice.loop ? -1 : 0;
    // Given -1, the mixer picks a free channel outside the reserved one and returns its number.
    const int played = Mix_PlayChannel(channel, chunk, loops);
    if (played < 0) {
        Log::Debug(fmt::format("No free audio channel for {}", voice.clip->name()));
        return;
    }
    // Indexed by the returned channel, since the requested one may be -1.
    channels_[played] = Channel{voice.source, own, voice.volumeScale};
    // A channel keeps the volume of its last sound, so it is set at each start.
    Mix_Volume(played, MixerVolume(voice.volume * voice.volumeScale));
}

void MixerAudioBackend::StopOwn(AudioSourceId source) {
    for (int channel = 0; channel < ChannelCount(); ++channel) {
        if (channels_[channel].owner == source && channels_[channel].own) {
            Mix_HaltChannel(channel);
            channels_[channel] = Channel{};
        }
    }
}

void MixerAudioBackend::Play(const AudioVoice& voice) {
    if (!voice.clip) return;
    // Comes before the music check, so a source restarting its loop finds channel 0 free again.
    // Its one-shots go on.
    StopOwn(voice.source);
    // A second looping source, with the music channel taken, loops on an effect channel instead.
    const bool music = voice.loop && MusicChannelFreeFor(voice.source);
    Start(voice, music ? kMusicChannel : -1, true);
}

void MixerAudioBackend::PlayOneShot(const AudioVoice& voice) {
    if (voice.clip) Start(voice, -1, false);
}

void MixerAudioBackend::Stop(AudioSourceId source) {
    for (int channel = 0; channel < ChannelCount(); ++channel) {
        if (channels_[channel].owner != source) continue;
        Mix_HaltChannel(channel);
        channels_[channel] = Channel{};
    }
}

void MixerAudioBackend::Pause(AudioSourceId source) {
    for (int channel = 0; channel < ChannelCount(); ++channel) {
        if (channels_[channel].owner == source) Mix_Pause(channel);
    }
}

void MixerAudioBackend::UnPause(AudioSourceId source) {
    for (int channel = 0; channel < ChannelCount(); ++channel) {
        if (channels_[channel].owner == source) Mix_Resume(channel);
    }
}

void MixerAudioBackend::SetVolume(AudioSourceId source, float volume) {
    for (int channel = 0; channel < ChannelCount(); ++channel) {
        if (channels_[channel].owner == source) {
            // The channel's own scale is applied again: source volume 0.5 with a one-shot scale of
            // 0.5 gives 0.25, mixer volume 32.
            Mix_Volume(channel, MixerVolume(volume * channels_[channel].volumeScale));
        }
    }
}

bool MixerAudioBackend::IsPlaying(AudioSourceId source) const {
    for (int channel = 0; channel < ChannelCount(); ++channel) {
        const Channel& state = channels_[channel];
        if (state.owner == source && state.own && Sounding(channel) && !Mix_Paused(channel)) return true;
    }
    return false;
}

int MixerAudioBackend::BusyChannelCount() const {
    int busy = 0;
    for (int channel = 0; channel < ChannelCount(); ++channel) busy += Sounding(channel) ? 1 : 0;
    return busy;
}

}  // namespace engine
