/*
 * Checks which music and effects the sound controller starts under the player's two settings, and
 * which season's music is chosen. Most tests replace the settings and the clip lookup with hooks,
 * so a test changes a flag and sees its effect on the next call. A second fixture leaves the hooks
 * alone and takes both from the data manager, on a preferences folder of its own. Results are read
 * from the recording backend, by the id of the music or effect source.
 */
#include "support/TempFolder.h"
#include <set>

#include <fmt/format.h>

#include "AudioTestSupport.h"
#include "engine/BuildScope.h"
#include "engine/GameObject.h"
#include "engine/storage/Preferences.h"
#include "progress/DataManager.h"
#include "round/SeasonMusic.h"
#include "round/SoundController.h"

using namespace engine;

namespace {

// A sound controller on the generated clips, with the player's two settings as plain flags.
class SoundControllerTest : public AudioFixture {
protected:
    // The generated clips are loaded once for the whole suite, since the tests only read them.
    static void SetUpTestSuite() { clips.LoadFolder(GeneratedClipFolder()); }

    void SetUp() override {
        AudioFixture::SetUp();
        BuildScope scope;
        sound = GameObject::Create("SoundController")->AddComponent<SoundController>();
        // The hooks read the flags at each call and keep no copy, so changing a flag in the middle
        // of a test takes effect at once.
        sound->isMusicOn = [this] { return music; };
        sound->isSoundOn = [this] { return effects; };
        sound->findClip = [](const std::string& name) { return clips.Find(name); };
    }

    AudioSource* MakeSource(const std::string& name) {
        BuildScope scope;
        return GameObject::Create(name)->AddComponent<AudioSource>();
    }
    // Asks the backend and not the source, so it tells what was really started and not merely
    // assigned.
    std::string MusicClip() const { return recorder->CurrentClip(sound->sourceBGM->id()); }
    int CountMissingClipErrors() const {
        int count = 0;
        // Only lines with exactly this text count. The total grows through a test, so a later
        // check includes the errors of earlier calls.
        for (const std::string& line : errorLines) count += line == "dont exist audio clip";
        return count;
    }

    inline static AudioClipLibrary clips;
    SoundController* sound = nullptr;
    bool music = true;
    bool effects = true;
};

}  // namespace

TEST_F(SoundControllerTest, RunMusicReplacesTheMenuMusicAndTheSameClipRunsOn) {
    sound->PlayBgMusicByName(SoundController::MENU, true);
    // One second passes between the two requests, so a restart would show up as a second play.
    Seconds(1);
    sound->PlayBgMusicByName(SoundController::MENU, true);
    EXPECT_EQ(recorder->CountPlays("BGM"), 1) << "asking again does not restart it";
    sound->PlayBgMusicByName(SoundController::GAMEPLAY, true);
    EXPECT_EQ(MusicClip(), "newBGM");
    EXPECT_TRUE(recorder->records().back().loop);
    EXPECT_TRUE(sound->sourceBGM->isPlaying());
}

TEST_F(SoundControllerTest, TheMenuAndRunMusicArePreparedAheadUnlessMusicIsOff) {
    music = false;
    sound->PrepareMusic();
    // With music off nothing is decoded ahead, which spares the work for clips that would not be
    // heard.
    EXPECT_TRUE(recorder->prepared().empty());
    music = true;
    sound->PrepareMusic();
    sound->PrepareMusic();
    // Exactly two names although PrepareMusic ran twice with music on: the second call adds
    // nothing. The menu clip is the one the season chooses, and it comes first.
    EXPECT_EQ(recorder->prepared(), (std::vector<std::string>{SeasonMusic::ClipName(), SoundController::GAMEPLAY}));
    EXPECT_TRUE(recorder->records().empty()) << "preparing plays nothing";
}

