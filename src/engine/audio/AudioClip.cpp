/*
 * Turns Ogg Vorbis or WAV bytes, from a file, from memory or generated as silence, into an
 * immutable shared clip that keeps the encoded bytes along with rate, channel count and duration.
 * Loading picks a format by extension, reads the whole file and hands the bytes to the matching
 * parser; both parsers end in Make. Ogg is measured by walking its page headers without decoding,
 * while WAV goes through SDL's loader. Failures to read or parse log a warning and give null.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <fmt/format.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/Log.h"

namespace engine {

namespace {

// Opening at the end lets tellg give the size, so the buffer is allocated once before seeking
// back. An empty file counts as read and gives an empty vector; rejecting it is left to the
// parsers.
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path, bool& ok) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    ok = static_cast<bool>(in);
    if (!ok) return {};
    std::streamoff size = in.tellg();
    ok = size >= 0;
    if (!ok) return {};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    ok = static_cast<bool>(in) || size == 0;
    return bytes;
}

// Folds from the highest byte down, so 44 AC 00 00 (hex) becomes 0xAC44, or 44100. The caller must
// have checked that the bytes exist.
std::uint64_t ReadLittleEndian(const std::uint8_t* at, int bytes) {
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | at[i];
    return value;
}

struct OggInfo {
    int frequency = 0;
    int channels = 0;
    std::uint64_t samples = 0;
};

// An Ogg page starts "OggS"; byte 26 counts its segments, whose sizes follow. The first page holds
// the Vorbis identification header (channels, rate); the last page's granule position is the
// stream's length in samples.
bool ReadOggInfo(const std::vector<std::uint8_t>& data, OggInfo& info) {
    constexpr std::size_t kHeader = 27;
    std::size_t at = 0;
    bool identified = false;
    std::uint64_t lastGranule = 0;
    // Each pass consumes one whole page. Fewer than 27 trailing bytes end the walk without an
    // error, and data too short for any page fails through the identified flag.
    while (at + kHeader <= data.size()) {
        if (std::memcmp(&data[at], "OggS", 4) != 0) return false;
        const std::size_t segments = data[at + 26];
        if (at + kHeader + segments > data.size()) return false;
        std::size_t body = 0;
        // Each table entry is one byte, so segments of 255, 255 and 10 give a body of 520 bytes.
        for (std::size_t i = 0; i < segments; ++i) body += data[at + kHeader + i];
        const std::size_t payload = at + kHeader + segments;
        // Must come before the payload is indexed below: a page cut off by the end of the data
        // rejects the stream.
        if (payload + body > data.size()) return false;
        if (!identified) {
            // \x01 "vorbis", version (4), channels (1), rate (4).
            if (body < 16 || data[payload] != 1 || std::memcmp(&data[payload + 1], "vorbis", 6) != 0) return false;
            info.channels = data[payload + 11];
            info.frequency = static_cast<int>(ReadLittleEndian(&data[payload + 12], 4));
            identified = true;
        }
        std::uint64_t granule = ReadLittleEndian(&data[at + 6], 8);
        // All ones marks a page on which no packet finishes, so the last real position is kept
        // instead.
        if (granule != ~std::uint64_t{0}) lastGranule = granule;
        at = payload + body;
    }
    info.samples = lastGranule;
    // A positive rate is guaranteed on success, which the caller's division by it relies on.
    return identified && info.channels > 0 && info.frequency > 0;
}

// Lowest byte first, the inverse of ReadLittleEndian; bytes may be at most 4, the width of value.
void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Copies exactly four characters, without the terminator.
void PutTag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

bool ReadClipFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
    bool ok = false;
    bytes = ReadFile(path, ok);
    if (!ok) Log::Warning(fmt::format("Cannot read audio clip {}", path.string()));
    return ok;
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::Load(std::string name, const std::filesystem::path& path) {
    // Any extension other than exactly .ogg is treated as WAV.
    if (path.extension() != ".ogg") return LoadWav(std::move(name), path);
    std::vector<std::uint8_t> bytes;
    if (!ReadClipFile(path, bytes)) return nullptr;
    return FromOggData(std::move(name), std::move(bytes), path);
}

std::shared_ptr<const AudioClip> AudioClip::FromOggData(std::string name, std::vector<std::uint8_t> oggData,
                                                        std::filesystem::path path) {
    OggInfo info;
    if (!ReadOggInfo(oggData, info)) {
        Log::Warning(fmt::format("Audio clip {} is not a readable Ogg Vorbis stream", name));
        return nullptr;
    }
    // Samples here are per channel, so the channel count plays no part: 88200 samples at 44100 Hz
    // last 2 seconds.
    return Make(std::move(name), std::move(path), std::move(oggData), info.frequency, info.channels,
                static_cast<double>(info.samples) / info.frequency);
}

std::shared_ptr<const AudioClip> AudioClip::Make(std::string name, std::filesystem::path path,
                                                 std::vector<std::uint8_t> bytes, int frequency, int channels,
                                                 double duration) {
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->name_ = std::move(name);
    clip->path_ = std::move(path);
    // Holds the encoded file as given, Ogg bytes included, despite the field's name.
    clip->wavData_ = std::move(bytes);
    clip->frequency_ = frequency;
    clip->channels_ = channels;
    clip->duration_ = duration;
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::LoadWav(std::string name, const std::filesystem::path& path) {
    std::vector<std::uint8_t> bytes;
    if (!ReadClipFile(path, bytes)) return nullptr;
    return FromWavData(std::move(name), std::move(bytes), path);
}

std::shared_ptr<const AudioClip> AudioClip::FromWavData(std::string name, std::vector<std::uint8_t> wavData,
                                                        std::filesystem::path path) {
    // SDL's decoder validates the file and gives the format; the samples themselves are not kept.
    SDL_AudioSpec format;
    Uint8* samples = nullptr;
    Uint32 length = 0;
    // The reader only points into wavData, so the vector must stay put until loading is done; it
    // is moved into the clip afterwards.
    SDL_RWops* reader = wavData.empty() ? nullptr : SDL_RWFromConstMem(wavData.data(), static_cast<int>(wavData.size()));
    // The argument 1 makes SDL close the reader, on failure too, so no path here frees it.
    if (!reader || !SDL_LoadWAV_RW(reader, 1, &format, &samples, &length)) {
        Log::Warning(fmt::format("Audio clip {} is not a readable WAV: {}", name,
                                 wavData.empty() ? "empty file" : SDL_GetError()));
        return nullptr;
    }
    SDL_FreeWAV(samples);
    // 44100 Hz stereo at 16 bits gives 44100 * 2 * 2 = 176400 bytes per second, so 352800 decoded
    // bytes last 2 seconds.
    const double bytesPerSecond = double(format.freq) * format.channels * (SDL_AUDIO_BITSIZE(format.format) / 8);
    return Make(std::move(name), std::move(path), std::move(wavData), format.freq, format.channels,
                bytesPerSecond > 0 ? length / bytesPerSecond : 0);
}

std::shared_ptr<const AudioClip> AudioClip::Silence(std::string name, double seconds) {
    constexpr std::uint32_t kFrequency = 44100;
    // The cast drops any fraction of a sample before doubling, keeping the data a whole number of
    // 16-bit samples: 0.5 seconds gives 22050 samples, 44100 bytes. Zero or negative lengths give
    // no data.
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(seconds > 0 ? seconds * kFrequency : 0) * 2;
    std::vector<std::uint8_t> wav;
    wav.reserve(44 + dataBytes);
    PutTag(wav, "RIFF");
    // A RIFF size leaves out its own tag and size field, hence 8 less than the 44-byte header plus
    // data.
    PutLittleEndian(wav, 36 + dataBytes, 4);
    PutTag(wav, "WAVE");
    PutTag(wav, "fmt ");
    PutLittleEndian(wav, 16, 4);              // format chunk size
    PutLittleEndian(wav, 1, 2);               // PCM
    PutLittleEndian(wav, 1, 2);               // mono
    PutLittleEndian(wav, kFrequency, 4);
    PutLittleEndian(wav, kFrequency * 2, 4);  // bytes per second
    PutLittleEndian(wav, 2, 2);               // block align
    PutLittleEndian(wav, 16, 2);              // bits per sample
    PutTag(wav, "data");
    PutLittleEndian(wav, dataBytes, 4);
    // Zero is the silent level for signed 16-bit samples, so padding to full length writes all the
    // audio.
    wav.resize(44 + dataBytes, 0);
    return FromWavData(std::move(name), std::move(wav));
}

}  // namespace engine
