#pragma once
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class AttributionEnvironment { Sandbox, Production };
enum class AttributionLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };

struct AttributionConfig {
    std::string appToken;  // secret: never written to a log
    AttributionEnvironment environment = AttributionEnvironment::Sandbox;
    AttributionLogLevel logLevel = AttributionLogLevel::Info;
};

// One ad-revenue record.
struct AttributionAdRevenue {
    std::string source;  // who reports the revenue (the mediation service's fixed identifier)
    double revenue = 0;
    std::string currency;
    std::string adRevenueNetwork;
    std::string adRevenueUnit;
    std::string adRevenuePlacement;
};

// The attribution service: initialised once with the app's token, then told of ad revenue.
class AttributionService {
public:
    // The source identifier for revenue reported by our mediation service.
    static constexpr const char* MediationRevenueSource = "kova_mediation_sdk";

    virtual ~AttributionService() = default;
    virtual void Initialize(const AttributionConfig& config) = 0;
    virtual void TrackAdRevenue(const AttributionAdRevenue& revenue) = 0;

    // The service the game uses; the house stand-in when none was installed.
    static AttributionService& Installed();
    static void Install(std::shared_ptr<AttributionService> service);
};

// "sandbox"/"production"; anything else is the sandbox.
AttributionEnvironment ParseAttributionEnvironment(const std::string& text);
// "verbose", "debug", "info", "warn", "error", "assert", "suppress"; anything else is info.
AttributionLogLevel ParseAttributionLogLevel(const std::string& text);
const char* AttributionEnvironmentName(AttributionEnvironment environment);

// Our stand-in: it keeps the latest revenue it was told of (a long session stays the same size)
// and mirrors revenue to the log (without the token).
class HouseAttribution : public AttributionService {
public:
    static constexpr std::size_t kKeptRevenues = 256;

    bool initialized = false;
    AttributionEnvironment environment = AttributionEnvironment::Sandbox;
    std::vector<AttributionAdRevenue> revenues;  // oldest first, at most kKeptRevenues

    void Initialize(const AttributionConfig& config) override;
    void TrackAdRevenue(const AttributionAdRevenue& revenue) override;

private:
    AttributionLogLevel logLevel_ = AttributionLogLevel::Info;
    bool hasToken_ = false;
};

}  // namespace platform
