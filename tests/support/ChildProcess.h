#pragma once
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// How a ChildProcess runs its program.
struct ChildProcessOptions {
    bool withoutRoot = false;  // as root: run as the unprivileged user nobody
    bool readStandardError = false;
    bool quiet = false;        // standard output to /dev/null
    std::string folder;        // working folder; empty keeps ours
    int standardInput = -1;    // a descriptor to read from; -1 reads /dev/null
    bool ownSession = false;   // a session of its own: signals sent to our process group miss it
};

// A program run by a test or a benchmark, with its standard error readable line by line (read all along by a
// thread of ours, so that a chatty program never blocks on a full pipe). As root it can run as
// "nobody" instead, for programs that refuse root (PostgreSQL's). Killed and reaped when dropped while running.
class ChildProcess {
public:
    using Options = ChildProcessOptions;

    ChildProcess() = default;
    ~ChildProcess() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            Wait();
        }
        if (reader.joinable()) reader.join();
        if (errorPipe >= 0) ::close(errorPipe);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The uid and gid the program runs as under Options::withoutRoot, for the folders it must own.
    static bool UnprivilegedUser(uid_t& uid, gid_t& gid) {
        if (::geteuid() != 0) {
            uid = ::geteuid();
            gid = ::getegid();
            return true;
        }
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody) return false;
        uid = nobody->pw_uid;
        gid = nobody->pw_gid;
        return true;
    }

    bool Start(const std::vector<std::string>& arguments, const Options& options = {}) {
        uid_t uid = 0;
        gid_t gid = 0;
        bool drop = options.withoutRoot && ::geteuid() == 0;
        if (drop && !UnprivilegedUser(uid, gid)) return false;
        int pipeEnds[2] = {-1, -1};
        if (options.readStandardError && ::pipe2(pipeEnds, O_CLOEXEC) != 0) return false;
        std::vector<char*> argv;
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        pid = ::fork();
        if (pid == 0) {
            // Only async-signal-safe calls between fork and exec: the parent has other threads.
            int input = options.standardInput >= 0 ? options.standardInput : ::open("/dev/null", O_RDONLY);
            ::dup2(input, 0);
            if (options.readStandardError) ::dup2(pipeEnds[1], 2);
            if (options.quiet) ::dup2(::open("/dev/null", O_WRONLY), 1);
            if (!options.folder.empty() && ::chdir(options.folder.c_str()) != 0) ::_exit(126);
            if (options.ownSession) ::setsid();
            if (drop && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)) ::_exit(126);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        if (options.readStandardError) {
            ::close(pipeEnds[1]);
            errorPipe = pipeEnds[0];
            reader = std::thread([this] { ReadAll(); });
        }
        return pid > 0;
    }

    // The exit status (128 + signal when killed); -1 when not running.
    int Wait() {
        if (pid <= 0) return -1;
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    void Signal(int signal) {
        if (pid > 0) ::kill(pid, signal);
    }

    // The next line of standard error; false when none came within the time or the stream ended.
    bool ReadLine(std::string& line, std::chrono::milliseconds within) {
        std::unique_lock lock(bufferMutex);
        bool complete = bufferChanged.wait_for(lock, within, [this] {
            return buffered.find('\n') != std::string::npos || ended;
        });
        size_t newline = buffered.find('\n');
        if (!complete || newline == std::string::npos) return false;
        line = buffered.substr(0, newline);
        buffered.erase(0, newline + 1);
        return true;
    }

    // Reads standard error until a line holds `part`; that line, or empty after the time.
    std::string WaitForLine(const std::string& part, std::chrono::milliseconds within) {
        auto end = std::chrono::steady_clock::now() + within;
        std::string line;
        auto left = [&] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        };
        while (ReadLine(line, left())) {
            seen += line + "\n";
            if (line.find(part) != std::string::npos) return line;
        }
        return std::string();
    }

    // Every line WaitForLine has read so far.
    const std::string& SeenLines() const { return seen; }

    // Runs a program to its end; its exit status, or -1 when it could not start.
    static int Run(const std::vector<std::string>& arguments, const Options& options = {}) {
        ChildProcess child;
        if (!child.Start(arguments, options)) return -1;
        return child.Wait();
    }

private:
    void ReadAll() {
        char chunk[4096];
        ssize_t count;
        while ((count = ::read(errorPipe, chunk, sizeof chunk)) > 0) {
            std::lock_guard lock(bufferMutex);
            buffered.append(chunk, static_cast<size_t>(count));
            bufferChanged.notify_all();
        }
        std::lock_guard lock(bufferMutex);
        ended = true;
        bufferChanged.notify_all();
    }

    pid_t pid = -1;
    int errorPipe = -1;
    std::thread reader;
    std::mutex bufferMutex;
    std::condition_variable bufferChanged;
    std::string buffered;
    bool ended = false;
    std::string seen;
};
