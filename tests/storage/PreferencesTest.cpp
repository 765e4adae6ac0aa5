/*
 * Exercises the Preferences store on real files, mostly by writing through one instance, ending
 * its scope and reading through a second one, so that a value seen after reopening came from disk.
 * Damaged and unopenable files are made by hand before the store opens them. The data directory,
 * the shared store and the environment belong to the whole process, so the tests that change them
 * put them back. The last test forks children that save in a loop, kills them and checks what the
 * file still holds.
 */
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/storage/Preferences.h"

namespace fs = std::filesystem;
using engine::Preferences;

namespace {

// Gives each test an empty directory of its own, named after the process id, the random seed and
// the test, so parallel runs do not share a database. The directory is wiped before use as well as
// after, since a run that crashed may have left files under the same name.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        directory = fs::temp_directory_path() / fmt::format("tofu_prefs_{}_{}", ::getpid(),
                                                             ::testing::UnitTest::GetInstance()->random_seed());
        directory /= ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(directory);
        fs::create_directories(directory);
        file = directory / "preferences.sqlite";
    }
    void TearDown() override { fs::remove_all(directory); }

    fs::path directory;
    fs::path file;
};

// Opened as binary so the result can be compared with, or written back as, the exact bytes of a
// database file.
std::string ReadAll(const fs::path& path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << stream.rdbuf();
    return buffer.str();
}

}  // namespace

TEST_F(PreferencesTest, SavedValuesSurviveReopenWithTheirKinds) {
    {
        Preferences store(file);
        store.SetString("PlayerData", "{\"gold\":5}");
        store.SetInt("Age", 17);
        store.SetString("empty", "");
        ASSERT_TRUE(store.Save());
    }
    Preferences reopened(file);
    EXPECT_FALSE(reopened.inMemory());
    EXPECT_EQ(reopened.GetString("PlayerData"), "{\"gold\":5}");
    EXPECT_EQ(reopened.GetInt("Age"), 17);
    EXPECT_TRUE(reopened.HasKey("empty"));
    // A stored empty string counts as a value: the fallback is for absent keys and for keys of the
    // other kind.
    EXPECT_EQ(reopened.GetString("empty", "fallback"), "");
    // The other kind reads as the default.
    EXPECT_EQ(reopened.GetInt("PlayerData", -1), -1);
    EXPECT_EQ(reopened.GetString("Age", "none"), "none");
    EXPECT_FALSE(reopened.HasKey("missing"));
}

TEST_F(PreferencesTest, ValuesSetAfterTheLastSaveAreNotOnDisk) {
    {
        Preferences store(file);
        store.SetInt("saved", 1);
        ASSERT_TRUE(store.Save());
        // From here on nothing is saved. Closing the store must not save either, so the disk keeps
        // 1 although memory went to 2 and then lost the key.
        store.SetInt("saved", 2);
        store.SetInt("unsaved", 3);
        store.DeleteKey("saved");
        // Visible in memory before the save.
        EXPECT_FALSE(store.HasKey("saved"));
        EXPECT_EQ(store.GetInt("unsaved"), 3);
    }
    Preferences reopened(file);
    EXPECT_EQ(reopened.GetInt("saved"), 1);
    EXPECT_FALSE(reopened.HasKey("unsaved"));
}

TEST_F(PreferencesTest, DeleteAndOverwriteArePersistedBySave) {
    {
        Preferences store(file);
        store.SetInt("a", 1);
        store.SetString("b", "x");
        ASSERT_TRUE(store.Save());
        // The second save has to carry a removal and a change of kind over to rows that the first
        // save already wrote.
        store.DeleteKey("a");
        store.SetInt("b", 9);  // a string key becomes an int
        ASSERT_TRUE(store.Save());
    }
    Preferences reopened(file);
    EXPECT_FALSE(reopened.HasKey("a"));
    EXPECT_EQ(reopened.GetInt("b"), 9);
}