TEST_F(SoundControllerTest, WithMusicOffTheMusicSourceIsLeftAloneAndTurningItOnStartsNothingNew) {
    sound->PlayBgMusicByName(SoundController::MENU, true);
    music = false;
    sound->PauseBGM();  // what the settings screen does when music goes off
    // A request made while music is off is dropped and not remembered. That is why the menu clip
    // is still assigned and paused below, and why ResumeBGM later brings back the menu music and
    // not the run music.
    sound->PlayBgMusicByName(SoundController::GAMEPLAY, true);
    EXPECT_EQ(MusicClip(), "BGM");
    EXPECT_TRUE(recorder->IsPaused(sound->sourceBGM->id()));
    EXPECT_EQ(sound->sourceBGM->clip()->name(), "BGM");

    music = true;
    Frames(3);
    EXPECT_EQ(recorder->CountPlays("newBGM"), 0) << "the setting alone starts nothing";
    sound->ResumeBGM();  // the settings screen again
    EXPECT_TRUE(sound->sourceBGM->isPlaying());
    EXPECT_EQ(MusicClip(), "BGM");
    EXPECT_EQ(recorder->CountPlays("newBGM"), 0);
}

TEST_F(SoundControllerTest, WithMusicOffFromTheStartNoMusicIsEverAssigned) {
    music = false;
    sound->PlayBgMusicByName(SoundController::MENU, true);
    EXPECT_EQ(sound->sourceBGM->clip(), nullptr);
    EXPECT_TRUE(recorder->records().empty());
    music = true;
    // No clip was ever assigned, so resuming has nothing to start and must cope with that.
    sound->ResumeBGM();
    EXPECT_TRUE(recorder->records().empty());
}

TEST_F(SoundControllerTest, SoundOffSilencesLaterEffectsAtOnce) {
    AudioSource* car = MakeSource("car");
    sound->PlayOneShotClipByName(SoundController::JUMP);
    sound->PlayObjectSound(car, SoundController::CAR_MUSIC, true);
    // The baseline is one effect and one looping car sound; the count must stay at 2 while sound
    // is off.
    ASSERT_EQ(recorder->records().size(), 2u);

    effects = false;
    sound->PlayOneShotClipByName(SoundController::BOUNCE_PERFECT);
    sound->PlayObjectSound(car, SoundController::CAR_MUSIC, false);
    // The form without a clip name would replay what the source already holds, so it has to obey
    // the setting as well.
    sound->PlayObjectSound(car);
    EXPECT_EQ(recorder->records().size(), 2u) << "nothing after the switch, from the very next call";
    EXPECT_TRUE(car->isPlaying()) << "a sound already started is not cut";

    effects = true;
    sound->PlayOneShotClipByName(SoundController::BOUNCE_PERFECT);
    EXPECT_EQ(recorder->CountPlays("2_TofuBound"), 1);
}

TEST_F(SoundControllerTest, EffectsOfOneFrameAllPlay) {
    sound->PlayOneShotClipByName(SoundController::JUMP);
    sound->PlayOneShotClipByName(SoundController::GET_GOLD);
    sound->PlayOneShotClipByName(SoundController::GET_GOLD);
    // All effects share one source and are played as one-shots, so a later one does not cut off an
    // earlier one, even when it is the same clip.
    const auto plays = recorder->RecordsOf(sound->sourceSFX->id());
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0].clip, "Cat_Jump2");
    EXPECT_EQ(plays[1].clip, "8_GoldGet");
    EXPECT_EQ(plays[2].clip, "8_GoldGet");
    for (const auto& play : plays) {
        EXPECT_TRUE(play.oneShot);
        // No frame is stepped between the calls, so the three records must carry the same time.
        EXPECT_DOUBLE_EQ(play.time, plays[0].time);
    }
}

