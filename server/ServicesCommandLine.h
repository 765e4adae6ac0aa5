#pragma once
#include <string>
#include <vector>

#include "server/ServicesServer.h"

namespace services_server {

// The options of the tofuhop-services binary.
class ServicesCommandLine {
public:
    enum class Outcome { run, help, version, error };

    static constexpr const char* defaultDatabase = "tofuhop-services.db";
    static constexpr const char* defaultListen = "127.0.0.1:8765";

    // Fills `options` from the arguments (without the program name); on error, `error` says why.
    static Outcome Parse(const std::vector<std::string>& arguments, ServicesOptions& options, std::string& error);
    // "HOST:PORT" or "[IPv6]:PORT" into its parts; false when it has another form.
    static bool ParseListen(const std::string& text, std::string& host, int& port);
    static std::string Usage();
};

}  // namespace services_server