TEST_F(PreferencesTest, AnUnreadableFileIsMovedAsideAndAFreshStoreStarts) {
    std::string garbage(8192, '\0');
    // A repeatable pattern starting 7, 138, 13, which is not the header text an SQLite file begins
    // with. The temporary stream below closes at the end of its statement, so the bytes are in the
    // file before the store opens it.
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 131 + 7) & 0xff);
    std::ofstream(file, std::ios::binary) << garbage;

    std::vector<std::string> errors;
    int listener = engine::Log::AddListener([&](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Error) errors.push_back(line);
    });
    {
        Preferences store(file);
        EXPECT_FALSE(store.inMemory());
        EXPECT_FALSE(store.HasKey("PlayerData"));
        store.SetString("PlayerData", "fresh");
        EXPECT_TRUE(store.Save());
    }
    // The listener holds a reference to the local error list, so it must be gone before the test
    // returns.
    engine::Log::RemoveListener(listener);

    fs::path aside = file;
    aside += ".corrupt";
    ASSERT_TRUE(fs::exists(aside));
    EXPECT_EQ(ReadAll(aside), garbage);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find(".corrupt"), std::string::npos) << errors.back();
    EXPECT_EQ(Preferences(file).GetString("PlayerData"), "fresh");
}

TEST_F(PreferencesTest, ADamagedDatabasePageIsMovedAside) {
    {
        Preferences store(file);
        // 200 values of 100 characters come to 20000 bytes, enough to spread the table over
        // several pages.
        for (int i = 0; i < 200; ++i) store.SetString(fmt::format("key{}", i), std::string(100, 'a' + i % 26));
        ASSERT_TRUE(store.Save());
    }
    // Merge the log into the file, then scribble over the second page (the table's first page).
    {
        Preferences checkpoint(file);
    }
    std::string bytes = ReadAll(file);
    ASSERT_GT(bytes.size(), 8192u);
    // Overwrites bytes 4104 to 4495. The first eight bytes of the page stay as they were, so the
    // damage lies behind the start of its header and the file's own header on page one is intact.
    for (std::size_t i = 4096 + 8; i < 4096 + 400; ++i) bytes[i] = static_cast<char>(0xA5);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    // A leftover write-ahead log could supply a good copy of the damaged page and hide the damage.
    // Removing a file that does not exist is no error here.
    fs::remove(fs::path(file.string() + "-wal"));
    fs::remove(fs::path(file.string() + "-shm"));

    Preferences store(file);
    EXPECT_FALSE(store.HasKey("key1"));
    EXPECT_TRUE(fs::exists(file.string() + ".corrupt"));
    store.SetInt("after", 1);
    EXPECT_TRUE(store.Save());
}

TEST_F(PreferencesTest, AnUnopenableLocationKeepsValuesInMemory) {
    // A directory where the file should be: SQLite cannot open it, and it is not ours to move.
    fs::create_directories(file);
    Preferences store(file);
    EXPECT_TRUE(store.inMemory());
    store.SetInt("gold", 10);
    EXPECT_FALSE(store.Save());  // not on disk, and it says so
    EXPECT_EQ(store.GetInt("gold"), 10);
    EXPECT_TRUE(fs::is_directory(file));
}

TEST_F(PreferencesTest, DataDirectoryPrefersTheSettingThenXdgThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied because setenv may invalidate what getenv returned. Afterwards the old pointers only
    // tell whether a variable was set, which decides between restoring and unsetting it.
    std::string savedXdg = oldXdg ? oldXdg : "";
    std::string savedHome = oldHome ? oldHome : "";

    Preferences::SetDataDirectory(directory / "set");
    EXPECT_EQ(Preferences::DataDirectory(), directory / "set");
    // An empty path clears the setting, which lets the environment decide in the checks below.
    Preferences::SetDataDirectory({});
    ::setenv("XDG_DATA_HOME", "/xdg/data", 1);
    ::setenv("HOME", "/home/cat", 1);
    EXPECT_EQ(Preferences::DataDirectory(), fs::path("/xdg/data/tofuhop"));
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    // A relative XDG path is passed over as if unset, and the home directory is used.
    EXPECT_EQ(Preferences::DataDirectory(), fs::path("/home/cat/.local/share/tofuhop"));
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Preferences::DataDirectory(), fs::path("/home/cat/.local/share/tofuhop"));

    if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1); else ::unsetenv("XDG_DATA_HOME");
    if (oldHome) ::setenv("HOME", savedHome.c_str(), 1); else ::unsetenv("HOME");
}

