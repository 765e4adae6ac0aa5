#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// One sound that would have played.
struct AudioRecord {
    std::string clip;          // clip name
    std::string source;        // the source's object name
    AudioSourceId sourceId = 0;
    bool loop = false;
    bool oneShot = false;
    float volume = 1;          // as heard: source volume times the one-shot's scale
    double time = 0;           // real seconds since the world began
};

// Plays nothing and remembers what would have played: headless runs and tests. A source's own
// clip runs out after its duration in real time unless it loops; pauses hold that clock. The
// history keeps the latest historyLimit records, so a long headless session stays the same size.
class RecordingAudioBackend : public AudioBackend {
public:
    // now: real seconds; the default reads the current world's unscaled time (0 without a world).
    explicit RecordingAudioBackend(std::function<double()> now = {});

    void Play(const AudioVoice& voice) override;
    void PlayOneShot(const AudioVoice& voice) override;
    void Stop(AudioSourceId source) override;
    void Pause(AudioSourceId source) override;
    void UnPause(AudioSourceId source) override;
    void SetVolume(AudioSourceId source, float volume) override;
    bool IsPlaying(AudioSourceId source) const override;
    // Remembers the clip's name, once.
    void Prepare(const std::shared_ptr<const AudioClip>& clip) override;
    // The names of the clips prepared so far, first first.
    const std::vector<std::string>& prepared() const { return prepared_; }

    static constexpr std::size_t kDefaultHistoryLimit = 512;
    // Every play and one-shot, in order (the latest historyLimit of them).
    const std::vector<AudioRecord>& records() const { return records_; }
    std::size_t historyLimit() const { return historyLimit_; }
    // 0: keep everything.
    void SetHistoryLimit(std::size_t limit);
    int CountPlays(const std::string& clip) const;
    std::vector<AudioRecord> RecordsOf(AudioSourceId source) const;
    // The clip the source is playing or holding paused; empty when stopped or run out.
    std::string CurrentClip(AudioSourceId source) const;
    bool IsPaused(AudioSourceId source) const;
    // The volume last set for the source; 1 for one never heard of.
    float VolumeOf(AudioSourceId source) const;
    void Clear() { records_.clear(); }

private:
    struct SourceState {
        std::string clip;
        double duration = 0;
        bool loop = false;
        bool active = false;   // playing or paused, not stopped
        bool paused = false;
        double startedAt = 0;
        double pausedAt = 0;
        double pausedFor = 0;  // seconds spent paused since the start
        float volume = 1;
    };

    void Record(const AudioVoice& voice, bool oneShot);
    double Elapsed(const SourceState& state) const;
    bool RunOut(const SourceState& state) const;

    // Down to at most `most` records (by the oldest quarter of the limit, or more).
    void Trim(std::size_t most);
    void ForgetStoppedSources();
    static constexpr std::size_t kSourceLimit = 512;

    std::function<double()> now_;
    std::vector<AudioRecord> records_;
    std::size_t historyLimit_ = kDefaultHistoryLimit;
    std::map<AudioSourceId, SourceState> sources_;
    std::vector<std::string> prepared_;
};

}  // namespace engine
