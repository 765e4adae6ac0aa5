/*
 * Keeps clips in a map by name, where a later load or Add under the same name replaces the earlier
 * entry. Loading a folder first lists and sorts the files, then sends them one by one through
 * LoadFile, which stores a clip when it could be read. Lookups hand out shared pointers, so a clip
 * that is replaced or cleared here lives on while someone still holds it.
 */
#include "engine/audio/AudioClipLibrary.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "engine/Log.h"
#include "engine/ResourceLocator.h"

namespace engine {

namespace {
// The match is case-sensitive: "hit.wav" is taken, "hit.WAV" is not.
bool IsClipFile(const std::filesystem::path& path) { return path.extension() == ".wav" || path.extension() == ".ogg"; }
}  // namespace

std::filesystem::path AudioClipLibrary::DefaultFolder() {
    const char* fromEnvironment = std::getenv("TOFU_AUDIO_DIR");
    if (fromEnvironment && *fromEnvironment) return fromEnvironment;
    return ResourceLocator::Root() / "AudioClip";
}

AudioClipLibrary& AudioClipLibrary::Shared() {
    static AudioClipLibrary library;
    return library;
}

std::size_t AudioClipLibrary::LoadFolder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // The error_code forms report a failed listing instead of throwing; files found before the
    // failure are still loaded.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error) && IsClipFile(it->path())) files.push_back(it->path());
    }
    if (error) Log::Warning(fmt::format("Cannot list audio clips in {}: {}", folder.string(), error.message()));
    // Directory order is unspecified, so sorting decides which file wins a shared name: hit.wav
    // comes after hit.ogg and replaces it.
    std::sort(files.begin(), files.end());

    std::size_t loaded = 0;
    for (const std::filesystem::path& file : files) loaded += LoadFile(file.stem().string(), file) != nullptr;
    return loaded;
}

std::shared_ptr<const AudioClip> AudioClipLibrary::LoadFile(const std::string& name,
                                                            const std::filesystem::path& path) {
    std::shared_ptr<const AudioClip> clip = AudioClip::Load(name, path);
    // A failed read leaves an earlier clip of this name in place.
    if (clip) clips_[name] = clip;
    return clip;
}

void AudioClipLibrary::Add(std::shared_ptr<const AudioClip> clip) {
    // std::move is just a cast here: the name is read before the assignment empties clip.
    if (clip) clips_[clip->name()] = std::move(clip);
}

std::shared_ptr<const AudioClip> AudioClipLibrary::Find(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

std::shared_ptr<const AudioClip> AudioClipLibrary::FindOrLoad(const std::string& name,
                                                              const std::filesystem::path& path) {
    // A clip of this name from another path does not count and is replaced. Paths compare as text,
    // so another spelling of the same file loads again.
    if (auto clip = Find(name); clip && clip->path() == path) return clip;
    return LoadFile(name, path);
}

std::vector<std::string> AudioClipLibrary::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, clip] : clips_) names.push_back(name);
    return names;
}

}  // namespace engine
