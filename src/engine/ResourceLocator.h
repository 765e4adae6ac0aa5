#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Finds the folder of the program's read-only resources (art, tables, sounds), so that the same binary
// runs from its build tree and from any install prefix. Looked in, in order:
//   1. the folder named by the environment variable (only that one when it is set and not empty);
//   2. the installed folder beside the executable (<prefix>/share/<name> for <prefix>/bin/<program>);
//   3. the build tree's share/<name>, for an executable inside a build tree (a folder with CMakeCache.txt).
class ResourceLocator {
public:
    // The environment variable that names the folder outright.
    static const char* EnvironmentVariable();

    struct Candidate {
        std::filesystem::path folder;
        std::string origin;  // where the candidate comes from, for the error message
    };

    struct Search {
        std::filesystem::path found;  // empty when no candidate holds the resources
        std::vector<Candidate> lookedIn;
        // What was looked for and where, one folder a line with what it lacks; empty when found.
        std::string Error() const;
    };

    // The candidates for an executable in executableDirectory; fromEnvironment is the variable's value or null.
    static std::vector<Candidate> Candidates(const std::filesystem::path& executableDirectory,
                                             const char* fromEnvironment);
    // The entries of RequiredEntries() that folder lacks.
    static std::vector<std::string> Missing(const std::filesystem::path& folder);
    static const std::vector<std::string>& RequiredEntries();

    static Search Find(const std::filesystem::path& executableDirectory, const char* fromEnvironment);
    // This process's search, made once from its executable and environment.
    static const Search& Shared();
    // Shared().found; empty when the resources are missing.
    static std::filesystem::path Root();
    // The folder of the running executable (from /proc/self/exe); empty when unknown.
    static std::filesystem::path ExecutableDirectory();
};

}  // namespace engine
