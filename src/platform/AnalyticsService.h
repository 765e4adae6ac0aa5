#pragma once
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// One named parameter of an analytics event.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, double, long long> value;
};

// The analytics service: named events with ordered parameters.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
    // Sends what is waiting now (the app pausing or quitting).
    virtual void Flush() {}

    // The service the game uses; a desktop one over the services when none was installed.
    static AnalyticsService& Installed();
    static void Install(std::shared_ptr<AnalyticsService> service);
};

// Text form of a parameter value for log lines: 3, 0.0012, level.
std::string ToText(const AnalyticsParameter& parameter);

}  // namespace platform
