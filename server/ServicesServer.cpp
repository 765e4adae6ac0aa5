/*
 * Builds the services from the bottom up, storage, api, router and then transport, and takes them
 * down in the opposite order, because requests run from the transport down into the storage. Start
 * checks the plain options before it opens anything. The failures it finds go through Fail, which
 * logs and calls Stop, so no layer stays behind and Start can be called again. A set transport
 * marks the server as started.
 */
#include "server/ServicesServer.h"

#include <fmt/format.h>

#include "server/CountryNames.h"
#include "server/HttpRouter.h"
#include "server/RemoteConfigTable.h"
#include "server/ServicesApi.h"
#include "server/StorageSelection.h"

namespace services_server {

ServicesServer::ServicesServer(ServicesOptions options) : options(std::move(options)) {
    if (!this->options.log) this->options.log = LogToStandardError;
}

ServicesServer::~ServicesServer() {
    Stop();
}

bool ServicesServer::Fail(const std::string& why) {
    options.log("services: " + why);
    Stop();
    return false;
}

bool ServicesServer::Start() {
    if (transport) return true;
    std::optional<std::string> country = CountryNames::NormalizeCode(options.country);
    if (!country) return Fail(fmt::format("\"{}\" is not a two-letter country code", options.country));
    if (options.port < 0 || options.port > 65535) return Fail(fmt::format("{} is not a TCP port", options.port));

    storage = options.storage;
    if (!storage) storage = StorageSelection::Open(options.databasePath, options.threadCount, options.log);
    if (!storage) return Fail("cannot start without storage");
    api = std::make_unique<ServicesApi>(*storage, RemoteConfigTable::Load(options.configPath, options.log), *country,
                                        options.log);
    router = std::make_unique<HttpRouter>();
    api->Register(*router);

    HttpTransport::Options served;
    served.host = options.host;
    served.port = options.port;
    served.threadCount = storage->ServingThreads(options.threadCount);
    served.limits = options.limits;
    // A lower configured limit stands and a higher one is cut: 10000 stays 10000, 1000000 becomes
    // 65536.
    served.limits.maxBodyBytes = std::min(served.limits.maxBodyBytes, ServicesLimits::maxRequestBytes);
    served.log = options.log;
    served.logRequests = options.logRequests;
    // Holds a raw pointer to the router, which therefore has to outlive the transport; Stop resets
    // them in that order.
    served.handler = [routes = router.get()](HttpRequest& request, const HttpAnswer& answer) {
        routes->Dispatch(request, answer);
    };
    transport = std::make_unique<HttpTransport>(std::move(served));
    std::string error;
    if (!transport->Start(error)) return Fail(fmt::format("cannot listen on {}:{}: {}", options.host, options.port, error));
    options.log(fmt::format("services: listening on {}", BaseUrl()));
    return true;
}

void ServicesServer::Stop() {
    if (transport) transport->Stop();
    transport.reset();
    router.reset();
    api.reset();
    // Gives up this server's share only; a storage passed in the options lives on with them.
    storage.reset();
}

bool ServicesServer::IsRunning() const {
    return transport && transport->IsRunning();
}

int ServicesServer::Port() const {
    return transport ? transport->Port() : 0;
}

std::string ServicesServer::BaseUrl() const {
    std::string host = options.host;
    if (host == "0.0.0.0" || host.empty()) host = "127.0.0.1";
    if (host == "::") host = "::1";
    // Puts back the brackets that ParseListen took off, so "::" ends up as "[::1]".
    if (host.find(':') != std::string::npos) host = "[" + host + "]";
    return fmt::format("http://{}:{}", host, Port());
}

}  // namespace services_server
