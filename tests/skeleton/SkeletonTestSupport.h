#pragma once
#include <string>
#include <vector>

#include "engine/render/skeleton/SkeletonLog.h"

// Collects the skeleton runtime's log lines for the lifetime of the object.
class CapturedLog {
public:
    CapturedLog() {
        engine::SkeletonLog::SetSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~CapturedLog() { engine::SkeletonLog::SetSink(nullptr); }
    std::vector<std::string> lines;
};
