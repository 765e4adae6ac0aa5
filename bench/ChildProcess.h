#pragma once
// Runs the game as its own process, the way a player or a script starts it, and watches it: wall
// time, its output, and its resident memory sampled as it goes.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

struct ChildRun {
    double wallSeconds = 0;
    int exitCode = -1;
    std::string output;                          // standard output and error together
    std::vector<std::pair<double, long>> rss;    // (seconds since start, resident kB)
    std::vector<std::pair<double, double>> cpu;  // (seconds since start, CPU seconds used so far)
};

// User and system time the process has used so far.
inline double CpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    auto close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int index = 3; fields >> field && index <= 15; ++index) {
        if (index == 14 || index == 15) ticks += std::stod(field);  // utime, stime
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

inline long ResidentKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
}

// sampleEvery > 0: RSS samples at that interval; onSample (may be empty) runs with each one.
inline ChildRun RunChild(const std::vector<std::string>& arguments, double sampleEvery = 0,
                         const std::function<void(double, long)>& onSample = {}) {
    ChildRun run;
    char outputName[] = "/tmp/tofu_bench_outXXXXXX";
    int outputFile = mkstemp(outputName);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(outputFile, 1);
        dup2(outputFile, 2);
        std::vector<char*> argv;
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    while (true) {
        pid_t done = waitpid(pid, &status, sampleEvery > 0 ? WNOHANG : 0);
        if (done == pid) break;
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        long kb = ResidentKilobytes(pid);
        run.cpu.emplace_back(seconds, CpuSeconds(pid));
        if (kb > 0) {
            run.rss.emplace_back(seconds, kb);
            if (onSample) onSample(seconds, kb);
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(sampleEvery));
    }
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(outputName);
    std::stringstream text;
    text << in.rdbuf();
    run.output = text.str();
    close(outputFile);
    unlink(outputName);
    return run;
}
