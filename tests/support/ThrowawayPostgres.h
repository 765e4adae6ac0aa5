#pragma once
#include <libpq-fe.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

// A PostgreSQL server of its own for tests and benchmarks: initdb and pg_ctl from Debian's postgresql package in a
// temporary folder, reached on a Unix socket in that folder only (no TCP port, no system service). As root the
// server runs as nobody, since PostgreSQL refuses root. Stopped and removed when dropped; a watchdog process does
// the same if we die first.
class ThrowawayPostgres {
public:
    static constexpr const char* superuser = "tofuhop";

    ThrowawayPostgres() = default;
    ~ThrowawayPostgres() {
        Stop();
        if (watchdogPipe >= 0) ::close(watchdogPipe);  // the watchdog wakes, finds nothing left to do
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
    ThrowawayPostgres(const ThrowawayPostgres&) = delete;
    ThrowawayPostgres& operator=(const ThrowawayPostgres&) = delete;

    // `durable` keeps PostgreSQL's default fsync on commit (benchmarks); tests go without.
    explicit ThrowawayPostgres(bool durable) : durable(durable) {}

    // The folder of initdb and pg_ctl: $TOFU_POSTGRES_BIN, or the newest /usr/lib/postgresql/*/bin.
    static std::string ProgramFolder() {
        if (const char* given = std::getenv("TOFU_POSTGRES_BIN")) return given;
        std::vector<std::filesystem::path> found;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", error)) {
            if (std::filesystem::exists(entry.path() / "bin" / "initdb")) found.push_back(entry.path() / "bin");
        }
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
            return std::atoi(a.parent_path().filename().c_str()) < std::atoi(b.parent_path().filename().c_str());
        });
        return found.empty() ? std::string() : found.back().string();
    }

    // Creates the cluster on first use, then starts the server and waits until it accepts connections.
    bool Start(std::string& error) {
        if (running) return true;
        if (folder.empty() && !Create(error)) return false;
        std::string options = "-k " + folder.string() + " -c listen_addresses=''";
        if (!durable) options += " -c fsync=off -c synchronous_commit=off -c full_page_writes=off";
        int status = ChildProcess::Run({programs + "/pg_ctl", "-D", DataFolder(), "-o", options, "-l", LogPath(), "-w",
                                        "-t", "30", "start"},
                                       Unprivileged());
        if (status != 0) {
            error = "pg_ctl start failed (" + std::to_string(status) + "): " + LogTail();
            return false;
        }
        running = true;
        return true;
    }

    // A fast shutdown: connections are told and closed, the data stays for the next Start.
    bool Stop() {
        if (!running) return true;
        running = false;
        return ChildProcess::Run({programs + "/pg_ctl", "-D", DataFolder(), "-m", "fast", "-w", "stop"},
                                 Unprivileged()) == 0;
    }

    bool IsRunning() const { return running; }

    // A new empty database; false with `error` when it cannot be made.
    bool CreateDatabase(const std::string& name, std::string& error) {
        return Execute("postgres", "CREATE DATABASE " + name, error);
    }

    // Runs SQL in a database (for tests that set a database up by hand).
    bool Execute(const std::string& database, const std::string& sql, std::string& error) {
        PGconn* connection = PQconnectdb(KeyValueAddress(database).c_str());
        bool done = PQstatus(connection) == CONNECTION_OK;
        if (done) {
            PGresult* result = PQexec(connection, sql.c_str());
            done = PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
            PQclear(result);
        }
        if (!done) error = PQerrorMessage(connection);
        PQfinish(connection);
        return done;
    }

    // The connection string of a database, as a URI: postgresql:///NAME?host=FOLDER&user=tofuhop
    std::string Address(const std::string& database) const {
        return "postgresql:///" + database + "?host=" + folder.string() + "&user=" + superuser;
    }
    std::string KeyValueAddress(const std::string& database) const {
        return "host=" + folder.string() + " user=" + superuser + " dbname=" + database;
    }

private:
    std::string DataFolder() const { return (folder / "data").string(); }
    std::string LogPath() const { return (folder / "server.log").string(); }

    ChildProcess::Options Unprivileged() const {
        ChildProcess::Options options;
        options.withoutRoot = true;
        options.folder = folder.string();
        options.quiet = true;
        return options;
    }

    std::string LogTail() const {
        std::ifstream file(LogPath());
        std::stringstream text;
        text << file.rdbuf();
        std::string all = text.str();
        return all.size() > 2000 ? all.substr(all.size() - 2000) : all;
    }

    bool Create(std::string& error) {
        programs = ProgramFolder();
        if (programs.empty()) {
            error = "no PostgreSQL server programs under /usr/lib/postgresql/*/bin (scripts/setup installs them)";
            return false;
        }
        std::string pattern = (std::filesystem::temp_directory_path() / "tofu-pg-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            error = "cannot make a temporary folder";
            return false;
        }
        folder = pattern;
        uid_t uid = 0;
        gid_t gid = 0;
        if (!ChildProcess::UnprivilegedUser(uid, gid) || ::chown(folder.c_str(), uid, gid) != 0) {
            error = "cannot hand " + folder.string() + " to an unprivileged user";
            return false;
        }
        StartWatchdog();
        int status = ChildProcess::Run({programs + "/initdb", "-D", DataFolder(), "-A", "trust", "-U", superuser,
                                        "-E", "UTF8", "--no-locale", "--no-sync", "--no-instructions"},
                                       Unprivileged());
        if (status != 0) {
            error = "initdb failed with status " + std::to_string(status);
            return false;
        }
        return true;
    }

    // A shell that waits for the end of a pipe only we hold open, then stops the server and removes the folder.
    void StartWatchdog() {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) return;
        uid_t uid = 0;
        gid_t gid = 0;
        ChildProcess::UnprivilegedUser(uid, gid);
        std::string asServer = ::geteuid() == 0 ? "setpriv --reuid=" + std::to_string(uid) + " --regid=" +
                                                      std::to_string(gid) + " --clear-groups "
                                                : "";
        // Deaf to the signals that end us: a test runner's time-out may signal our whole group.
        std::string script = "trap '' HUP INT TERM; read _; " + asServer + "'" + programs + "/pg_ctl' -D '" + DataFolder() +
                             "' -m immediate stop >/dev/null 2>&1; rm -rf '" + folder.string() + "'";
        ChildProcess::Options options;
        options.standardInput = ends[0];
        options.ownSession = true;
        watchdog.Start({"/bin/sh", "-c", script}, options);
        ::close(ends[0]);
        watchdogPipe = ends[1];
    }

    bool durable = false;
    std::string programs;
    // Declared before the watchdog: its pipe closes (in the destructor body) before the watchdog is reaped.
    std::filesystem::path folder;
    bool running = false;
    ChildProcess watchdog;
    int watchdogPipe = -1;
};
