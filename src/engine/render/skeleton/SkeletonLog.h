#pragma once
#include <functional>
#include <string>

namespace engine {

// Where the skeleton runtime reports bad files and unknown names: standard error until the
// game routes it into its own log with SetSink.
class SkeletonLog {
public:
    using Sink = std::function<void(const std::string& line)>;

    static void SetSink(Sink sink);  // an empty sink restores standard error
    static void Write(const std::string& line);
};

}  // namespace engine
