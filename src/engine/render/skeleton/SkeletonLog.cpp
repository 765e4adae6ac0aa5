/*
 * Passes each line to the sink set last, or to standard error while that sink is empty.
 */
#include "engine/render/skeleton/SkeletonLog.h"

#include <iostream>

namespace engine {

namespace {
SkeletonLog::Sink& CurrentSink() {
    static SkeletonLog::Sink sink;
    return sink;
}
}  // namespace

void SkeletonLog::SetSink(Sink sink) { CurrentSink() = std::move(sink); }

void SkeletonLog::Write(const std::string& line) {
    if (CurrentSink()) {
        CurrentSink()(line);
    } else {
        std::cerr << line << '\n';
    }
}

}  // namespace engine
