#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <fmt/format.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/Log.h"

namespace engine {

namespace {

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    if (!ok) return {};
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ok = !in.bad();
    return bytes;
}

void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutTag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::LoadWav(std::string name, const std::filesystem::path& path) {
    bool ok = false;
    std::vector<std::uint8_t> bytes = ReadFile(path, ok);
    if (!ok) {
        Log::Warning(fmt::format("Cannot read audio clip {}", path.string()));
        return nullptr;
    }
    return FromWavData(std::move(name), std::move(bytes), path);
}

std::shared_ptr<const AudioClip> AudioClip::FromWavData(std::string name, std::vector<std::uint8_t> wavData,
                                                        std::filesystem::path path) {
    // SDL's decoder validates the file and gives the format; the samples themselves are not kept.
    SDL_AudioSpec format;
    Uint8* samples = nullptr;
    Uint32 length = 0;
    SDL_RWops* reader = wavData.empty() ? nullptr : SDL_RWFromConstMem(wavData.data(), static_cast<int>(wavData.size()));
    if (!reader || !SDL_LoadWAV_RW(reader, 1, &format, &samples, &length)) {
        Log::Warning(fmt::format("Audio clip {} is not a readable WAV: {}", name,
                                 wavData.empty() ? "empty file" : SDL_GetError()));
        return nullptr;
    }
    SDL_FreeWAV(samples);

    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->name_ = std::move(name);
    clip->path_ = std::move(path);
    clip->wavData_ = std::move(wavData);
    clip->frequency_ = format.freq;
    clip->channels_ = format.channels;
    const double bytesPerSecond = double(format.freq) * format.channels * (SDL_AUDIO_BITSIZE(format.format) / 8);
    clip->duration_ = bytesPerSecond > 0 ? length / bytesPerSecond : 0;
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::Silence(std::string name, double seconds) {
    constexpr std::uint32_t kFrequency = 44100;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(seconds > 0 ? seconds * kFrequency : 0) * 2;
    std::vector<std::uint8_t> wav;
    wav.reserve(44 + dataBytes);
    PutTag(wav, "RIFF");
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
    wav.resize(44 + dataBytes, 0);
    return FromWavData(std::move(name), std::move(wav));
}

}  // namespace engine
