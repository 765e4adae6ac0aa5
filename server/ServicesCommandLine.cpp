/*
 * Turns the argument list into ServicesOptions and an outcome, and splits listen addresses into
 * host and port. Parse writes the defaults first, then walks the arguments once from left to
 * right, so a repeated option keeps its last value. It stops at the first help, version or bad
 * argument and leaves in the options whatever was set until then. Paths and the country are taken
 * as they come; ServicesServer::Start checks the country.
 */
#include "server/ServicesCommandLine.h"

#include <charconv>

namespace services_server {

bool ServicesCommandLine::ParseListen(const std::string& text, std::string& host, int& port) {
    // The last colon splits the text, so "[::1]:8765" gives "[::1]" and "8765". A missing colon,
    // or nothing on one side of it, is refused.
    size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
    std::string hostPart = text.substr(0, colon);
    if (hostPart.front() == '[') {
        // Under three characters there is nothing between the brackets; "[::1]" becomes "::1".
        if (hostPart.size() < 3 || hostPart.back() != ']') return false;
        hostPart = hostPart.substr(1, hostPart.size() - 2);
    } else if (hostPart.find(':') != std::string::npos) {
        return false;  // an IPv6 address needs its brackets
    }
    const char* begin = text.data() + colon + 1;
    const char* end = text.data() + text.size();
    int value = -1;
    auto [stop, error] = std::from_chars(begin, end, value);
    // The number must reach the end of the text: "80x" fails on stop, "65536" on the range. host
    // and port are written only after every check, so a refused text leaves them as they were.
    if (error != std::errc() || stop != end || value < 0 || value > 65535) return false;
    host = hostPart;
    port = value;
    return true;
}

ServicesCommandLine::Outcome ServicesCommandLine::Parse(const std::vector<std::string>& arguments,
                                                        ServicesOptions& options, std::string& error) {
    options.databasePath = defaultDatabase;
    ParseListen(defaultListen, options.host, options.port);
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name == "--help" || name == "-h") return Outcome::help;
        if (name == "--version") return Outcome::version;
        bool takesValue = name == "--listen" || name == "--db" || name == "--config" || name == "--country";
        if (!takesValue) {
            error = "unknown option " + name;
            return Outcome::error;
        }
        if (i + 1 == arguments.size()) {
            error = name + " needs a value";
            return Outcome::error;
        }
        // Steps past the value, so that the loop does not read it as the next option.
        const std::string& value = arguments[++i];
        if (name == "--listen" && !ParseListen(value, options.host, options.port)) {
            error = "--listen wants HOST:PORT, not " + value;
            return Outcome::error;
        }
        if (name == "--db") options.databasePath = value;
        if (name == "--config") options.configPath = value;
        if (name == "--country") options.country = value;
    }
    return Outcome::run;
}

std::string ServicesCommandLine::Usage() {
    return "usage: tofuhop-services [options]\n"
           "The Tofu Hop online services: sign-in, player documents, leaderboard, remote config, analytics.\n"
           "\n"
           "  --listen HOST:PORT  address to serve on (default 127.0.0.1:8765; port 0 picks a free one)\n"
           "  --db DATABASE       an SQLite file (default tofuhop-services.db), or a PostgreSQL connection\n"
           "                      string: postgresql://[user@][host][:port]/dbname[?param=value...] or\n"
           "                      libpq key=value pairs (\"host=/run/postgresql dbname=tofuhop\"); keep\n"
           "                      passwords in ~/.pgpass or PGPASSWORD, not on the command line\n"
           "  --config FILE       operator's remote-config JSON file (default: none, an empty key table)\n"
           "  --country CODE      two-letter country of the geolocation answer (default US)\n"
           "  --version           print the version and quit\n"
           "  --help              this text\n";
}

}  // namespace services_server
