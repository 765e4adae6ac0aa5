#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

struct sqlite3;

namespace engine {

// Key-value preferences in one SQLite file. Reads and writes go to memory; Save writes every
// change since the last save in one transaction, so a crash leaves the old or the new values,
// never a mix. Changes not saved are gone when the process ends.
class Preferences {
public:
    // Opens (or creates) the store at file. A file SQLite cannot read is moved aside as
    // <name>.corrupt and a fresh store is started; if even that fails, the store lives in memory.
    explicit Preferences(std::filesystem::path file);
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    bool HasKey(const std::string& key) const;
    // The value under key, or defaultValue when absent or stored as the other kind.
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    int GetInt(const std::string& key, int defaultValue = 0) const;
    void SetString(const std::string& key, std::string value);
    void SetInt(const std::string& key, int value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Commits the changes since the last save. False (with a log line) when the write failed;
    // the changes then stay pending for the next save.
    bool Save();

    const std::filesystem::path& file() const { return file_; }
    // True when the store could not use its file and keeps everything in memory.
    bool inMemory() const { return database_ == nullptr; }
    bool hasUnsavedChanges() const { return !pending_.empty() || clearPending_; }

    // Where the game keeps its files: the directory set here (--data-dir), else
    // $XDG_DATA_HOME/tofuhop, else ~/.local/share/tofuhop. An empty path clears the setting.
    static void SetDataDirectory(std::filesystem::path directory);
    static std::filesystem::path DataDirectory();
    // The game's store, "preferences.sqlite" in the data directory, opened on first use.
    static Preferences& Shared();
    // Closes the shared store (its unsaved changes are dropped); the next Shared() reopens it.
    static void CloseShared();

private:
    using Value = std::variant<std::string, int>;

    enum class OpenResult { Ok, Corrupt, Failed };

    bool Open();
    OpenResult OpenFile();
    OpenResult Failure() const;
    void MoveCorruptFileAside();
    void Close();
    bool Execute(const char* sql);
    bool ReadAll();
    bool WritePending();
    const Value* Find(const std::string& key) const;

    std::filesystem::path file_;
    sqlite3* database_ = nullptr;
    std::map<std::string, Value> committed_;
    std::map<std::string, std::optional<Value>> pending_;  // nullopt: deleted
    bool clearPending_ = false;
};

}  // namespace engine
