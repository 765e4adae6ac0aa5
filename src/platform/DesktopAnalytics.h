#pragma once
#include <functional>

#include <nlohmann/json.hpp>

#include "platform/AnalyticsService.h"

namespace platform {

// Analytics to the services' POST /v1/events: every event is mirrored to the log at once, and the
// events of one frame travel together in the next frame (at most kBatchLimit per request).
// Events the services would refuse are dropped here with a log line, so they cannot sink a batch.
class DesktopAnalytics : public AnalyticsService {
public:
    explicit DesktopAnalytics(std::function<std::string()> url);

    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;
    void Flush() override;

    std::size_t waiting() const { return queue_.size(); }

    static constexpr std::size_t kBatchLimit = 100;     // events per request
    static constexpr std::size_t kParameterLimit = 25;  // parameters per event
    static constexpr std::size_t kNameLimit = 40;       // letters, digits and '_'

    static bool IsValidName(const std::string& name);

private:
    std::function<std::string()> url_;
    std::vector<nlohmann::json> queue_;
    bool flushPosted_ = false;
    std::shared_ptr<int> lifetime_ = std::make_shared<int>();
};

}  // namespace platform