TEST_F(PreferencesTest, SharedStoreLivesInTheDataDirectory) {
    // A shared store opened earlier would still be on its old file, so it is closed before the
    // directory changes.
    Preferences::CloseShared();
    Preferences::SetDataDirectory(directory / "nested" / "dir");
    Preferences::Shared().SetInt("x", 4);
    EXPECT_TRUE(Preferences::Shared().Save());
    // Closing makes the next Shared call open the file again, so the 4 read below comes from disk
    // and not from memory.
    Preferences::CloseShared();
    EXPECT_TRUE(fs::exists(directory / "nested" / "dir" / "preferences.sqlite"));
    EXPECT_EQ(Preferences::Shared().GetInt("x"), 4);
    Preferences::CloseShared();
    Preferences::SetDataDirectory({});
}

namespace {

// A record whose every byte depends on its sequence number, so a torn write cannot pass the check.
std::string Record(int sequence) {
    // Record 8 is "8|2500|" and then 2500 times "i": 8 % 7 adds one step of 500, and 8 letters
    // after "a" is "i". Lengths run from 2000 to 5000, so successive records differ in both size
    // and content.
    std::string body(2000 + (sequence % 7) * 500, 'a' + sequence % 26);
    return fmt::format("{}|{}|{}", sequence, body.size(), body);
}

// Reads the sequence number from the text, builds that record again and compares the two in full.
// The number is left untouched when a separator is missing; text without digits where a number
// belongs makes the parsing throw.
bool IsWholeRecord(const std::string& text, int& sequence) {
    std::size_t first = text.find('|');
    std::size_t second = text.find('|', first + 1);
    if (first == std::string::npos || second == std::string::npos) return false;
    sequence = std::stoi(text.substr(0, first));
    std::size_t size = std::stoul(text.substr(first + 1, second - first - 1));
    return text == Record(sequence) && text.size() - second - 1 == size;
}

}  // namespace

// A saver killed at any moment leaves the last committed record whole.
TEST_F(PreferencesTest, KillingASaverNeverTearsTheRecord) {
    engine::Log::SetPrintLevel(engine::LogLevel::Error);
    // The fixed seed repeats the same delays in every run, though where in a save the kill lands
    // still varies.
    std::mt19937 random(1234);
    int lastSeen = -1;
    for (int round = 0; round < 200; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Preferences store(file);
            int sequence = 0;
            int unused;
            // Going on from the stored number makes the sequence grow across rounds, which the
            // comparison with lastSeen relies on.
            if (store.HasKey("PlayerData") && IsWholeRecord(store.GetString("PlayerData"), unused)) sequence = unused;
            // The child never leaves this loop, so it cannot return into the test runner and run
            // the remaining tests a second time.
            for (;;) {
                ++sequence;
                store.SetString("PlayerData", Record(sequence));
                store.SetInt("sequence", sequence);
                store.Save();
            }
        }
        // Waits 0 to 19999 microseconds, so some children may die before their first save and
        // others after many.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        ::kill(child, SIGKILL);
        // Reaping the child first ensures that it is gone, and its file locks with it, before the
        // parent opens the database.
        int status = 0;
        ::waitpid(child, &status, 0);

        // Closed at the end of each round, so no open SQLite connection is carried over the next
        // fork.
        Preferences store(file);
        ASSERT_FALSE(store.inMemory()) << "round " << round;
        // No record is acceptable only until one has been seen; after that a missing key means
        // committed data was lost.
        if (!store.HasKey("PlayerData")) {
            ASSERT_EQ(lastSeen, -1) << "a saved record disappeared in round " << round;
            continue;
        }
        int sequence = 0;
        ASSERT_TRUE(IsWholeRecord(store.GetString("PlayerData"), sequence)) << "torn record in round " << round;
        // Both keys come from the same transaction.
        EXPECT_EQ(store.GetInt("sequence"), sequence) << "round " << round;
        // Equality is allowed because a child can be killed before it commits anything new.
        EXPECT_GE(sequence, lastSeen) << "round " << round;
        lastSeen = sequence;
    }
    // Without at least one surviving record the rounds would have proved nothing.
    EXPECT_GT(lastSeen, 0);
    engine::Log::SetPrintLevel(engine::LogLevel::Info);
}
