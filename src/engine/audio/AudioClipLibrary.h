#pragma once
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// Clips by name, loaded from WAV and Ogg Vorbis files and kept for the life of the library.
class AudioClipLibrary {
public:
    // The folder of the game's clips: $TOFU_AUDIO_DIR when set and not empty, else AudioClip/ in the game's
    // resource folder (ResourceLocator).
    static std::filesystem::path DefaultFolder();
    // The process-wide library: clips decoded once are shared by every source.
    static AudioClipLibrary& Shared();

    // Loads every .wav and .ogg in folder under its file name without the extension, replacing clips of the
    // same name. Unreadable files are logged and skipped; returns how many clips were loaded.
    std::size_t LoadFolder(const std::filesystem::path& folder);
    // Loads one file under name (replacing a clip of that name); null when it cannot be read.
    std::shared_ptr<const AudioClip> LoadFile(const std::string& name, const std::filesystem::path& path);
    // A clip made elsewhere (tests, generated sounds).
    void Add(std::shared_ptr<const AudioClip> clip);

    // Null when there is no clip of that name.
    std::shared_ptr<const AudioClip> Find(const std::string& name) const;
    // The clip of that name loaded from path, loading it first when it is not there yet.
    std::shared_ptr<const AudioClip> FindOrLoad(const std::string& name, const std::filesystem::path& path);

    std::vector<std::string> Names() const;
    std::size_t size() const { return clips_.size(); }
    void Clear() { clips_.clear(); }

private:
    std::map<std::string, std::shared_ptr<const AudioClip>> clips_;
};

}  // namespace engine
