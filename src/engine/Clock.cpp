/*
 * Converts between unix seconds and local calendar fields, either through the operating system's
 * time zone or through a fixed offset. Both clocks share the tm conversions below and differ in
 * which C library calls they pair with them. FixedClock's time is its start plus the seconds
 * gathered by Advance, so it does not depend on the machine's clock or zone.
 */
#include "engine/Clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include <fmt/format.h>

#include "engine/World.h"

namespace engine {

namespace {
DateTime FromTm(const std::tm& tm) {
    // tm counts years from 1900 and months and year days from 0, while DateTime uses the full year
    // and counts both from 1.
    DateTime dt;
    dt.year = tm.tm_year + 1900;
    dt.month = tm.tm_mon + 1;
    dt.day = tm.tm_mday;
    dt.hour = tm.tm_hour;
    dt.minute = tm.tm_min;
    dt.second = tm.tm_sec;
    dt.dayOfYear = tm.tm_yday + 1;
    dt.dayOfWeek = tm.tm_wday;
    return dt;
}

std::tm ToTm(const DateTime& dt) {
    std::tm tm{};
    tm.tm_year = dt.year - 1900;
    tm.tm_mon = dt.month - 1;
    tm.tm_mday = dt.day;
    tm.tm_hour = dt.hour;
    tm.tm_min = dt.minute;
    tm.tm_sec = dt.second;
    // A negative value makes mktime work out for itself whether daylight saving applies.
    tm.tm_isdst = -1;
    return tm;
}
}  // namespace

std::string DateTime::ToString() const {
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", year, month, day, hour, minute, second);
}

Clock& Clock::Current() { return World::Current().clock(); }

bool Clock::ParseDateTime(const std::string& text, DateTime& out) {
    DateTime dt;
    int read = std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d", &dt.year, &dt.month, &dt.day, &dt.hour, &dt.minute,
                           &dt.second);
    // Three fields are a bare date, whose time stays at midnight. A partial time such as
    // 2026-12-23T10 reads four and is refused.
    if (read != 3 && read != 6) return false;
    if (dt.month < 1 || dt.month > 12 || dt.day < 1 || dt.day > 31 || dt.hour < 0 || dt.hour > 23 ||
        dt.minute < 0 || dt.minute > 59 || dt.second < 0 || dt.second > 60) {
        return false;
    }
    // Written only on success, so a failed parse leaves the caller's value as it was.
    out = dt;
    return true;
}

std::int64_t SystemClock::UnixSeconds() const {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

DateTime SystemClock::ToLocal(std::int64_t unixSeconds) const {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    return FromTm(tm);
}

std::int64_t SystemClock::FromLocal(const DateTime& local) const {
    std::tm tm = ToTm(local);
    return static_cast<std::int64_t>(std::mktime(&tm));
}

FixedClock::FixedClock(std::int64_t startUnixSeconds, int utcOffsetSeconds)
    : start_(startUnixSeconds), offset_(utcOffsetSeconds) {}

std::unique_ptr<FixedClock> FixedClock::AtLocal(const DateTime& local, int utcOffsetSeconds) {
    auto clock = std::make_unique<FixedClock>(0, utcOffsetSeconds);
    // FromLocal needs the offset, so the clock is built at 0 first and then moved to the converted
    // time.
    clock->Set(clock->FromLocal(local));
    return clock;
}

// Fractions are dropped: a start of 100 with 1.9 seconds elapsed reads 101.
std::int64_t FixedClock::UnixSeconds() const { return start_ + static_cast<std::int64_t>(elapsed_); }

DateTime FixedClock::ToLocal(std::int64_t unixSeconds) const {
    // The offset is added before a UTC conversion, so with 3600 unix time 0 reads 01:00:00;
    // FromLocal subtracts it again.
    std::time_t t = static_cast<std::time_t>(unixSeconds + offset_);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return FromTm(tm);
}

std::int64_t FixedClock::FromLocal(const DateTime& local) const {
    std::tm tm = ToTm(local);
    tm.tm_isdst = 0;
    return static_cast<std::int64_t>(timegm(&tm)) - offset_;
}

}  // namespace engine