TEST_F(SoundControllerTest, AnUnknownNameIsAnErrorOncePerCallAndPlaysNothing) {
    sound->PlayOneShotClipByName("no such clip");
    EXPECT_EQ(CountMissingClipErrors(), 1);
    sound->PlayOneShotClipByName("no such clip");
    EXPECT_EQ(CountMissingClipErrors(), 2);
    sound->PlayBgMusicByName("no such music", true);
    EXPECT_EQ(CountMissingClipErrors(), 3);
    // The combo sounds end at combo_12, so 13 is the first step without a clip. The plain lookup
    // reports the error too, which brings the total to 4.
    EXPECT_EQ(sound->GetAudioClipByName("combo_13"), nullptr);
    EXPECT_EQ(CountMissingClipErrors(), 4);
    EXPECT_TRUE(recorder->records().empty());
    EXPECT_FALSE(sound->sourceBGM->isPlaying());
}

TEST_F(SoundControllerTest, MuteTurnsTheMusicDownAndBackUp) {
    sound->PlayBgMusicByName(SoundController::MENU, true);
    sound->MuteBGM();
    EXPECT_FLOAT_EQ(recorder->VolumeOf(sound->sourceBGM->id()), 0.f);
    // Muting sets only the volume to 0; the music runs on, so unmuting continues it instead of
    // starting it again.
    EXPECT_TRUE(sound->sourceBGM->isPlaying());
    sound->UnmuteBGM();
    EXPECT_FLOAT_EQ(recorder->VolumeOf(sound->sourceBGM->id()), 1.f);
}

TEST_F(SoundControllerTest, ADuplicateControllerLeavesTheFirstOneAndItsSources) {
    // Kept from before the second controller is made, to show that the first one still has the
    // very same source afterwards.
    AudioSource* firstMusic = sound->sourceBGM.Get();
    {
        BuildScope scope;
        GameObject::Create("SoundController again")->AddComponent<SoundController>();
    }
    // The checks wait for one frame, after which the whole second object must be gone and not just
    // its component.
    Frames(1);
    EXPECT_EQ(SoundController::Instance(), sound);
    EXPECT_EQ(sound->sourceBGM.Get(), firstMusic);
    EXPECT_EQ(world.FindObject("SoundController again"), nullptr);
}

TEST(SoundClipTableTest, EveryClipNameHasAGeneratedClip) {
    // The set drops repeated names, which the size check below relies on. Its begin and end come
    // from separate calls, so ClipNames has to return the same container each time.
    const std::set<std::string> names(SoundController::ClipNames().begin(), SoundController::ClipNames().end());
    EXPECT_EQ(names.size() + 2, SoundController::ClipNames().size()) << "two names are shared, no others";
    for (const std::string& name : names) {
        // Effects are WAV, the music loops Ogg Vorbis.
        std::filesystem::path file = GeneratedClipFolder() / (name + ".wav");
        // The WAV name is tried first; if there is no such file, the same name with .ogg is used,
        // as for BGM.
        if (!std::filesystem::exists(file)) file.replace_extension(".ogg");
        auto clip = AudioClip::Load(name, file);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->duration(), 0.05) << name;
    }
    for (int step = 1; step <= 12; ++step) {
        // The step is padded to two digits: 1 gives combo_01 and 12 gives combo_12.
        EXPECT_TRUE(names.contains(fmt::format("combo_{:02}", step))) << "the combo sounds are built from the step";
    }
}

// One row of the season table: how far each season's end lies from the current time, negative when
// it is over, and the clip that must be chosen.
struct SeasonCase {
    std::int64_t halloweenEnd;
    std::int64_t christmasEnd;
    const char* expected;
};

class SeasonMusicTest : public ::testing::TestWithParam<SeasonCase> {};

TEST_P(SeasonMusicTest, ChoosesByTheEndTimesOnly) {
    // A fixed time is passed in, so the result does not depend on the day the test runs.
    constexpr std::int64_t kNow = 1'800'000'000;
    // Halloween is looked at first: with its end 200 days ahead and Christmas ending in 1 second,
    // the answer is still halloween. Christmas music needs Halloween to be over, and with both
    // over the ordinary menu music remains.
    EXPECT_EQ(SeasonMusic::ClipName(kNow + GetParam().halloweenEnd, kNow + GetParam().christmasEnd, kNow),
              GetParam().expected);
}

