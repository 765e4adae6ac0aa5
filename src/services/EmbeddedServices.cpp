/*
 * Chooses where the game's online services live and writes the result into the settings. Start
 * first stops a server left from an earlier call, then goes offline, takes a given address or
 * launches a server inside the process. The settings receive the embedded server's address only
 * after it has started, and a failed start leaves them offline. Stop is also run by the
 * destructor, so the server does not outlive this object.
 */
#include "services/EmbeddedServices.h"

#include <filesystem>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/storage/Preferences.h"
#include "server/ServicesServer.h"
#include "server/SqliteDocumentStorage.h"
#include "server/StorageSelection.h"

namespace {
// One player's services: an SQLite file keeps little in memory, so a long session does not grow
// with the events it stores. A database server is opened as the services open any.
std::shared_ptr<services_server::DocumentStorage> OpenStorage(const services_server::ServicesOptions& options) {
    // A null result leaves options.storage empty, in which case opening the database is up to the
    // server itself.
    if (services_server::StorageSelection::IsPostgres(options.databasePath)) return nullptr;
    auto storage = std::make_shared<services_server::SqliteDocumentStorage>(
        options.log, options.threadCount, services_server::SqliteDocumentStorage::Memory::Light());
    if (!storage->Open(options.databasePath)) return nullptr;
    return storage;
}
}  // namespace

// Defined here, not in the header, because the unique_ptr member needs the complete ServicesServer
// type, which the header only declares.
EmbeddedServices::EmbeddedServices() = default;

EmbeddedServices::~EmbeddedServices() { Stop(); }

void EmbeddedServices::GoOffline(platform::Settings& settings) {
    // Explicit addresses go too: with the services off, nothing is asked.
    settings.servicesBaseUrl.clear();
    settings.probeUrl.clear();
    settings.geolocationUrl.clear();
    settings.leaderboardUrl.clear();
    settings.remoteConfigUrl.clear();
    settings.analyticsUrl.clear();
}

bool EmbeddedServices::Start(const std::string& mode, platform::Settings& settings) {
    Stop();
    baseUrl_.clear();
    // Applied before the mode is looked at, so the web limits hold for all modes, offline
    // included.
    engine::WebRequest::SetDefaultOptions(settings.WebOptions());
    if (mode == "off") {
        GoOffline(settings);
        engine::Log::Info("services: off");
        return true;
    }
    if (mode != "embedded") {
        // Any other mode is tried as an address, and the setting itself decides whether it is
        // acceptable.
        if (!settings.Set("servicesBaseUrl", mode)) {
            GoOffline(settings);
            engine::Log::Error(fmt::format("services: '{}' is not embedded, off or an http(s) address; going offline",
                                           mode));
            return false;
        }
        baseUrl_ = settings.servicesBaseUrl;
        engine::Log::Info("services: " + baseUrl_);
        return true;
    }

    services_server::ServicesOptions options;
    options.host = "127.0.0.1";
    // Port 0 lets the system pick a free port, so the real address is known only once the server
    // runs and is read from BaseUrl below.
    options.port = 0;
    options.configPath = settings.servicesConfigFile;
    options.country = settings.servicesCountry;
    options.databasePath = settings.servicesDatabase.empty()
                               ? (engine::Preferences::DataDirectory() / "services.sqlite").string()
                               : settings.servicesDatabase;
    std::error_code ignored;
    if (auto folder = std::filesystem::path(options.databasePath).parent_path(); !folder.empty()) {
        std::filesystem::create_directories(folder, ignored);
    }
    // Has to be set before OpenStorage, which hands the same log function to the storage.
    options.log = serverLog ? serverLog : [](const std::string& line) { engine::Log::Debug(line); };
    options.storage = OpenStorage(options);
    // Kept in a local until it has started; on failure it is destroyed on return and isEmbedded
    // stays false.
    auto server = std::make_unique<services_server::ServicesServer>(options);
    if (!server->Start()) {
        GoOffline(settings);
        engine::Log::Error("services: the embedded services did not start; going offline");
        return false;
    }
    server_ = std::move(server);
    baseUrl_ = server_->BaseUrl();
    settings.servicesBaseUrl = baseUrl_;
    engine::Log::Info("services: embedded at " + baseUrl_);
    return true;
}

void EmbeddedServices::Stop() {
    if (!server_) return;
    // Kept-alive connections would hold the server's workers until they time out.
    engine::WebRequest::CloseIdleConnections();
    server_->Stop();
    server_.reset();
}
