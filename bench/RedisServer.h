/*
 * Finds an installed server program, picks a loopback port, launches the program as a child
 * process and waits until it answers. Start must succeed before Port is of use to a client. The
 * child process object is a member, so the server's lifetime is tied to this one.
 */
#pragma once
// The benchmark's Redis anchor: a redis-server of our own on a free loopback port, its files in a scratch folder,
// durable as Redis is usually run (append-only file, synced every second). Stopped when dropped.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "RedisClient.h"
#include "support/ChildProcess.h"

class RedisServer {
public:
    // The program when installed, otherwise empty.
    static std::string Program() {
        // The first path that exists and may be executed wins.
        for (const char* path : {"/usr/bin/redis-server", "/usr/local/bin/redis-server"}) {
            if (::access(path, X_OK) == 0) return path;
        }
        return std::string();
    }

    bool Start(const std::string& folder) {
        std::string program = Program();
        port = FreePort();
        if (program.empty() || port <= 0) return false;
        std::filesystem::create_directories(folder);
        ChildProcess::Options options;
        options.quiet = true;
        options.folder = folder;
        // Staying in the foreground matters: a daemonized server would fork away, and the process
        // held here would no longer be the server.
        if (!process.Start({program, "--port", std::to_string(port), "--bind", "127.0.0.1", "--dir", folder,
                            "--appendonly", "yes", "--appendfsync", "everysec", "--save", "", "--daemonize", "no"},
                           options)) {
            return false;
        }
        // Up to 200 tries with 25 ms between them, so about five seconds of waiting. Each try uses
        // a new client, and only an answered PING counts: an open port alone doesn't show that
        // commands are served.
        for (int attempt = 0; attempt < 200; ++attempt) {
            RedisClient client;
            if (client.Connect(port) && client.Run({{"PING"}})) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return false;
    }

    int Port() const { return port; }

private:
    // Binding to port 0 lets the kernel choose an unused port, which getsockname then reports. The
    // result is 0 on failure, and Start refuses that.
    static int FreePort() {
        int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        int found = 0;
        if (::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
            found = ntohs(address.sin_port);
        }
        ::close(probe);
        return found;
    }

    ChildProcess process;
    int port = 0;
};
