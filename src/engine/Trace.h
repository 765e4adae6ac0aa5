#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// JSON text written as it is: a nested object of a trace line.
struct TraceJson {
    std::string text;
};

// One named value of a trace line.
struct TraceField {
    std::string name;
    std::variant<std::int64_t, double, bool, std::string, TraceJson> value;

    TraceField(std::string n, int v) : name(std::move(n)), value(static_cast<std::int64_t>(v)) {}
    TraceField(std::string n, long v) : name(std::move(n)), value(static_cast<std::int64_t>(v)) {}
    TraceField(std::string n, long long v) : name(std::move(n)), value(static_cast<std::int64_t>(v)) {}
    TraceField(std::string n, float v) : name(std::move(n)), value(static_cast<double>(v)) {}
    TraceField(std::string n, double v) : name(std::move(n)), value(v) {}
    TraceField(std::string n, bool v) : name(std::move(n)), value(v) {}
    TraceField(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
    TraceField(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    TraceField(std::string n, TraceJson v) : name(std::move(n)), value(std::move(v)) {}
};

// The run's trace: one JSON object per line ({"event":…, "t":…, "frame":…, fields…}) for what
// matters to bots, tests and people who want numbers. Off until a sink is opened.
class Trace {
public:
    // "-" for standard output; false when the file cannot be opened.
    static bool Open(const std::string& path);
    static void Close();
    static bool enabled();
    static void Emit(std::string_view event, std::initializer_list<TraceField> fields = {});
    // Told the name of every event, sink or not (the app counts finished runs this way).
    static void SetObserver(std::function<void(std::string_view event)> observer);
    // Encodes text as a JSON string literal.
    static std::string Quote(std::string_view text);
};

}  // namespace engine
