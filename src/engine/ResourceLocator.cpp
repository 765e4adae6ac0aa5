/*
 * Builds an ordered list of candidate folders, picks the first that holds every required
 * subfolder, and keeps the list so that Error can explain a failure. Missing is the one test of
 * completeness, used both to choose and to report. Shared runs the search once per process, and
 * Root reads its result. Folder checks use the error_code overloads, so an unreadable path counts
 * as absent instead of throwing.
 */
#include "engine/ResourceLocator.h"

#include <cstdlib>
#include <system_error>

#include <fmt/format.h>

// The build sets these from the project's name and its install layout.
#ifndef TOFU_RESOURCE_ENVIRONMENT
#define TOFU_RESOURCE_ENVIRONMENT "TOFUHOP_DATA_DIR"
#endif
#ifndef TOFU_RESOURCE_FROM_BINDIR
#define TOFU_RESOURCE_FROM_BINDIR "../share/tofuhop"
#endif
#ifndef TOFU_RESOURCE_IN_BUILD_TREE
#define TOFU_RESOURCE_IN_BUILD_TREE "share/tofuhop"
#endif

namespace engine {

namespace {

namespace fs = std::filesystem;

// The nearest folder at or above start that is a CMake build tree; empty when there is none.
fs::path BuildTreeAbove(const fs::path& start) {
    std::error_code error;
    for (fs::path folder = start; !folder.empty(); folder = folder.parent_path()) {
        if (fs::is_regular_file(folder / "CMakeCache.txt", error)) return folder;
        // The parent of a root is the root itself, so an absolute path would loop forever without
        // this break. A relative path ends by becoming empty.
        if (folder == folder.parent_path()) break;
    }
    return {};
}

}  // namespace

const char* ResourceLocator::EnvironmentVariable() { return TOFU_RESOURCE_ENVIRONMENT; }

const std::vector<std::string>& ResourceLocator::RequiredEntries() {
    static const std::vector<std::string> entries = {"assets", "data", "AudioClip"};
    return entries;
}

std::vector<ResourceLocator::Candidate> ResourceLocator::Candidates(const fs::path& executableDirectory,
                                                                    const char* fromEnvironment) {
    // A set variable shuts out the other candidates even when its folder is incomplete, so a wrong
    // setting ends in an error rather than a quiet fallback.
    if (fromEnvironment && *fromEnvironment) {
        return {{fs::path(fromEnvironment), fmt::format("${}", EnvironmentVariable())}};
    }
    std::vector<Candidate> candidates;
    // Joining onto an empty path would search relative to the working directory.
    if (executableDirectory.empty()) return candidates;
    // Normalising resolves ".." by text alone, without the disk: /usr/bin with ../share/x becomes
    // /usr/share/x.
    candidates.push_back({(executableDirectory / TOFU_RESOURCE_FROM_BINDIR).lexically_normal(), "installed"});
    if (fs::path tree = BuildTreeAbove(executableDirectory); !tree.empty()) {
        candidates.push_back({(tree / TOFU_RESOURCE_IN_BUILD_TREE).lexically_normal(), "build tree"});
    }
    return candidates;
}

std::vector<std::string> ResourceLocator::Missing(const fs::path& folder) {
    std::vector<std::string> missing;
    std::error_code error;
    for (const std::string& entry : RequiredEntries()) {
        // A symbolic link to a folder counts as present; a plain file of that name does not.
        if (!fs::is_directory(folder / entry, error)) missing.push_back(entry);
    }
    return missing;
}

ResourceLocator::Search ResourceLocator::Find(const fs::path& executableDirectory, const char* fromEnvironment) {
    Search search;
    search.lookedIn = Candidates(executableDirectory, fromEnvironment);
    for (const Candidate& candidate : search.lookedIn) {
        if (Missing(candidate.folder).empty()) {
            search.found = candidate.folder;
            break;
        }
    }
    return search;
}

std::string ResourceLocator::Search::Error() const {
    if (!found.empty()) return {};
    std::string message = fmt::format("cannot find the game's resources (the folders {}); looked in:",
                                      fmt::join(RequiredEntries(), ", "));
    for (const Candidate& candidate : lookedIn) {
        std::error_code error;
        // Checks the disk again, so the message describes the folders as they are now, not as they
        // were during the search.
        std::string lacks = fs::is_directory(candidate.folder, error)
                                ? fmt::format("no {}", fmt::join(Missing(candidate.folder), ", "))
                                : "no such folder";
        message += fmt::format("\n  {} ({}): {}", candidate.folder.string(), candidate.origin, lacks);
    }
    // Happens when the variable is unset or empty and the executable's folder could not be read.
    if (lookedIn.empty()) message += "\n  nowhere: the executable's folder is unknown";
    message += fmt::format("\nReinstall the game, or set {} to the folder that holds them.", EnvironmentVariable());
    return message;
}

fs::path ResourceLocator::ExecutableDirectory() {
    std::error_code error;
    // The link names the binary itself, so starting the program through a symbolic link still
    // finds its real folder.
    fs::path executable = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : executable.parent_path();
}

const ResourceLocator::Search& ResourceLocator::Shared() {
    // The first call fixes the answer; changing the variable later has no effect.
    static const Search search = Find(ExecutableDirectory(), std::getenv(EnvironmentVariable()));
    return search;
}

fs::path ResourceLocator::Root() { return Shared().found; }

}  // namespace engine
