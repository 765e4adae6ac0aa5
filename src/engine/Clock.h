#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// A local calendar date and time.
struct DateTime {
    int year = 1970;
    int month = 1;      // 1..12
    int day = 1;        // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int dayOfYear = 1;  // 1..366
    int dayOfWeek = 4;  // 0 = Sunday
    std::string ToString() const;  // 2026-12-23T10:00:00
};

// The local wall clock. The desktop uses the system's; tests and headless runs use a fixed start
// that advances with real frame time, so runs repeat exactly.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since 1970 (UTC).
    virtual std::int64_t UnixSeconds() const = 0;
    // Local time for a unix time.
    virtual DateTime ToLocal(std::int64_t unixSeconds) const = 0;
    // Unix time of a local date-time.
    virtual std::int64_t FromLocal(const DateTime& local) const = 0;
    virtual void Advance(double /*realSeconds*/) {}

    DateTime Now() const { return ToLocal(UnixSeconds()); }

    // The current world's clock.
    static Clock& Current();
    // "2026-12-23T10:00:00" or "2026-12-23"; false when unreadable.
    static bool ParseDateTime(const std::string& text, DateTime& out);
};

// The operating system's clock and time zone.
class SystemClock : public Clock {
public:
    std::int64_t UnixSeconds() const override;
    DateTime ToLocal(std::int64_t unixSeconds) const override;
    std::int64_t FromLocal(const DateTime& local) const override;
};

// Starts at a given local time and moves only with Advance. Local time is UTC plus a fixed offset.
class FixedClock : public Clock {
public:
    explicit FixedClock(std::int64_t startUnixSeconds, int utcOffsetSeconds = 0);
    static std::unique_ptr<FixedClock> AtLocal(const DateTime& local, int utcOffsetSeconds = 0);

    std::int64_t UnixSeconds() const override;
    DateTime ToLocal(std::int64_t unixSeconds) const override;
    std::int64_t FromLocal(const DateTime& local) const override;
    void Advance(double realSeconds) override { elapsed_ += realSeconds; }
    void Set(std::int64_t unixSeconds) { start_ = unixSeconds; elapsed_ = 0; }

private:
    std::int64_t start_;
    double elapsed_ = 0;
    int offset_;
};

}  // namespace engine
