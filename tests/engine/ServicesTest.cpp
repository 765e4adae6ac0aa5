/*
 * Tests several engine services: random draws, the clock, pointer and key input, posting work to
 * the main thread, and the trace file. The random tests need no world; the others, apart from
 * parsing dates, step one by hand, because frames advance the clock, end the one-frame input
 * states and run posted work. Clock, Input, MainThreadDispatcher and Trace are reached through
 * static calls.
 */
#include <atomic>
#include <set>
#include <thread>

#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/MainThreadDispatcher.h"
#include "engine/Random.h"
#include "engine/Trace.h"
#include "support/WorldFixture.h"

using namespace engine;

TEST(RandomTest, FloatDrawsIncludeBothBoundsAndIntDrawsExcludeTheUpper) {
    Random random(3);
    std::set<int> ints;
    // The bounds start crossed over so that the first draw replaces both or at least leaves them
    // valid for the later ones.
    float low = 1, high = 0;
    for (int i = 0; i < 20000; ++i) {
        ints.insert(random.RangeInt(0, 4));
        float f = random.RangeFloat(0, 1);
        low = std::min(low, f);
        high = std::max(high, f);
        ASSERT_GE(f, 0);
        ASSERT_LE(f, 1);
    }
    EXPECT_EQ(ints, (std::set<int>{0, 1, 2, 3}));
    EXPECT_LT(low, 0.001f);
    EXPECT_GT(high, 0.999f);
    // An empty or reversed range has no value to draw, and the lower bound comes back: RangeInt(5,
    // 2) gives 5.
    EXPECT_EQ(random.RangeInt(5, 5), 5);
    EXPECT_EQ(random.RangeInt(5, 2), 5);
    EXPECT_FLOAT_EQ(random.RangeFloat(2, 2), 2);
}

TEST(RandomTest, SameSeedSameDraws) {
    Random a(42), b(42), c(43);
    for (int i = 0; i < 100; ++i) {
        float x = a.RangeFloat(-1, 1);
        EXPECT_EQ(x, b.RangeFloat(-1, 1));
    }
    EXPECT_NE(a.RangeInt(0, 1000000), c.RangeInt(0, 1000000));
}

TEST(ClockTest, FixedClockAdvancesWithFrameTimeAndConvertsLocalTime) {
    DateTime start;
    ASSERT_TRUE(Clock::ParseDateTime("2026-12-31T23:59:30", start));
    auto clock = FixedClock::AtLocal(start, 3600);
    EXPECT_EQ(clock->Now().ToString(), "2026-12-31T23:59:30");
    // 2026 is not a leap year, so its last day is number 365.
    EXPECT_EQ(clock->Now().dayOfYear, 365);
    WorldOptions options;
    // The clock is handed over to the world here, and the local pointer is empty afterwards; later
    // reads go through Clock::Current().
    options.clock = std::move(clock);
    World world(std::move(options));
    // 23:59:30 plus 45 seconds crosses midnight and the year, giving 00:00:15 on day 1.
    world.RunFor(45, 0.5f);
    DateTime now = Clock::Current().Now();
    EXPECT_EQ(now.ToString(), "2027-01-01T00:00:15");
    EXPECT_EQ(now.dayOfYear, 1);
    EXPECT_EQ(Clock::Current().FromLocal(now), Clock::Current().UnixSeconds());
}

TEST(ClockTest, ParseRejectsGarbage) {
    DateTime out;
    for (const char* bad : {"", "tomorrow", "2026-13-01", "2026-02-40", "2026-01-01T25:00:00"}) {
        EXPECT_FALSE(Clock::ParseDateTime(bad, out)) << bad;
    }
    EXPECT_TRUE(Clock::ParseDateTime("2026-10-31", out));
}

class InputTest : public WorldFixture {};

TEST_F(InputTest, PressAndReleaseLastOneFrameHoldLasts) {
    world.input().FeedPointerDown({10, 20});
    // Fed input shows at once, with no frame in between. The next frame clears the down state but
    // leaves the button held.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    Frames(1);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    world.input().FeedPointerUp({12, 20});
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), (Vec2{12, 20}));
    Frames(1);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    world.input().FeedKeyDown(KeyCode::Escape);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    Frames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
}

TEST_F(InputTest, WorkerResultsArriveOnTheMainThreadInOrder) {
    std::vector<int> arrived;
    std::atomic<bool> posted{false};
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) MainThreadDispatcher::Post([&arrived, i] { arrived.push_back(i); });
        posted = true;
    });
    // Joining first makes sure all three posts were made, so an empty list proves that they were
    // queued and not run by the worker.
    worker.join();
    EXPECT_TRUE(arrived.empty()) << "nothing runs off the main thread";
    Frames(1);
    EXPECT_EQ(arrived, (std::vector<int>{0, 1, 2}));
}

TEST(TraceTest, WritesOneJsonObjectPerLineWithEscapedText) {
    std::string path = ::testing::TempDir() + "trace_test.jsonl";
    World world;
    // One step of half a second sets the values expected in the line below: t is 0.5000 and frame
    // is 1.
    world.Step(0.5f);
    ASSERT_TRUE(engine::Trace::Open(path));
    engine::Trace::Emit("landing", {{"quality", "perfect"}, {"score", 3}, {"note", "a \"quoted\"\nline"}});
    engine::Trace::Close();
    // Emitting after Close must write nothing; the exact comparison of the whole file would show
    // an extra line.
    engine::Trace::Emit("ignored");
    std::FILE* file = std::fopen(path.c_str(), "r");
    ASSERT_NE(file, nullptr);
    char buffer[512] = {};
    std::size_t read = std::fread(buffer, 1, sizeof buffer - 1, file);
    std::fclose(file);
    EXPECT_EQ(std::string(buffer, read),
              "{\"event\":\"landing\",\"t\":0.5000,\"frame\":1,\"quality\":\"perfect\",\"score\":3,"
              "\"note\":\"a \\\"quoted\\\"\\nline\"}\n");
    // Open reports a path it cannot create by returning false, here because the directory does not
    // exist.
    EXPECT_FALSE(engine::Trace::Open("/nonexistent-dir/x/trace"));
}
