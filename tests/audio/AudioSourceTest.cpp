/*
 * Checks how an audio source turns plays, pauses, mute and deactivation into records of a
 * recording backend, and how the clip library fills itself from a folder. The source tests run in
 * a headless world whose clock moves only when a test steps it, so clip lengths can be checked
 * without waiting or a sound device. Silent clips of a chosen length stand in for real sounds. The
 * library tests need no world and work on real files and on an environment variable.
 */
#include "support/TempFolder.h"
#include <cstdlib>
#include <fstream>

#include "AudioTestSupport.h"
#include "engine/BuildScope.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"

using namespace engine;

namespace {

class AudioSourceTest : public AudioFixture {
protected:
    // The returned pointer is not owned by the test; the component belongs to its game object.
    AudioSource* MakeSource(const std::string& name = "speaker") {
        BuildScope scope;
        return GameObject::Create(name)->AddComponent<AudioSource>();
    }
};

// Empties the folder before use, so files left by an earlier run cannot change the number of clips
// loaded.
std::filesystem::path FreshFolder(const std::string& name) {
    std::filesystem::path folder = TestTempPath(name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace

TEST_F(AudioSourceTest, OneShotsInOneFrameOverlapAndDoNotCountAsItsOwnClip) {
    AudioSource* source = MakeSource();
    auto tap = AudioClip::Silence("tap", 0.2);
    source->PlayOneShot(tap);
    source->PlayOneShot(tap, 0.5f);
    source->PlayOneShot(AudioClip::Silence("chime", 0.2));
    ASSERT_EQ(recorder->RecordsOf(source->id()).size(), 3u);
    EXPECT_EQ(recorder->CountPlays("tap"), 2);
    // Records stand in call order, so index 1 is the second tap, the one played at half volume.
    EXPECT_FLOAT_EQ(recorder->records()[1].volume, 0.5f);
    EXPECT_TRUE(recorder->records()[0].oneShot);
    EXPECT_FALSE(source->isPlaying()) << "one-shots are not the source's own clip";
}

TEST_F(AudioSourceTest, AClipRunsOutAfterItsLengthUnlessItLoopsAndPauseHoldsTheClock) {
    AudioSource* once = MakeSource("once");
    AudioSource* looping = MakeSource("looping");
    once->SetClip(AudioClip::Silence("short", 0.5));
    looping->SetClip(AudioClip::Silence("short", 0.5));
    looping->loop = true;
    once->Play();
    looping->Play();

    // The 0.5 second clip runs for 0.3, is held for 1 second, then runs for 0.1 and is at 0.4,
    // still playing. The last 0.2 takes it to 0.6, past its end. Had the pause counted, it would
    // have been over at the first check after UnPause.
    Seconds(0.3f);
    EXPECT_TRUE(once->isPlaying());
    once->Pause();
    EXPECT_FALSE(once->isPlaying());
    Seconds(1.f);
    once->UnPause();
    Seconds(0.1f);
    EXPECT_TRUE(once->isPlaying()) << "time spent paused does not count";
    Seconds(0.2f);
    EXPECT_FALSE(once->isPlaying());
    // The looping source was never paused and has run for 1.6 seconds, more than three lengths of
    // its clip.
    EXPECT_TRUE(looping->isPlaying());
}

TEST_F(AudioSourceTest, ANewClipStopsTheOldOneAndPlayRestartsIt) {
    AudioSource* source = MakeSource();
    source->loop = true;
    source->SetClip(AudioClip::Silence("menu", 1));
    source->Play();
    // Changing the clip does not carry playback over: the source stays stopped until the next
    // Play, while the loop flag set earlier still applies.
    source->SetClip(AudioClip::Silence("run", 1));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(recorder->CurrentClip(source->id()), "");
    source->Play();
    EXPECT_EQ(recorder->CurrentClip(source->id()), "run");
    EXPECT_TRUE(recorder->records().back().loop);
}

TEST_F(AudioSourceTest, MuteSilencesWithoutLosingTheVolume) {
    AudioSource* source = MakeSource();
    source->SetVolume(0.6f);
    source->SetMute(true);
    source->PlayOneShot(AudioClip::Silence("tap", 0.1));
    // The shot is still recorded, at volume 0, so mute changes how loud a play is and not whether
    // it happens.
    EXPECT_FLOAT_EQ(recorder->records().back().volume, 0.f);
    source->SetMute(false);
    EXPECT_FLOAT_EQ(recorder->VolumeOf(source->id()), 0.6f);
}

TEST_F(AudioSourceTest, AnInactiveSourceIsSilentAndDeactivatingStopsIt) {
    AudioSource* source = MakeSource();
    source->loop = true;
    source->SetClip(AudioClip::Silence("hum", 1));
    source->Play();
    source->gameObject().SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    // Both kinds of play are tried on the inactive source, and neither may add a record to the one
    // from before.
    source->Play();
    source->PlayOneShot(AudioClip::Silence("tap", 0.1));
    EXPECT_EQ(recorder->records().size(), 1u) << "only the play before deactivation";
}

TEST(AudioClipLibraryTest, LoadsEveryReadableWavByItsFileName) {
    std::filesystem::path folder = FreshFolder("tofu_audio_library");
    auto silence = AudioClip::Silence("x", 0.25);
    const auto& wav = silence->wavData();
    // The clip's bytes are already a complete WAV file, so they are written unchanged. The space
    // in the name must survive, because the clip is looked up by file name without its extension.
    std::ofstream(folder / "Meow Sound.wav", std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), wav.size());
    std::ofstream(folder / "broken.wav") << "not a wave";
    std::ofstream(folder / "notes.txt") << "ignored";

    int warnings = 0;
    int listener = Log::AddListener([&](LogLevel level, const std::string&) { warnings += level == LogLevel::Warning; });
    AudioClipLibrary library;
    EXPECT_EQ(library.LoadFolder(folder), 1u);
    // The listener refers to a local variable, so it is removed as soon as the load is done.
    Log::RemoveListener(listener);

    EXPECT_EQ(warnings, 1) << "the broken file is reported";
    auto clip = library.Find("Meow Sound");
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->duration(), 0.25, 1e-3);
    EXPECT_EQ(library.Find("broken"), nullptr);
    EXPECT_EQ(library.Find("notes"), nullptr);
    EXPECT_EQ(library.LoadFolder(folder / "missing"), 0u);
    std::filesystem::remove_all(folder);
}

TEST(AudioClipLibraryTest, TheEnvironmentMovesTheDefaultFolder) {
    // Without the variable: the build tree's resource folder, whose AudioClip links to the generated clips.
    unsetenv("TOFU_AUDIO_DIR");
    // Compares the files the paths lead to, not their spelling, since the default folder reaches
    // the clips through a link.
    EXPECT_TRUE(std::filesystem::equivalent(AudioClipLibrary::DefaultFolder(), GeneratedClipFolder()));
    setenv("TOFU_AUDIO_DIR", "/tmp/elsewhere", 1);
    // This folder need not exist, so the paths are compared as text.
    EXPECT_EQ(AudioClipLibrary::DefaultFolder(), std::filesystem::path("/tmp/elsewhere"));
    setenv("TOFU_AUDIO_DIR", "", 1);
    EXPECT_TRUE(std::filesystem::equivalent(AudioClipLibrary::DefaultFolder(), GeneratedClipFolder()));
    // The environment belongs to the whole process, so the variable is cleared for the tests that
    // follow.
    unsetenv("TOFU_AUDIO_DIR");
}
