/*
 * Checks the compressed music from file to playback: the encoded loops against their WAV masters,
 * the refusal of data that is not a whole Ogg stream, and playing and decoding ahead in the mixer.
 * The mixer tests use SDL's dummy driver, so they need no sound device. The last test is about the
 * recording backend alone and shows how its history is trimmed.
 */
#include <cstdlib>
#include <fstream>

#include "AudioTestSupport.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/RecordingAudioBackend.h"

using namespace engine;

namespace {
// The uncompressed original of a music loop, kept by the build beside the encoded clips.
std::filesystem::path Master(const std::string& name) {
    return std::filesystem::path(TOFU_BINARY_DIR) / "AudioClipMasters" / (name + ".wav");
}
}  // namespace

// The build encodes the music loops; their length and format must match the masters, or a
// recorded source would run out at the wrong time.
TEST(OggClipTest, EncodedLoopsKeepTheMastersLengthAndFormat) {
    for (const char* name : {"BGM", "newBGM", "halloween", "christmas"}) {
        auto encoded = AudioClip::Load(name, GeneratedClipFolder() / (std::string(name) + ".ogg"));
        auto master = AudioClip::LoadWav(name, Master(name));
        ASSERT_NE(encoded, nullptr) << name;
        ASSERT_NE(master, nullptr) << name;
        // Lengths may differ by up to 10 milliseconds, while the sample rate and channel count
        // must be equal.
        EXPECT_NEAR(encoded->duration(), master->duration(), 0.01) << name;
        EXPECT_EQ(encoded->frequency(), master->frequency()) << name;
        EXPECT_EQ(encoded->channels(), master->channels()) << name;
        // The bound is looser than the message: an encoded loop passes when it is below an eighth
        // of its master.
        EXPECT_LT(encoded->bytes().size(), master->bytes().size() / 8) << name << ": a tenth of the size or so";
    }
}

TEST(OggClipTest, DamagedStreamsAreRefused) {
    auto path = GeneratedClipFolder() / "BGM.ogg";
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Guards the lines below, which take the first 40 bytes and change the first one; a missing
    // file would give an empty vector.
    ASSERT_GT(bytes.size(), 100u);
    std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + 40);  // inside the first page
    std::vector<std::uint8_t> wrongMagic = bytes;
    // An Ogg page starts with the letters OggS, so one changed byte is enough to make the stream
    // unreadable.
    wrongMagic[0] = 'X';
    EXPECT_EQ(AudioClip::FromOggData("cut", cut), nullptr);
    EXPECT_EQ(AudioClip::FromOggData("magic", wrongMagic), nullptr);
    EXPECT_EQ(AudioClip::FromOggData("empty", {}), nullptr);
    // This is a sound clip in good order but in WAV format, so the loader must judge the data and
    // not only whether it is damaged.
    EXPECT_EQ(AudioClip::FromOggData("wav", AudioClip::Silence("s", 0.1)->bytes()), nullptr);
}

TEST(OggClipTest, TheMixerPlaysAnOggLoop) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<AudioBackend> opened = MixerAudioBackend::OpenOrRecord();
    auto* mixer = dynamic_cast<MixerAudioBackend*>(opened.get());
    ASSERT_NE(mixer, nullptr);
    AudioVoice voice;
    voice.clip = AudioClip::Load("BGM", GeneratedClipFolder() / "BGM.ogg");
    voice.source = 1;
    voice.loop = true;
    ASSERT_NE(voice.clip, nullptr);
    mixer->Play(voice);
    EXPECT_TRUE(mixer->IsPlaying(1));
}

// Decoded ahead on a thread of its own: played once decoded, played at once when asked for
// before the decode is done, and a backend closed with a decode under way waits for it.
TEST(OggClipTest, PreparedLoopsPlayWhetherTheirDecodeIsDoneOrNot) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto bgm = AudioClip::Load("BGM", GeneratedClipFolder() / "BGM.ogg");
    auto run = AudioClip::Load("newBGM", GeneratedClipFolder() / "newBGM.ogg");
    ASSERT_NE(bgm, nullptr);
    ASSERT_NE(run, nullptr);
    {
        // The backend lives only in this block, so it is closed at the brace, before the next one
        // is opened.
        std::unique_ptr<AudioBackend> opened = MixerAudioBackend::OpenOrRecord();
        ASSERT_NE(dynamic_cast<MixerAudioBackend*>(opened.get()), nullptr);
        opened->Prepare(bgm);
        // Preparing the same clip twice must do no harm, whether or not the first decode has
        // finished.
        opened->Prepare(bgm);
        opened->Prepare(run);
        for (auto [clip, source] : {std::pair{bgm, 1}, std::pair{run, 2}}) {
            AudioVoice voice;
            voice.clip = clip;
            voice.source = source;
            // Source 1 loops and source 2 plays once, so prepared clips are tried both ways.
            voice.loop = source == 1;
            opened->Play(voice);
        }
        EXPECT_TRUE(opened->IsPlaying(1));
        EXPECT_TRUE(opened->IsPlaying(2));
    }
    std::unique_ptr<AudioBackend> closedEarly = MixerAudioBackend::OpenOrRecord();
    closedEarly->Prepare(run);
    // Closed straight after the request, when the decode is probably still running; the clip
    // itself stays alive in this test.
    closedEarly.reset();
}

TEST(RecordingHistoryTest, KeepsTheLatestRecordsUpToItsLimit) {
    double now = 0;
    // The recorder reads its time from this variable, which grows by 1 after each play, so play
    // number i is stamped with time i and the last one with 99.
    RecordingAudioBackend recorder([&now] { return now; });
    recorder.SetHistoryLimit(8);
    auto tap = AudioClip::Silence("tap", 0.1);
    auto last = AudioClip::Silence("last", 0.1);
    for (int i = 0; i < 100; ++i) {
        AudioVoice voice;
        voice.clip = i == 99 ? last : tap;
        voice.source = 1;
        recorder.PlayOneShot(voice);
        now += 1;
    }
    EXPECT_LE(recorder.records().size(), 8u);
    EXPECT_LE(recorder.records().capacity(), 8u);  // never grown past the limit
    // Trimming may drop more than one old record at a time, but at least 6 of the 8 must remain.
    EXPECT_GE(recorder.records().size(), 6u);
    EXPECT_EQ(recorder.records().back().clip, "last");
    EXPECT_DOUBLE_EQ(recorder.records().back().time, 99);

    // A limit of 0 switches trimming off. The check below is a lower bound because records from
    // the first part may still be there.
    recorder.SetHistoryLimit(0);
    for (int i = 0; i < 100; ++i) {
        AudioVoice voice;
        voice.clip = tap;
        recorder.PlayOneShot(voice);
    }
    EXPECT_GE(recorder.records().size(), 100u) << "no limit: everything is kept";
}
