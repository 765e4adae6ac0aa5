/*
 * Checks that a write-ahead journal written through the CoalescingWalVfs layer holds each commit
 * completely by the time the commit returns. One connection writes through the layer while a
 * second, on SQLite's default file layer, reads the same database. After each transaction the
 * database and its journal are copied and opened afresh, as after a crash. A running row count is
 * the expected answer for both views, and the copy must also pass SQLite's integrity check.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "server/CoalescingWalVfs.h"

using services_server::CoalescingWalVfs;

namespace {

namespace fs = std::filesystem;

class Database {
public:
    Database(const fs::path& path, const char* layer) {
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, layer), SQLITE_OK);
    }
    ~Database() { sqlite3_close(handle); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void Run(const std::string& sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
    }
    // Gives the first column of the first row. A failed prepare, no row and an SQL NULL all give
    // an empty string, which never equals the text of a number, so the comparisons below fail in
    // those cases.
    std::string Text(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        std::string text;
        if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0)) {
            // Copied now, because finalizing the statement invalidates the column's memory.
            text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
        return text;
    }

private:
    sqlite3* handle = nullptr;
};

class CoalescingWalVfsTest : public ::testing::Test {
protected:
    fs::path folder = fs::temp_directory_path() / ("tofu_coalescing_wal_" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(folder / "copy"); }
    void TearDown() override { fs::remove_all(folder); }
};

TEST_F(CoalescingWalVfsTest, EveryCommitIsWholeInTheJournalOnceItReturns) {
    // A null name would make SQLite pick its default file layer, and the rest would pass without
    // testing this one.
    ASSERT_NE(CoalescingWalVfs::Name(), nullptr);
    fs::path path = folder / "gathered.db";
    Database writer(path, CoalescingWalVfs::Name());
    // A small cache spills pages of a long transaction into the journal before its commit, and SQLite writes some
    // of them again in place at the commit.
    writer.Run("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA cache_size=8; PRAGMA wal_autocheckpoint=0;"
               "CREATE TABLE rows (id INTEGER PRIMARY KEY, body BLOB NOT NULL)");
    Database reader(path, nullptr);
    struct Commit {
        int rows;
        bool rolledBack;
    };
    // One row, a few pages, a spilling transaction, one rolled back, and one past the layer's 1 MiB of gathering.
    const Commit commits[] = {{1, false}, {20, false}, {300, false}, {200, true}, {700, false}, {1, false}};
    int expected = 0;
    for (const Commit& commit : commits) {
        SCOPED_TRACE(commit.rows);
        writer.Run("BEGIN; INSERT INTO rows (body) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                   " WHERE i < " + std::to_string(commit.rows) + ") SELECT randomblob(2000) FROM n; UPDATE rows SET body = randomblob(1500) WHERE id % 7 = 0;" +
                   (commit.rolledBack ? "ROLLBACK" : "COMMIT"));
        // The count runs 1, 21, 321, 321, 1021, 1022: the 200 rolled-back rows must show up
        // nowhere.
        if (!commit.rolledBack) expected += commit.rows;
        EXPECT_EQ(reader.Text("SELECT COUNT(*) FROM rows"), std::to_string(expected)) << "another connection";

        // The files as a process killed now would leave them: SQLite recovers the journal on opening.
        for (const char* name : {"gathered.db", "gathered.db-wal"}) {
            fs::copy_file(folder / name, folder / "copy" / name, fs::copy_options::overwrite_existing);
        }
        // The index file describes one particular journal, so one from an earlier round must not
        // lie beside the new copy. Removing a missing file is no error.
        fs::remove(folder / "copy" / "gathered.db-shm");
        Database recovered(folder / "copy" / "gathered.db", nullptr);
        EXPECT_EQ(recovered.Text("SELECT COUNT(*) FROM rows"), std::to_string(expected)) << "after a crash";
        EXPECT_EQ(recovered.Text("PRAGMA integrity_check"), "ok");
    }
}

}  // namespace
