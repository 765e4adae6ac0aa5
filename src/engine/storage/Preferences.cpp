/*
 * Holds string and integer settings in memory on top of a SQLite table. Opening loads the whole
 * table into committed_; setters and deletions touch only pending_ and clearPending_, which
 * lookups consult first, so a change is visible at once but reaches the disk only through Save, in
 * one transaction. Destruction closes the database without saving. When the database cannot be
 * used, the same calls keep working from memory. The shared store is created on first use, so the
 * data directory has to be chosen before that.
 */
#include "engine/storage/Preferences.h"

#include <cstdlib>
#include <memory>
#include <system_error>

#include <fmt/format.h>
#include <sqlite3.h>

#include "engine/Log.h"

namespace engine {

namespace {

// These numbers are written to the kind column, so changing them would make existing files read
// wrongly.
constexpr int kStringKind = 0;
constexpr int kIntKind = 1;

std::optional<std::filesystem::path>& DataDirectoryOverride() {
    static std::optional<std::filesystem::path> directory;
    return directory;
}

std::unique_ptr<Preferences>& SharedStore() {
    static std::unique_ptr<Preferences> store;
    return store;
}

// Errors that mean the file is not a readable database, as opposed to one we may not open.
bool IsCorruption(int code) {
    // The low byte of an extended code is its primary code: SQLITE_CORRUPT_INDEX, 779, reduces to
    // 11, SQLITE_CORRUPT.
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Finalizes a statement when it goes out of scope.
struct Statement {
    sqlite3_stmt* handle = nullptr;
    // Finalizing a null handle does nothing, so a failed prepare needs no special case.
    ~Statement() { sqlite3_finalize(handle); }
};

}  // namespace

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
    if (!Open()) {
        Log::Error(fmt::format("Preferences: cannot use {}; keeping preferences in memory only", file_.string()));
    }
}

Preferences::~Preferences() { Close(); }

// Makes a second attempt only after corruption, once the damaged file has been moved away. After
// other failures, such as a missing permission, the file stays in place because its contents may
// be fine. committed_ is cleared on failure since ReadAll may have stopped halfway.
bool Preferences::Open() {
    std::error_code error;
    // An error here is not checked, because a missing directory shows up as a failed open just
    // below.
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), error);
    OpenResult result = OpenFile();
    if (result == OpenResult::Ok) return true;
    Close();
    committed_.clear();
    if (result != OpenResult::Corrupt) return false;
    MoveCorruptFileAside();
    if (OpenFile() == OpenResult::Ok) return true;
    Close();
    committed_.clear();
    return false;
}

// Reads the error of the latest SQLite call on this connection, so it must run before Close or
// another statement replaces it.
Preferences::OpenResult Preferences::Failure() const {
    return database_ && IsCorruption(sqlite3_extended_errcode(database_)) ? OpenResult::Corrupt : OpenResult::Failed;
}

Preferences::OpenResult Preferences::OpenFile() {
    // NOMUTEX leaves out SQLite's lock on the connection, so two threads must not use it at the
    // same time.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    // SQLite usually sets the handle even when opening fails, which is why Open calls Close on
    // that path too.
    if (sqlite3_open_v2(file_.string().c_str(), &database_, flags, nullptr) != SQLITE_OK) {
        Log::Error(fmt::format("Preferences: cannot open {}: {}", file_.string(),
                               database_ ? sqlite3_errmsg(database_) : "out of memory"));
        return Failure();
    }
    sqlite3_extended_result_codes(database_, 1);
    // Another connection's lock is waited for up to two seconds before a statement gives up.
    sqlite3_busy_timeout(database_, 2000);
    // SQLite reads the file lazily, so one that is not a database tends to fail at these
    // statements rather than at the open.
    if (!Execute("PRAGMA journal_mode=WAL") || !Execute("PRAGMA synchronous=FULL") ||
        !Execute("CREATE TABLE IF NOT EXISTS preferences ("
                 "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)")) {
        return Failure();
    }
    // A damaged page may only show when read: check the whole (small) file now.
    Statement check;
    if (sqlite3_prepare_v2(database_, "PRAGMA quick_check", -1, &check.handle, nullptr) != SQLITE_OK ||
        sqlite3_step(check.handle) != SQLITE_ROW) {
        return Failure();
    }
    // An intact database yields a single row saying "ok"; otherwise the first row describes a
    // problem.
    auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.handle, 0));
    if (!verdict || std::string(verdict) != "ok") {
        Log::Error(fmt::format("Preferences: {} is damaged ({})", file_.string(), verdict ? verdict : "?"));
        return OpenResult::Corrupt;
    }
    return ReadAll() ? OpenResult::Ok : Failure();
}

