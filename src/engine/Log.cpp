/*
 * Escapes a message once, prints it to standard error when its level reaches the threshold, then
 * passes the same escaped text to the listeners. One shared state, guarded by its mutex, holds the
 * listeners, the next id and the threshold.
 */
#include "engine/Log.h"

#include "engine/PrintableText.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {

namespace {
struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Listener>> listeners;
    int nextId = 1;
    LogLevel printLevel = LogLevel::Info;
};

LogState& State() {
    // Built on first use, so logging works even from another file's static initialisation.
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug: ";
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view raw) {
    // Lines often carry outside text (names, paths, plug-in messages): one line each, no terminal codes.
    std::string text = PrintableText::Escape(raw);
    std::string_view line = text;
    LogState& state = State();
    std::vector<Listener> listeners;
    {
        std::lock_guard lock(state.mutex);
        // Relies on LogLevel running from Debug up to Error: at the default Info, Debug is skipped
        // and the rest print. Printing under the lock keeps lines in one order across threads.
        if (level >= state.printLevel) {
            std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
        }
        // The copy lets listeners run after the lock is released, so one may itself log, add or
        // remove listeners without deadlocking. A listener removed after this point can still
        // receive this line.
        for (auto& [id, listener] : state.listeners) listeners.push_back(listener);
    }
    for (auto& listener : listeners) listener(level, text);
}

int Log::AddListener(Listener listener) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // Ids count up and are not reused, so removing a stale id does nothing.
    int id = state.nextId++;
    state.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    std::erase_if(state.listeners, [id](auto& entry) { return entry.first == id; });
}

void Log::SetPrintLevel(LogLevel level) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.printLevel = level;
}

}  // namespace engine