// Offsets from now in seconds.
INSTANTIATE_TEST_SUITE_P(Seasons, SeasonMusicTest,
                         ::testing::Values(SeasonCase{-86400, -2 * 86400, "BGM"},
                                           SeasonCase{0, 0, "BGM"},  // an end at this very second is over
                                           SeasonCase{86400, -86400, "halloween"},
                                           SeasonCase{86400, 2 * 86400, "halloween"},
                                           SeasonCase{200 * 86400, 1, "halloween"},
                                           SeasonCase{-86400, 1, "christmas"}));

// The controller as the game wires it: settings and clips from the data manager.
class SoundControllerOnDataTest : public AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        folder = TestTempPath("tofu_audio_data");
        std::filesystem::remove_all(folder);
        // Shared preferences are closed before the folder is changed, so a store opened by an
        // earlier test is not carried into this one. TearDown closes them again before the folder
        // is deleted.
        Preferences::CloseShared();
        Preferences::SetDataDirectory(folder);
        DataManager::SetAudioDirectory(GeneratedClipFolder());
    }
    void TearDown() override {
        Preferences::CloseShared();
        Preferences::SetDataDirectory({});
        std::filesystem::remove_all(folder);
        AudioFixture::TearDown();
    }
    std::filesystem::path folder;
};

TEST_F(SoundControllerOnDataTest, ReadsThePlayersSettingsAndTheLoadedClips) {
    SoundController* sound = nullptr;
    {
        BuildScope scope;
        sound = GameObject::Create("SoundController")->AddComponent<SoundController>();
    }
    SeasonMusic::Play();
    EXPECT_EQ(recorder->CurrentClip(sound->sourceBGM->id()), "BGM") << "no season by default";

    // No hooks are set here, so the controller must look up the player's data at each call for
    // this change to count.
    DataManager::Instance().playerData.sound = false;
    sound->PlayOneShotClipByName(SoundController::BTN_TAP);
    EXPECT_EQ(recorder->CountPlays("10_ButtonTap"), 0);
    DataManager::Instance().playerData.sound = true;
    sound->PlayOneShotClipByName(SoundController::BTN_TAP);
    EXPECT_EQ(recorder->CountPlays("10_ButtonTap"), 1);

    DataManager::Instance().playerData.music = false;
    sound->PlayBgMusicByName(SoundController::GAMEPLAY, true);
    // The menu music started earlier does not matter here; the count is of the run music alone.
    EXPECT_EQ(recorder->CountPlays("newBGM"), 0);
}

TEST_F(SoundControllerOnDataTest, AFutureHalloweenEndChoosesItsMusic) {
    SoundController* sound = nullptr;
    {
        BuildScope scope;
        sound = GameObject::Create("SoundController")->AddComponent<SoundController>();
    }
    DataManager& data = DataManager::Instance();
    // Halloween starts in one day and ends in two. Only the end is considered, so its music is
    // chosen before the season has begun; the two zeros leave Christmas long over.
    data.SetSeasonWindows(data.Now() + 86400, data.Now() + 2 * 86400, 0, 0);  // not begun yet
    SeasonMusic::Play();
    EXPECT_EQ(recorder->CurrentClip(sound->sourceBGM->id()), "halloween");
}

TEST(SeasonMusicPlayTest, WithoutASoundControllerItOnlySaysSo) {
    // A bare world without the fixture, so an object found in it afterwards could only have been
    // made by the call itself.
    engine::World world;
    SeasonMusic::Play();
    EXPECT_EQ(world.objectCount(), 0u) << "no data manager created for nothing either";
}