void Preferences::MoveCorruptFileAside() {
    std::error_code error;
    if (!std::filesystem::exists(file_, error)) return;
    std::filesystem::path aside = file_;
    aside += ".corrupt";
    // Looks for a free name, so earlier damaged files are kept: ".corrupt" first, then
    // ".corrupt.1", ".corrupt.2". Each round starts again from file_ so the suffixes do not pile
    // up.
    for (int n = 1; std::filesystem::exists(aside, error); ++n) {
        aside = file_;
        aside += fmt::format(".corrupt.{}", n);
    }
    std::filesystem::rename(file_, aside, error);
    // With the damaged file still in place, the second attempt in Open meets it again and the
    // store normally ends up in memory only.
    if (error) {
        Log::Error(fmt::format("Preferences: cannot move damaged {} aside: {}", file_.string(), error.message()));
        return;
    }
    // The write-ahead log belongs to the damaged file; keep it next to it. The shared-memory index is rebuilt.
    std::filesystem::path wal = file_;
    wal += "-wal";
    if (std::filesystem::exists(wal, error)) {
        std::filesystem::path walAside = aside;
        walAside += "-wal";
        std::filesystem::rename(wal, walAside, error);
    }
    std::filesystem::path shm = file_;
    shm += "-shm";
    std::filesystem::remove(shm, error);
    Log::Error(fmt::format("Preferences: {} was unreadable; moved it to {} and started a fresh store",
                           file_.string(), aside.string()));
}

void Preferences::Close() {
    if (database_) sqlite3_close_v2(database_);
    database_ = nullptr;
}

bool Preferences::Execute(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(database_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    Log::Error(fmt::format("Preferences: {} failed on {}: {}", sql, file_.string(), message ? message : "?"));
    sqlite3_free(message);
    return false;
}

bool Preferences::ReadAll() {
    Statement select;
    if (sqlite3_prepare_v2(database_, "SELECT key, kind, value FROM preferences", -1, &select.handle, nullptr) !=
        SQLITE_OK) {
        return false;
    }
    committed_.clear();
    int step;
    while ((step = sqlite3_step(select.handle)) == SQLITE_ROW) {
        auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select.handle, 0));
        if (!key) continue;
        if (sqlite3_column_int(select.handle, 1) == kIntKind) {
            sqlite3_int64 number = sqlite3_column_int64(select.handle, 2);
            committed_[key] = static_cast<int>(number);
        } else {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.handle, 2));
            // The byte count is asked for after the text, so it measures the UTF-8 form. Using it
            // keeps zero bytes inside a string; a NULL value becomes an empty string.
            int size = sqlite3_column_bytes(select.handle, 2);
            committed_[key] = std::string(text ? text : "", text ? static_cast<std::size_t>(size) : 0);
        }
    }
    // The loop also ends on errors, and only SQLITE_DONE proves that the last row was reached.
    if (step != SQLITE_DONE) {
        Log::Error(fmt::format("Preferences: reading {} failed: {}", file_.string(), sqlite3_errmsg(database_)));
        return false;
    }
    return true;
}

// A pending entry without a value marks a deletion and hides the committed one: with 5 committed
// and a deletion pending, the result is null. After DeleteAll the committed values are hidden
// altogether, while keys set since then are still found. The pointer is good only until the store
// changes.
const Preferences::Value* Preferences::Find(const std::string& key) const {
    if (auto it = pending_.find(key); it != pending_.end()) return it->second ? &*it->second : nullptr;
    if (clearPending_) return nullptr;
    auto it = committed_.find(key);
    return it == committed_.end() ? nullptr : &it->second;
}

bool Preferences::HasKey(const std::string& key) const { return Find(key) != nullptr; }

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) const {
    const Value* value = Find(key);
    // A value of the other kind counts as absent and is not converted: an integer 7 read as a
    // string gives the default.
    if (value && std::holds_alternative<std::string>(*value)) return std::get<std::string>(*value);
    return defaultValue;
}

int Preferences::GetInt(const std::string& key, int defaultValue) const {
    const Value* value = Find(key);
    if (value && std::holds_alternative<int>(*value)) return std::get<int>(*value);
    return defaultValue;
}

