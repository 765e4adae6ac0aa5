/*
 * Loads small JSON texts and one nonexistent path through SkeletonData and checks what comes back.
 * A failed load is judged on two things together: the data is empty, and CapturedLog, which holds
 * the log sink while it lives, has exactly one line. The last test takes a good text and checks a
 * duration derived from its keys.
 */
#include <gtest/gtest.h>

#include "engine/render/skeleton/SkeletonData.h"
#include "skeleton/SkeletonTestSupport.h"

using namespace engine;

TEST(SkeletonData, BadFilesLogOneLineAndGiveAnEmptySkeleton) {
    struct Case {
        const char* what;
        const char* text;
    };
    const Case cases[] = {
        {"not json", "{ bones: "},
        {"not an object", "[1, 2]"},
        {"no bones", R"({"bones": []})"},
        {"child before parent", R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})"},
        {"slot on unknown bone", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "x"}]})"},
        {"bad colour", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "orange"}]})"},
        {"unknown part", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}], "skins": {"default": {"attachments": {"s": {"x": "missing"}}}}})"},
        {"path leaves assets", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}], "skins": {"default": {"attachments": {"s": {"x": {"svg": "../../etc/passwd", "width": 1, "height": 1}}}}}})"},
        {"unknown curve", R"({"bones": [{"name": "a"}], "animations": {"m": {"bones": {"a": {"rotate": [{"time": 0, "curve": "wobbly"}]}}}}})"},
        {"number as text", R"({"bones": [{"name": "a", "x": "3"}]})"},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the count of one from mixing with lines of the case
        // before.
        CapturedLog log;
        // The result is dereferenced unchecked, so a failed load has to give an empty skeleton,
        // not null.
        auto data = SkeletonData::LoadFromText(c.text, "broken.json");
        EXPECT_TRUE(data->IsEmpty()) << c.what;
        // An assertion rather than an expectation, because the next check reads the first line.
        ASSERT_EQ(log.lines.size(), 1u) << c.what;
        EXPECT_NE(log.lines[0].find("broken.json"), std::string::npos) << c.what;
    }
}

TEST(SkeletonData, MissingFileLogsOnce) {
    CapturedLog log;
    auto data = SkeletonData::LoadFromFile("/nonexistent/skeleton.json");
    EXPECT_TRUE(data->IsEmpty());
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(SkeletonData, DurationDefaultsToTheLastKey) {
    // The animation names no duration, so the later of its keys at 0.25 and 1.5 decides: 1.5.
    auto data = SkeletonData::LoadFromText(R"({"bones": [{"name": "a"}],
      "animations": {"m": {"bones": {"a": {"rotate": [{"time": 0.25}, {"time": 1.5, "angle": 3}]}}}}})", "d");
    ASSERT_NE(data->FindAnimation("m"), nullptr);
    EXPECT_FLOAT_EQ(data->FindAnimation("m")->duration, 1.5f);
}
