#include "server/LogSink.h"

#include <cstdio>

namespace services_server {

void LogToStandardError(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace services_server
