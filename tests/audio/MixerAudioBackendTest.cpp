/*
 * Runs the real mixer backend on SDL's dummy driver and checks which sources count as playing and
 * how many channels are busy. A second test asks for a driver that does not exist and expects the
 * recording backend in its place. The driver is chosen through an environment variable, which must
 * be set before the backend is opened.
 */
#include <cstdlib>

#include "AudioTestSupport.h"
#include "engine/audio/MixerAudioBackend.h"

using namespace engine;

namespace {

AudioVoice Voice(AudioSourceId source, std::shared_ptr<const AudioClip> clip, bool loop = false) {
    AudioVoice voice;
    voice.clip = std::move(clip);
    voice.source = source;
    voice.loop = loop;
    return voice;
}

// Counts the warnings logged while the action runs. The listener holds a reference to the local
// counter, so it must be removed before the function returns.
int CountWarnings(const std::function<void()>& action) {
    int warnings = 0;
    int listener = Log::AddListener([&](LogLevel level, const std::string&) { warnings += level == LogLevel::Warning; });
    action();
    Log::RemoveListener(listener);
    return warnings;
}

}  // namespace

// SDL's dummy driver consumes sound without a device, so the mixer's channels run for real.
TEST(MixerAudioBackendTest, MusicLoopsOnItsChannelWhileOneShotsOverlap) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<AudioBackend> opened = MixerAudioBackend::OpenOrRecord();
    auto* mixer = dynamic_cast<MixerAudioBackend*>(opened.get());
    ASSERT_NE(mixer, nullptr) << "the dummy driver opens";
    EXPECT_EQ(mixer->ChannelCount(), 17);

    auto music = AudioClip::Silence("BGM", 2);
    auto tap = AudioClip::Silence("tap", 1);
    mixer->Play(Voice(1, music, true));
    mixer->PlayOneShot(Voice(2, tap));
    mixer->PlayOneShot(Voice(2, tap));
    // One music loop and two overlapping shots of the same clip make three busy channels.
    EXPECT_EQ(mixer->BusyChannelCount(), 3);
    EXPECT_TRUE(mixer->IsPlaying(1));
    EXPECT_FALSE(mixer->IsPlaying(2)) << "one-shots only";

    mixer->Pause(1);
    EXPECT_FALSE(mixer->IsPlaying(1));
    mixer->UnPause(1);
    EXPECT_TRUE(mixer->IsPlaying(1));

    mixer->Play(Voice(3, tap, true));  // a second looping source takes an effect channel
    EXPECT_TRUE(mixer->IsPlaying(3));
    EXPECT_TRUE(mixer->IsPlaying(1));
    mixer->Stop(2);
    // Stopping source 2 ends both of its one-shots, which leaves the two loops of sources 1 and 3.
    EXPECT_EQ(mixer->BusyChannelCount(), 2);
    unsetenv("SDL_AUDIODRIVER");
}

TEST(MixerAudioBackendTest, WithoutADeviceItSaysSoOnceAndRecordsInstead) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    std::unique_ptr<AudioBackend> opened;
    // The backend is opened inside the counted action, so the single warning must come from the
    // fallback itself.
    EXPECT_EQ(CountWarnings([&] { opened = MixerAudioBackend::OpenOrRecord(); }), 1);
    EXPECT_NE(dynamic_cast<RecordingAudioBackend*>(opened.get()), nullptr);
    unsetenv("SDL_AUDIODRIVER");
}
