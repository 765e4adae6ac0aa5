#pragma once
#include <functional>
#include <string>

namespace services_server {

// Where the services write their log lines. The game routes them into its own log; the binary prints them.
using LogSink = std::function<void(const std::string& line)>;

// Writes the line to standard error, its control characters escaped.
void LogToStandardError(const std::string& line);

}  // namespace services_server
