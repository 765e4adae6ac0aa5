#pragma once
#include "platform/AnalyticsService.h"

namespace platform {

// An analytics double for tests: keeps every event in order.
class RecordingAnalytics : public AnalyticsService {
public:
    struct Event {
        std::string name;
        std::vector<AnalyticsParameter> parameters;
    };

    std::vector<Event> events;
    int flushes = 0;

    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override {
        events.push_back({name, parameters});
    }
    void Flush() override { ++flushes; }
};

}  // namespace platform
