/*
 * Checks the settings object: reading key=value text and the environment, deriving service
 * addresses from one base, and working out the season windows. Set and Apply either take a value
 * or refuse it and leave the old one in place, and Apply logs one error line for a refusal.
 * Addresses, web options and seasons are computed from the current values when asked for, so a
 * test changes a setting and asks again. The season tests use a fixed clock, as the windows depend
 * on the local date.
 */
#include <cstdlib>

#include "platform/Settings.h"
#include "support/WorldFixture.h"

using platform::Settings;

class SettingsTest : public WorldFixture {};

TEST_F(SettingsTest, AddressesDeriveFromTheBaseUnlessSetAndAreEmptyWithoutServices) {
    Settings settings;
    EXPECT_EQ(settings.ProbeUrl(), "");
    EXPECT_EQ(settings.RemoteConfigUrl(), "");
    // The slash at the end is cut off, so adding /probe gives one slash and not two. The
    // leaderboard is the root of the services, so its address gets the slash back.
    ASSERT_TRUE(settings.Set("servicesBaseUrl", "http://127.0.0.1:8765/"));
    EXPECT_EQ(settings.servicesBaseUrl, "http://127.0.0.1:8765");
    EXPECT_EQ(settings.ProbeUrl(), "http://127.0.0.1:8765/probe");
    EXPECT_EQ(settings.GeolocationUrl(), "http://127.0.0.1:8765/json.gp");
    EXPECT_EQ(settings.LeaderboardUrl(), "http://127.0.0.1:8765/");
    EXPECT_EQ(settings.RemoteConfigUrl(), "http://127.0.0.1:8765/v1/config");
    EXPECT_EQ(settings.AnalyticsUrl(), "http://127.0.0.1:8765/v1/events");
    // An address set by itself wins over the one derived from the base, and may even use another
    // scheme and port.
    ASSERT_TRUE(settings.Set("probeUrl", "https://127.0.0.1:9/page"));
    EXPECT_EQ(settings.ProbeUrl(), "https://127.0.0.1:9/page");
}

TEST_F(SettingsTest, GoodValuesAreTakenAndBadOnesRefusedWithALineAndNoChange) {
    struct Case {
        const char* assignment;
        bool accepted;
        const char* logged;  // part of the error line when refused
    };
    const Case cases[] = {
        {"webTotalTimeout=2.5", true, ""},
        {"webConnectTimeout=abc", false, "setting webConnectTimeout: 'abc' is not a number"},
        {"webConnectTimeout=0", false, "outside"},
        {"webConnectTimeout=3s", false, "not a number"},
        {"webMaxResponseBytes=2048", true, ""},
        {"webMaxResponseBytes=1.5", false, "not a whole number"},
        {"isTestAds=true", true, ""},
        {"isTestAds=yes", false, "not true or false"},
        {"houseAdsFillRate=0.25", true, ""},
        {"houseAdsFillRate=1.5", false, "outside"},
        {"attributionEnvironment=production", true, ""},
        {"attributionEnvironment=live", false, "not one of sandbox production"},
        {"servicesBaseUrl=ftp://127.0.0.1", false, "not an http:// or https:// address"},
        {"halloweenEndTime=2030-01-01T00:00:00", true, ""},
        {"halloweenEndTime=soon", false, "not a local date-time"},
        {"packageIdentifier=studio.tofu.test", true, ""},
        {"noSuchSetting=1", false, "unknown setting 'noSuchSetting'"},
        {"missingEquals", false, "is not key=value"},
    };
    // One object goes through all rows, so accepted values add up and are checked after the loop.
    // Order matters: webMaxResponseBytes=1.5 comes after 2048, and the final check shows that 2048
    // was kept.
    Settings settings;
    for (const Case& c : cases) {
        // Cleared for each row, so the count of one below belongs to this assignment alone.
        errorLines.clear();
        // A full copy taken before the attempt, to compare with after a refusal.
        Settings before = settings;
        EXPECT_EQ(settings.Apply(c.assignment), c.accepted) << c.assignment;
        if (c.accepted) {
            EXPECT_TRUE(errorLines.empty()) << c.assignment;
            continue;
        }
        ASSERT_EQ(errorLines.size(), 1u) << c.assignment;
        EXPECT_NE(errorLines[0].find(c.logged), std::string::npos) << errorLines[0];
        EXPECT_EQ(settings.webConnectTimeout, before.webConnectTimeout);
        EXPECT_EQ(settings.isTestAds, before.isTestAds);
        EXPECT_EQ(settings.servicesBaseUrl, before.servicesBaseUrl);
        EXPECT_EQ(settings.halloweenEndTime, before.halloweenEndTime);
    }
    EXPECT_FLOAT_EQ(settings.webTotalTimeout, 2.5f);
    EXPECT_EQ(settings.webMaxResponseBytes, 2048);
    EXPECT_TRUE(settings.isTestAds);
    EXPECT_EQ(settings.StoreLink(), settings.storeLinkPrefix + "studio.tofu.test");
    // rfind with start position 0 can match only at the beginning, so this tests for a prefix.
    EXPECT_EQ(settings.storeLinkPrefix.rfind("https://", 0), 0u) << "the desktop opens the store page on the web";
    EXPECT_FLOAT_EQ(settings.WebOptions().totalTimeout, 2.5f);
    EXPECT_EQ(settings.WebOptions().maxResponseBytes, 2048u);
}

