#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// One sound: a name, the file's bytes (WAV or Ogg Vorbis; the backends decode them) and its length.
class AudioClip {
public:
    // Reads a WAV or, by its ".ogg" extension, an Ogg Vorbis file; null, with a log line, when it
    // is missing or unreadable.
    static std::shared_ptr<const AudioClip> Load(std::string name, const std::filesystem::path& path);
    // Reads a WAV file; null, with a log line, when it is missing or not a readable WAV.
    static std::shared_ptr<const AudioClip> LoadWav(std::string name, const std::filesystem::path& path);
    // Ogg Vorbis bytes: the format and length come from the stream's headers and last page.
    static std::shared_ptr<const AudioClip> FromOggData(std::string name, std::vector<std::uint8_t> oggData,
                                                        std::filesystem::path path = {});
    // A WAV already in memory; null, with a log line, when it cannot be read.
    static std::shared_ptr<const AudioClip> FromWavData(std::string name, std::vector<std::uint8_t> wavData,
                                                        std::filesystem::path path = {});
    // Silence of a given length as a real WAV: a stand-in for tests and placeholders.
    static std::shared_ptr<const AudioClip> Silence(std::string name, double seconds);

    const std::string& name() const { return name_; }
    const std::filesystem::path& path() const { return path_; }  // empty when not from a file
    // The encoded file as read: what a backend decodes.
    const std::vector<std::uint8_t>& bytes() const { return wavData_; }
    const std::vector<std::uint8_t>& wavData() const { return wavData_; }
    double duration() const { return duration_; }  // seconds
    int frequency() const { return frequency_; }   // samples per second
    int channels() const { return channels_; }

private:
    AudioClip() = default;
    static std::shared_ptr<const AudioClip> Make(std::string name, std::filesystem::path path,
                                                 std::vector<std::uint8_t> bytes, int frequency, int channels,
                                                 double duration);

    std::string name_;
    std::filesystem::path path_;
    std::vector<std::uint8_t> wavData_;
    double duration_ = 0;
    int frequency_ = 0;
    int channels_ = 0;
};

}  // namespace engine
