/*
 * Keeps a history of started sounds and a small state per source, from which playback is worked
 * out on demand. No timer runs: whether a clip is still going follows from the clock, its start
 * time and the time spent paused. Play replaces the source's state, while a one-shot adds a record
 * and updates the volume without touching the source's own clip. Stop marks the state inactive,
 * and keeps it for later queries until there are too many sources.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <algorithm>

#include "engine/World.h"

namespace engine {

namespace {
double WorldRealTime() {
    World* world = World::CurrentOrNull();
    return world ? world->time().unscaledTime : 0;
}
}  // namespace

// Calling an empty std::function throws, so an empty now is swapped for the world clock.
RecordingAudioBackend::RecordingAudioBackend(std::function<double()> now)
    : now_(now ? std::move(now) : std::function<double()>(WorldRealTime)) {}

void RecordingAudioBackend::Record(const AudioVoice& voice, bool oneShot) {
    AudioRecord record;
    record.clip = voice.clip ? voice.clip->name() : std::string();
    record.source = voice.sourceName;
    record.sourceId = voice.source;
    record.loop = voice.loop && !oneShot;
    record.oneShot = oneShot;
    record.volume = voice.volume * voice.volumeScale;
    record.time = now_();
    // Trimmed before the record goes in, so the vector never grows past the limit.
    if (historyLimit_ != 0 && records_.size() >= historyLimit_) Trim(historyLimit_ - 1);
    records_.push_back(std::move(record));
}

void RecordingAudioBackend::SetHistoryLimit(std::size_t limit) {
    // Set before trimming, because Trim works from the new limit.
    historyLimit_ = limit;
    if (historyLimit_ != 0) Trim(historyLimit_);
}

// Needs a limit other than 0, which both callers check; with 0 it would drop everything. At the
// default 512, the record that finds the history full calls Trim(511): keep is min(511, 512 - 128)
// = 384, so 128 go at once and the next 127 records need no trimming.
void RecordingAudioBackend::Trim(std::size_t most) {
    if (records_.size() <= most) return;
    // Dropping the oldest quarter at once keeps the cost per record constant.
    std::size_t keep = std::min(most, historyLimit_ - historyLimit_ / 4);
    records_.erase(records_.begin(), records_.end() - static_cast<std::ptrdiff_t>(keep));
}

void RecordingAudioBackend::Play(const AudioVoice& voice) {
    if (!voice.clip) return;
    Record(voice, false);
    SourceState& state = sources_[voice.source];
    // A full reset, so pause time from the previous clip does not count towards this one.
    state = SourceState{};
    state.clip = voice.clip->name();
    state.duration = voice.clip->duration();
    state.loop = voice.loop;
    state.active = true;
    state.startedAt = now_();
    state.volume = voice.volume;
}

void RecordingAudioBackend::PlayOneShot(const AudioVoice& voice) {
    if (!voice.clip) return;
    Record(voice, true);
    // Creates an inactive state for a source not seen before. The volume kept is the source's,
    // without the one-shot's scale.
    sources_[voice.source].volume = voice.volume;
}

void RecordingAudioBackend::Prepare(const std::shared_ptr<const AudioClip>& clip) {
    // Compared by name, so two clips sharing a name are listed once.
    if (!clip || std::find(prepared_.begin(), prepared_.end(), clip->name()) != prepared_.end()) return;
    prepared_.push_back(clip->name());
}

void RecordingAudioBackend::Stop(AudioSourceId source) {
    auto it = sources_.find(source);
    if (it == sources_.end()) return;
    it->second.active = false;
    it->second.paused = false;
    ForgetStoppedSources();
}

void RecordingAudioBackend::ForgetStoppedSources() {
    // Sources come and go with every scene: once there are many, the oldest stopped ones are
    // forgotten (ids only grow), as if never heard of.
    if (sources_.size() <= kSourceLimit) return;
    // The map runs from the lowest id up. At 513 sources, stopped ones go until 256 are left, or
    // more if many are active; a clip that ran out without a Stop still counts as active.
    for (auto it = sources_.begin(); it != sources_.end() && sources_.size() > kSourceLimit / 2;) {
        it = it->second.active ? std::next(it) : sources_.erase(it);
    }
}

void RecordingAudioBackend::Pause(AudioSourceId source) {
    auto it = sources_.find(source);
    // A second Pause must not move pausedAt, or the time since the first would count as played.
    if (it == sources_.end() || !it->second.active || it->second.paused) return;
    it->second.paused = true;
    it->second.pausedAt = now_();
}

void RecordingAudioBackend::UnPause(AudioSourceId source) {
    auto it = sources_.find(source);
    if (it == sources_.end() || !it->second.paused) return;
    it->second.paused = false;
    // Pauses add up, so a clip may be paused several times.
    it->second.pausedFor += now_() - it->second.pausedAt;
}

// Also creates a state for a source that has not played yet, so VolumeOf can report it.
void RecordingAudioBackend::SetVolume(AudioSourceId source, float volume) { sources_[source].volume = volume; }

// Seconds of the clip played so far. Started at 10, paused at 12 and resumed at 15, it has
// pausedFor 3, so at 16 the result is 16 - 10 - 3 = 3. While paused, pausedAt replaces the clock
// and the result stands still.
double RecordingAudioBackend::Elapsed(const SourceState& state) const {
    const double until = state.paused ? state.pausedAt : now_();
    return until - state.startedAt - state.pausedFor;
}

bool RecordingAudioBackend::RunOut(const SourceState& state) const {
    // Reaching the exact duration counts as run out, so a clip of length 0 that does not loop is
    // over at once.
    return !state.loop && Elapsed(state) >= state.duration;
}

bool RecordingAudioBackend::IsPlaying(AudioSourceId source) const {
    auto it = sources_.find(source);
    return it != sources_.end() && it->second.active && !it->second.paused && !RunOut(it->second);
}

int RecordingAudioBackend::CountPlays(const std::string& clip) const {
    int count = 0;
    // Counts one-shots too, but just those records still in the history.
    for (const AudioRecord& record : records_) count += record.clip == clip;
    return count;
}

std::vector<AudioRecord> RecordingAudioBackend::RecordsOf(AudioSourceId source) const {
    std::vector<AudioRecord> result;
    for (const AudioRecord& record : records_) {
        if (record.sourceId == source) result.push_back(record);
    }
    return result;
}

std::string RecordingAudioBackend::CurrentClip(AudioSourceId source) const {
    auto it = sources_.find(source);
    // Paused is not checked, so a paused clip is still named.
    if (it == sources_.end() || !it->second.active || RunOut(it->second)) return {};
    return it->second.clip;
}

bool RecordingAudioBackend::IsPaused(AudioSourceId source) const {
    auto it = sources_.find(source);
    return it != sources_.end() && it->second.active && it->second.paused;
}

float RecordingAudioBackend::VolumeOf(AudioSourceId source) const {
    auto it = sources_.find(source);
    return it == sources_.end() ? 1.f : it->second.volume;
}

}  // namespace engine
