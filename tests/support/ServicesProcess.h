#pragma once
#include <chrono>
#include <string>

#include "support/ChildProcess.h"

// One standalone tofuhop-services process on a free loopback port, killed when dropped.
class ServicesProcess {
public:
    // Starts `program` on `database` and waits until it listens; false when it did not come up.
    bool Start(const std::string& program, const std::string& database) {
        ChildProcess::Options options;
        options.readStandardError = true;
        if (!process.Start({program, "--listen", "127.0.0.1:0", "--db", database}, options)) return false;
        std::string line = process.WaitForLine("listening on http://127.0.0.1:", std::chrono::seconds(10));
        if (line.empty()) return false;
        port = std::stoi(line.substr(line.rfind(':') + 1));
        return true;
    }

    int Port() const { return port; }
    ChildProcess& Process() { return process; }

private:
    ChildProcess process;
    int port = 0;
};
