// tofuhop-services: the online services as a standalone server, until SIGINT or SIGTERM.
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "server/ServicesCommandLine.h"
#include "server/ServicesServer.h"
#include "TofuVersion.h"

using services_server::ServicesCommandLine;

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    services_server::ServicesOptions options;
    std::string error;
    switch (ServicesCommandLine::Parse(arguments, options, error)) {
        case ServicesCommandLine::Outcome::help:
            std::fputs(ServicesCommandLine::Usage().c_str(), stdout);
            return 0;
        case ServicesCommandLine::Outcome::version:
            std::printf("tofuhop-services %s\n", kTofuHopVersion);
            return 0;
        case ServicesCommandLine::Outcome::error:
            std::fprintf(stderr, "tofuhop-services: %s\n%s", error.c_str(), ServicesCommandLine::Usage().c_str());
            return 2;
        case ServicesCommandLine::Outcome::run:
            break;
    }

    // Block the stop signals before any thread starts, so that only sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // Every client holds a descriptor: allow as many as the system lets this process have.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }

    services_server::ServicesServer server(options);
    if (!server.Start()) return 1;
    int received = 0;
    sigwait(&stopSignals, &received);
    std::fprintf(stderr, "services: %s received, stopping\n", received == SIGINT ? "SIGINT" : "SIGTERM");
    server.Stop();
    return 0;
}
