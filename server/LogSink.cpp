/*
 * Prints one escaped line per call through a single fprintf, ending it with a line break.
 */
#include "server/LogSink.h"

#include <cstdio>

#include "engine/PrintableText.h"

namespace services_server {

void LogToStandardError(const std::string& line) {
    std::string printable = engine::PrintableText::Escape(line);
    std::fprintf(stderr, "%s\n", printable.c_str());
}

}  // namespace services_server
