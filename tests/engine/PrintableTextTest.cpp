/*
 * Runs a table of raw and expected strings through engine::PrintableText::Escape. One
 * parameterized body checks each pair twice: the raw text must give the printed form, and the
 * printed form must pass through unchanged. Plain ASCII and ordinary valid UTF-8 stay as they are,
 * while control characters, malformed bytes and some code points become backslash escapes.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/PrintableText.h"

namespace {

struct EscapeCase {
    std::string raw;
    std::string printed;
};

class PrintableTextTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(PrintableTextTest, EscapesWhatCouldForgeALineOrDriveTheTerminal) {
    const EscapeCase& c = GetParam();
    EXPECT_EQ(engine::PrintableText::Escape(c.raw), c.printed);
    // This holds only because a backslash itself is left alone, so a real newline and the two
    // characters \n print alike.
    EXPECT_EQ(engine::PrintableText::Escape(c.printed), c.printed) << "escaping twice changed it again";
}

// The NUL case passes its length of 8, since a string built from the bare literal would end at the
// NUL.
INSTANTIATE_TEST_SUITE_P(
    Table, PrintableTextTest,
    ::testing::Values(EscapeCase{"GET /probe 200", "GET /probe 200"},
                      EscapeCase{"a\nservices: forged", "a\\nservices: forged"},
                      EscapeCase{"\r\t", "\\r\\t"},
                      EscapeCase{"\x1b[31mred", "\\x1b[31mred"},
                      EscapeCase{std::string("nul\0byte", 8), "nul\\x00byte"},
                      EscapeCase{"del\x7f", "del\\x7f"},
                      EscapeCase{"Tama\xc3\xa9 \xe7\x8c\xab \xf0\x9f\x90\xb1", "Tama\xc3\xa9 \xe7\x8c\xab \xf0\x9f\x90\xb1"},
                      EscapeCase{"bad\xff\xfe", "bad\\xff\\xfe"},
                      EscapeCase{"cut\xe7\x8c", "cut\\xe7\\x8c"},
                      EscapeCase{"overlong\xc0\xaf", "overlong\\xc0\\xaf"},
                      EscapeCase{"surrogate\xed\xa0\x80", "surrogate\\xed\\xa0\\x80"},
                      EscapeCase{"c1\xc2\x9b", "c1\\u009b"},
                      EscapeCase{"flip\xe2\x80\xaetxt.exe", "flip\\u202etxt.exe"},
                      EscapeCase{"", ""}));

}  // namespace
