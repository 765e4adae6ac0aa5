/*
 * Writes events as single-line JSON objects to one shared sink, either standard output or a file
 * it opened itself. Emit tells the observer first, then builds the line from the event name, the
 * current world's time if there is a world, and the given fields.
 */
#include "engine/Trace.h"

#include <cstdio>

#include <fmt/format.h>

#include "engine/World.h"

namespace engine {

namespace {
std::FILE* sink = nullptr;
// False for stdout, which Close lets go of without closing.
bool ownsSink = false;
std::function<void(std::string_view)> observer;
}  // namespace

void Trace::SetObserver(std::function<void(std::string_view event)> newObserver) { observer = std::move(newObserver); }

bool Trace::Open(const std::string& path) {
    Close();
    if (path == "-") {
        sink = stdout;
        return true;
    }
    // Truncates an existing file. On failure the sink stays null, so tracing is off even if an
    // earlier sink was open.
    sink = std::fopen(path.c_str(), "w");
    ownsSink = sink != nullptr;
    return sink != nullptr;
}

void Trace::Close() {
    if (sink && ownsSink) std::fclose(sink);
    sink = nullptr;
    ownsSink = false;
}

bool Trace::enabled() { return sink != nullptr; }

std::string Trace::Quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) out += fmt::format("\\u{:04x}", c);
                else out += c;
        }
    }
    return out + "\"";
}

void Trace::Emit(std::string_view event, std::initializer_list<TraceField> fields) {
    if (observer) observer(event);
    if (!sink) return;
    std::string line = "{\"event\":" + Quote(event);
    if (World* world = World::CurrentOrNull()) {
        line += fmt::format(",\"t\":{:.4f},\"frame\":{}", world->time().unscaledTime, world->time().frameCount);
    }
    for (const TraceField& field : fields) {
        line += "," + Quote(field.name) + ":";
        std::visit(
            [&line](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::string>) line += Quote(v);
                else if constexpr (std::is_same_v<V, TraceJson>) line += v.text;
                else if constexpr (std::is_same_v<V, bool>) line += v ? "true" : "false";
                else if constexpr (std::is_same_v<V, double>) line += fmt::format("{}", v);
                else line += std::to_string(v);
            },
            field.value);
    }
    line += "}\n";
    std::fputs(line.c_str(), sink);
    // Flushed line by line, so a later crash does not lose lines still held in the stream's
    // buffer.
    std::fflush(sink);
}

}  // namespace engine