TEST_F(SettingsTest, TheAttributionTokenComesOnlyFromTheEnvironmentAndIsNeverLogged) {
    Settings settings;
    // Refused as an assignment even though the key is a known one, so the token can't be passed in
    // the way other settings are.
    EXPECT_FALSE(settings.Apply("attributionToken=hunter2-secret"));
    EXPECT_EQ(settings.attributionToken, "");
    ::setenv("TOFUHOP_ATTRIBUTION_TOKEN", "env-secret-value", 1);
    // Read while the variable is set. The variable is removed right after, so later tests do not
    // see it, and the settings must hold their own copy of the text.
    settings.LoadEnvironment();
    ::unsetenv("TOFUHOP_ATTRIBUTION_TOKEN");
    EXPECT_EQ(settings.attributionToken, "env-secret-value");
    for (auto& line : logLines) {
        EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
        EXPECT_EQ(line.find("env-secret"), std::string::npos) << line;
    }
    // The log names the variable once, so one can see that it was used, while the loop above makes
    // sure the value stays out.
    EXPECT_EQ(CountLog("TOFUHOP_ATTRIBUTION_TOKEN"), 1);
}

TEST_F(SettingsTest, RemoteConfigDefaultsHoldTheFourKeysAndCanBeChangedOrExtended) {
    Settings settings;
    ASSERT_EQ(settings.remoteConfigDefaults.size(), 4u);
    EXPECT_EQ(settings.remoteConfigDefaults[0].first, "AdConfigParam");
    EXPECT_EQ(settings.remoteConfigDefaults[2], (std::pair<std::string, std::string>{"RankingFetchTime", "0"}));
    // A known key is changed where it stands, at index 2. An unknown key is added at the end, so
    // the four built-in ones keep their places.
    EXPECT_TRUE(settings.Set("remoteConfigDefault.RankingFetchTime", "30"));
    EXPECT_TRUE(settings.Set("remoteConfigDefault.Extra", "x"));
    EXPECT_EQ(settings.remoteConfigDefaults[2].second, "30");
    ASSERT_EQ(settings.remoteConfigDefaults.size(), 5u);
    EXPECT_EQ(settings.remoteConfigDefaults[4], (std::pair<std::string, std::string>{"Extra", "x"}));
}

TEST_F(SettingsTest, SeasonWindowsDefaultToThePastAndCanBeMovedOntoThePresent) {
    Settings settings;
    engine::Clock& clock = world.clock();  // 2026-01-01T12:00:00
    auto windows = settings.Seasons(clock);
    std::int64_t now = clock.UnixSeconds();
    EXPECT_EQ(clock.ToLocal(windows.halloweenStart).ToString(), "2025-01-01T00:00:00");
    EXPECT_EQ(clock.ToLocal(windows.halloweenEnd).ToString(), "2026-01-01T00:00:00");
    EXPECT_EQ(clock.ToLocal(windows.christmasStart).ToString(), "2024-01-01T00:00:00");
    EXPECT_EQ(clock.ToLocal(windows.christmasEnd).ToString(), "2025-01-01T00:00:00");
    // The Halloween window ended at midnight and the clock stands at noon of the same day, so it
    // is over by twelve hours.
    EXPECT_LT(windows.halloweenEnd, now);
    EXPECT_LT(windows.christmasEnd, now);

    ASSERT_TRUE(settings.Set("christmasStartTime", "2025-12-01T00:00:00"));
    // A date without a time is accepted too. Both edges now lie around the clock's noon on January
    // 1.
    ASSERT_TRUE(settings.Set("christmasEndTime", "2026-01-07"));
    // The windows are plain values worked out at the time of the call, so they have to be asked
    // for again after a change.
    windows = settings.Seasons(clock);
    EXPECT_LT(windows.christmasStart, now);
    EXPECT_GT(windows.christmasEnd, now);
}

TEST_F(SettingsTest, EveryKeyOfTheTableIsListedOnce) {
    auto keys = Settings::Keys();
    std::set<std::string> unique;
    for (auto& [key, description] : keys) {
        // insert reports false for a key already in the set, which makes a key listed twice fail
        // here with its name.
        EXPECT_TRUE(unique.insert(key).second) << key;
        EXPECT_FALSE(description.empty()) << key;
    }
    for (const char* expected : {"servicesBaseUrl", "webTotalTimeout", "isTestAds", "attributionToken",
                                 "safeAreaTop", "halloweenStartTime", "houseAdsFillRate"}) {
        EXPECT_TRUE(unique.contains(expected)) << expected;
    }
}

