/*
 * Logs each event, queues the valid ones as JSON and posts them in batches. The first event queued
 * posts one Flush to the main thread dispatcher, and later events join the queue until it runs; a
 * full batch flushes at once. The queue and the flag have no lock, so calls belong on the main
 * thread, where the posted flush runs.
 */
#include "platform/DesktopAnalytics.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/MainThreadDispatcher.h"
#include "engine/net/WebRequest.h"

namespace platform {

DesktopAnalytics::DesktopAnalytics(std::function<std::string()> url) : url_(std::move(url)) {}

bool DesktopAnalytics::IsValidName(const std::string& name) {
    if (name.empty() || name.size() > kNameLimit) return false;
    for (char c : name) {
        bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && c != '_') return false;
    }
    return true;
}

void DesktopAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    std::string line = "analytics: " + name;
    for (auto& parameter : parameters) line += " " + parameter.name + "=" + ToText(parameter);
    engine::Log::Debug(line);

    // Checked after logging, so a refused event still shows in the log.
    if (!IsValidName(name)) {
        engine::Log::Warning(fmt::format("analytics: event name '{}' is not 1-40 letters, digits or _; not sent", name));
        return;
    }
    nlohmann::json event = {{"name", name}};
    if (!parameters.empty()) {
        nlohmann::json values = nlohmann::json::object();
        for (auto& parameter : parameters) {
            // The size counts distinct names, as a repeated name overwrites its earlier value.
            // Once 25 are held, the next parameter ends the loop, even a repeated one.
            if (values.size() == kParameterLimit) {
                engine::Log::Warning(fmt::format("analytics: {} has more than {} parameters; the rest are not sent",
                                                 name, kParameterLimit));
                break;
            }
            // Each value keeps its type, so numbers travel as JSON numbers, not as text.
            std::visit([&](auto& value) { values[parameter.name] = value; }, parameter.value);
        }
        event["parameters"] = std::move(values);
    }
    queue_.push_back(std::move(event));
    if (queue_.size() >= kBatchLimit) {
        Flush();
    } else if (!flushPosted_) {
        flushPosted_ = true;
        // The weak pointer expires with this object, so a call that runs after its destruction
        // returns before touching any member.
        std::weak_ptr<int> alive = lifetime_;
        engine::MainThreadDispatcher::Post([this, alive] {
            if (alive.expired()) return;
            // Cleared before flushing so the next event can post again. After an early full-batch
            // flush this call may find an empty queue, which is harmless.
            flushPosted_ = false;
            Flush();
        });
    }
}

void DesktopAnalytics::Flush() {
    while (!queue_.empty()) {
        // With 250 events waiting the loop posts 100, 100 and 50.
        std::size_t count = std::min(queue_.size(), kBatchLimit);
        nlohmann::json batch = {{"events", nlohmann::json::array()}};
        for (std::size_t i = 0; i < count; ++i) batch["events"].push_back(std::move(queue_[i]));
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(count));
        // Lost events are not worth a retry: the answer is only logged when it fails.
        engine::WebRequest::Post(url_(), batch.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)).OnComplete([count](const engine::WebResponse& answer) {
            // The handler captures the count and not this, so an answer may arrive after the
            // service is gone.
            if (answer.IsSuccess()) return;
            std::string why = answer.error.empty() ? fmt::format("status {}", answer.status) : answer.error;
            engine::Log::Warning(fmt::format("analytics: {} events not delivered: {}", count, why));
        });
    }
}

}  // namespace platform
