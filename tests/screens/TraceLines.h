#pragma once
#include <fstream>
#include <string>
#include <vector>

#include "engine/Trace.h"

// Closes the trace and returns its lines of one event, in order.
inline std::vector<std::string> ReadTraceLines(const std::string& path, const std::string& event) {
    engine::Trace::Close();
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.find("\"event\":\"" + event + "\"") != std::string::npos) lines.push_back(line);
    }
    return lines;
}