// Which season the season setting runs at a local date, by the strict bounds the game uses.
TEST(SeasonSetting, WindowsByDate) {
    struct Case {
        const char* season;
        const char* now;  // local date-time, local time 2 hours ahead of UTC
        bool halloween;
        bool christmas;
        bool musicSeason;  // some season's end still lies ahead (the menu music would be seasonal)
    };
    const Case cases[] = {
        {"off", "2026-10-20T12:00:00", false, false, false},
        {"off", "2026-12-24T12:00:00", false, false, false},
        {"calendar", "2026-03-05T12:00:00", false, false, false},
        {"calendar", "2026-10-09T23:59:59", false, false, false},
        {"calendar", "2026-10-10T00:00:00", false, false, true},  // the start itself is outside (strict)
        {"calendar", "2026-10-10T00:00:01", true, false, true},
        {"calendar", "2026-10-31T23:59:59", true, false, true},
        {"calendar", "2026-11-01T00:00:00", false, false, false},
        {"calendar", "2026-12-09T23:59:59", false, false, false},
        {"calendar", "2026-12-10T08:00:00", false, true, true},
        {"calendar", "2026-12-31T23:59:59", false, true, true},
        {"calendar", "2027-01-01T00:00:01", false, true, true},  // across the new year
        {"calendar", "2027-01-05T23:59:59", false, true, true},
        {"calendar", "2027-01-06T00:00:00", false, false, false},
        {"halloween", "2026-03-05T12:00:00", true, false, true},
        {"halloween", "2026-03-05T00:00:00", true, false, true},  // at midnight too
        {"christmas", "2026-07-01T18:30:00", false, true, true},
    };
    for (const Case& c : cases) {
        engine::DateTime local;
        ASSERT_TRUE(engine::Clock::ParseDateTime(c.now, local));
        // The two hours' offset shows that windows follow local time: 2026-10-10T00:00:01 is still
        // 22:00:01 on October 9 in UTC, and a window laid out in UTC would not have begun.
        auto clock = engine::FixedClock::AtLocal(local, 2 * 3600);
        Settings settings;
        ASSERT_TRUE(settings.Set("season", c.season));
        platform::SeasonWindows w = settings.Seasons(*clock);
        std::int64_t now = clock->UnixSeconds();
        // Both ends are compared strictly, so the exact second of a start or an end is outside the
        // season.
        EXPECT_EQ(w.halloweenStart < now && now < w.halloweenEnd, c.halloween) << c.season << " " << c.now;
        EXPECT_EQ(w.christmasStart < now && now < w.christmasEnd, c.christmas) << c.season << " " << c.now;
        // Looks only at the ends, so a calendar season that has not come yet must not be reported
        // with its coming end. One second before October 10 the result is still false; at midnight
        // it turns true, a second before the season itself begins.
        EXPECT_EQ(w.halloweenEnd > now || w.christmasEnd > now, c.musicSeason) << c.season << " " << c.now;
    }
}

TEST(SeasonSetting, AForcedSeasonRunsFourteenDaysFromToday) {
    engine::DateTime local;
    ASSERT_TRUE(engine::Clock::ParseDateTime("2026-03-05T15:20:00", local));
    auto clock = engine::FixedClock::AtLocal(local);
    Settings settings;
    ASSERT_TRUE(settings.Set("season", "christmas"));
    platform::SeasonWindows w = settings.Seasons(*clock);
    // Counted from midnight of the current day and not from 15:20: March 5 plus 14 days is March
    // 19 at 00:00:00.
    EXPECT_EQ(clock->ToLocal(w.christmasEnd).ToString(), "2026-03-19T00:00:00");
    // The start lies one second before midnight, because with strict bounds a start at 00:00:00
    // would leave the season off at exactly midnight.
    EXPECT_EQ(clock->ToLocal(w.christmasStart).ToString(), "2026-03-04T23:59:59");
    EXPECT_LT(w.halloweenEnd, clock->UnixSeconds()) << "the other season stays off";
    // Later the same day: the same window, so progress made earlier belongs to it.
    clock->Advance(6 * 3600);
    // Six hours after 15:20 it is 21:20, still March 5, so the end must not have moved with the
    // clock.
    EXPECT_EQ(settings.Seasons(*clock).christmasEnd, w.christmasEnd);

    // A refused season leaves the earlier one in force, and the check of the hand-set edge below
    // builds on it.
    EXPECT_FALSE(settings.Set("season", "easter"));
    EXPECT_EQ(settings.season, "christmas");
    // A window edge set by hand still wins.
    ASSERT_TRUE(settings.Set("christmasEndTime", "2026-03-07T00:00:00"));
    // The set end, March 7, replaces the computed March 19.
    EXPECT_EQ(clock->ToLocal(settings.Seasons(*clock).christmasEnd).ToString(), "2026-03-07T00:00:00");
}
