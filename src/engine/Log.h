#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <fmt/format.h>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// The engine's log: plain lines to standard error, plus any listeners (tests, the trace).
class Log {
public:
    using Listener = std::function<void(LogLevel, const std::string&)>;

    static void Write(LogLevel level, std::string_view line);
    static void Debug(std::string_view line) { Write(LogLevel::Debug, line); }
    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }

    // Returns an id for RemoveListener.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
    // Lines below this level are not printed (listeners still get them).
    static void SetPrintLevel(LogLevel level);
};

}  // namespace engine
