#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine::ui {

// The style of a run of text. Size is in canvas units.
struct TextStyle {
    float size = 40;
    bool bold = false;
    bool italic = false;
    Color color = Color::White();
    bool customColor = false;  // set by a colour tag; otherwise the label's own colour applies
    bool operator==(const TextStyle&) const = default;
};

// A piece of text in one style.
struct TextRun {
    std::string text;
    TextStyle style;
    bool operator==(const TextRun&) const = default;
};

// Parses the markup texts use: <b>, <i>, <size=N>, <color=#RRGGBB>, <color=#RRGGBBAA> and named
// colours (<color=red>), each closed by its </tag>; tags nest. Anything that is not a well-formed
// known tag, and a closing tag with nothing open, is kept as text. A tag left open lasts to the end.
class RichText {
public:
    static std::vector<TextRun> Parse(std::string_view markup, const TextStyle& base);
    // The text without its markup.
    static std::string Strip(std::string_view markup);
    // #RGB, #RRGGBB, #RRGGBBAA or a colour name.
    static std::optional<Color> ParseColor(std::string_view value);
};

}  // namespace engine::ui
