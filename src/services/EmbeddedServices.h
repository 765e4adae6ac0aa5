#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/Settings.h"

namespace services_server {
class ServicesServer;
}

// Where the game's online services are, for --services embedded|off|URL:
//   embedded  the services backend runs inside the game on 127.0.0.1 with a free port
//   off       no services: the base address is left empty, so every request fails, as offline
//   URL       an http:// or https:// address of a running tofuhop-services
// Start points the settings' base address (and so every derived address) at the choice, and makes
// the settings' web time-outs and size limit the default of every request.
class EmbeddedServices {
public:
    EmbeddedServices();
    ~EmbeddedServices();
    EmbeddedServices(const EmbeddedServices&) = delete;
    EmbeddedServices& operator=(const EmbeddedServices&) = delete;

    // Where the embedded server's lines go (it logs from its own threads); none = engine log.
    std::function<void(const std::string&)> serverLog;

    // False, with a log line, for an unknown mode or an embedded server that cannot start; the
    // settings are then left offline.
    bool Start(const std::string& mode, platform::Settings& settings);
    // Stops the embedded server, if any. Safe to call more than once.
    void Stop();

    bool isEmbedded() const { return server_ != nullptr; }
    const std::string& baseUrl() const { return baseUrl_; }

private:
    static void GoOffline(platform::Settings& settings);

    std::unique_ptr<services_server::ServicesServer> server_;
    std::string baseUrl_;
};
