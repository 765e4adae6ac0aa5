/*
 * Checks how RichText::Parse cuts markup into styled runs. Cases pass a markup string and the runs
 * it must give to one checker, which parses with a default TextStyle as the base. Strip is checked
 * once, on two known tags and an unknown one that must stay.
 */
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"

using namespace engine;
using namespace engine::ui;

namespace {
// The defaults must equal a default TextStyle, the base given to Parse. Fields fill by position,
// so a case with a colour spells out size and bold first.
struct Expected {
    std::string text;
    float size = 40;
    bool bold = false;
    unsigned rgb = 0xffffff;
    float alpha = 1;
};

void ExpectRuns(const std::string& markup, const std::vector<Expected>& expected) {
    TextStyle base;
    auto runs = RichText::Parse(markup, base);
    // A wrong count must stop here, since the loop indexes expected by run number and could read
    // past its end.
    ASSERT_EQ(runs.size(), expected.size()) << markup;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const Expected& e = expected[i];
        Color color = Color::Hex(e.rgb, e.alpha);
        EXPECT_EQ(runs[i].text, e.text) << markup << " run " << i;
        EXPECT_EQ(runs[i].style.size, e.size) << markup << " run " << i;
        EXPECT_EQ(runs[i].style.bold, e.bold) << markup << " run " << i;
        // The tolerance is finer than one 8-bit step (1/255 is about 0.004), so neighbouring
        // colour bytes are still told apart.
        EXPECT_NEAR(runs[i].style.color.r, color.r, 1e-3f) << markup << " run " << i;
        EXPECT_NEAR(runs[i].style.color.g, color.g, 1e-3f) << markup << " run " << i;
        EXPECT_NEAR(runs[i].style.color.b, color.b, 1e-3f) << markup << " run " << i;
        EXPECT_NEAR(runs[i].style.color.a, color.a, 1e-3f) << markup << " run " << i;
    }
}
}  // namespace

TEST(RichTextTest, TagsBecomeStyledRuns) {
    ExpectRuns("plain", {{"plain"}});
    ExpectRuns("Get <b>50</b> gold", {{"Get "}, {"50", 40, true}, {" gold"}});
    ExpectRuns("<size=60>Big</size> small", {{"Big", 60}, {" small"}});
    ExpectRuns("<color=#FF8800>x</color>", {{"x", 40, false, 0xff8800}});
    // Eight digits carry alpha last: 0x80 is 128, and 128 / 255 is about 0.5.
    ExpectRuns("<color=#11223380>x</color>", {{"x", 40, false, 0x112233, 0x80 / 255.f}});
    ExpectRuns("<color=red>R</color><color=\"lime\">L</color>", {{"R", 40, false, 0xff0000}, {"L", 40, false, 0x00ff00}});
    ExpectRuns("<COLOR=#abc>short</COLOR>", {{"short", 40, false, 0xaabbcc}});
}

TEST(RichTextTest, TagsNestAndCloseTheInnermostOfTheirKind) {
    ExpectRuns("<b>a<size=20>b<color=#00ff00>c</color>d</size>e</b>f",
               {{"a", 40, true}, {"b", 20, true}, {"c", 20, true, 0x00ff00}, {"d", 20, true}, {"e", 40, true}, {"f"}});
    // Closing the inner size returns to 10, not to the base 40.
    ExpectRuns("<size=10>a<size=20>b</size>c</size>", {{"a", 10}, {"b", 20}, {"c", 10}});
    // A tag left open lasts to the end.
    ExpectRuns("x<b>y", {{"x"}, {"y", 40, true}});
}

TEST(RichTextTest, BadTagsStayAsText) {
    ExpectRuns("<foo>bar</foo>", {{"<foo>bar</foo>"}});
    ExpectRuns("a </b> b", {{"a </b> b"}});
    ExpectRuns("<size=abc>x</size>", {{"<size=abc>x</size>"}});
    ExpectRuns("<size=-5>x", {{"<size=-5>x"}});
    ExpectRuns("<color=#12>x</color>", {{"<color=#12>x</color>"}});
    ExpectRuns("<color=notacolour>x", {{"<color=notacolour>x"}});
    ExpectRuns("1 < 2 and 3 > 2", {{"1 < 2 and 3 > 2"}});
    ExpectRuns("<b", {{"<b"}});
    ExpectRuns("<<b>x</b>", {{"<"}, {"x", 40, true}});
    ExpectRuns("<b=1>x", {{"<b=1>x"}});
    EXPECT_EQ(RichText::Strip("<b>Reach</b> <size=50>10</size> <oops>"), "Reach 10 <oops>");
}