void Preferences::SetString(const std::string& key, std::string value) { pending_[key] = Value(std::move(value)); }

void Preferences::SetInt(const std::string& key, int value) { pending_[key] = Value(value); }

// The deletion has to be recorded; merely erasing the pending entry would bring the committed
// value back.
void Preferences::DeleteKey(const std::string& key) { pending_[key] = std::nullopt; }

// Earlier edits no longer matter, so they are dropped. Edits made afterwards apply on top of the
// emptied store.
void Preferences::DeleteAll() {
    pending_.clear();
    clearPending_ = true;
}

bool Preferences::WritePending() {
    // The table is emptied before the edits are applied, so keys set after DeleteAll survive.
    if (clearPending_ && !Execute("DELETE FROM preferences")) return false;
    Statement upsert;
    Statement remove;
    if (sqlite3_prepare_v2(database_,
                           "INSERT INTO preferences (key, kind, value) VALUES (?1, ?2, ?3) "
                           "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                           -1, &upsert.handle, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(database_, "DELETE FROM preferences WHERE key = ?1", -1, &remove.handle, nullptr) !=
            SQLITE_OK) {
        return false;
    }
    for (const auto& [key, value] : pending_) {
        sqlite3_stmt* statement = value ? upsert.handle : remove.handle;
        // Both statements are reused for many keys. SQLite refuses new bindings until a stepped
        // statement is reset, and clearing them drops the previous key's values.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (value && std::holds_alternative<int>(*value)) {
            sqlite3_bind_int(statement, 2, kIntKind);
            sqlite3_bind_int(statement, 3, std::get<int>(*value));
        } else if (value) {
            const std::string& text = std::get<std::string>(*value);
            sqlite3_bind_int(statement, 2, kStringKind);
            sqlite3_bind_text(statement, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
        if (sqlite3_step(statement) != SQLITE_DONE) return false;
    }
    return true;
}

bool Preferences::Save() {
    if (!hasUnsavedChanges()) return true;
    // Merges the edits just as a successful save would, yet reports false because nothing reached
    // the disk.
    if (!database_) {
        // Keep the values for this run at least.
        if (clearPending_) committed_.clear();
        for (auto& [key, value] : pending_) {
            if (value) committed_[key] = *value; else committed_.erase(key);
        }
        pending_.clear();
        clearPending_ = false;
        Log::Warning(fmt::format("Preferences: {} is not usable; preferences not written to disk", file_.string()));
        return false;
    }
    // Takes the write lock at once, so a busy database fails here before a row is touched, with
    // the edits still pending for another Save.
    if (!Execute("BEGIN IMMEDIATE")) return false;
    if (!WritePending() || !Execute("COMMIT")) {
        Log::Error(fmt::format("Preferences: saving to {} failed: {}", file_.string(), sqlite3_errmsg(database_)));
        // Memory has not been changed yet, so after the rollback the pending edits are intact and
        // can be saved again.
        sqlite3_exec(database_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    // Runs only after COMMIT, so committed_ never gets ahead of the file. Strings are moved out of
    // pending_, which must therefore be cleared right after.
    if (clearPending_) committed_.clear();
    for (auto& [key, value] : pending_) {
        if (value) committed_[key] = std::move(*value); else committed_.erase(key);
    }
    pending_.clear();
    clearPending_ = false;
    return true;
}

// An empty path removes the override. A shared store that is already open keeps its file.
void Preferences::SetDataDirectory(std::filesystem::path directory) {
    if (directory.empty()) {
        DataDirectoryOverride().reset();
    } else {
        DataDirectoryOverride() = std::move(directory);
    }
}

// The override wins, then an absolute XDG_DATA_HOME, then HOME: "/data" in the former gives
// "/data/tofuhop". With none of them, the result is relative to the working directory.
std::filesystem::path Preferences::DataDirectory() {
    if (DataDirectoryOverride()) return *DataDirectoryOverride();
    // Relative values of XDG_DATA_HOME are invalid and ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::filesystem::path(xdg) / "tofuhop";
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "tofuhop";
    }
    return std::filesystem::path(".tofuhop");
}

Preferences& Preferences::Shared() {
    auto& store = SharedStore();
    if (!store) store = std::make_unique<Preferences>(DataDirectory() / "preferences.sqlite");
    return *store;
}

// Unsaved edits are lost, and references from Shared become dangling. The next call to Shared
// opens the file anew in the directory chosen by then.
void Preferences::CloseShared() { SharedStore().reset(); }

}  // namespace engine
