/*
 * Turns marked-up text into runs of uniformly styled text. Parse scans the string once, collecting
 * plain characters in a pending buffer and keeping a stack of open tags. Each accepted tag first
 * closes off the pending text in the old style, then changes the stack and rebuilds the style from
 * it. ReadTag decides whether the characters between two angle brackets are a tag at all, and a
 * refusal sends them back into the text unchanged. ParseColor serves the colour tags, and Strip
 * reuses Parse and keeps only the text.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace engine::ui {

namespace {
struct NamedColor {
    const char* name;
    unsigned rgb;
};
constexpr NamedColor kNamedColors[] = {
    {"aqua", 0x00ffff},     {"black", 0x000000},  {"blue", 0x0000ff},   {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},     {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff}, {"green", 0x008000},
    {"grey", 0x808080},     {"gray", 0x808080},   {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff},  {"maroon", 0x800000}, {"navy", 0x000080},   {"olive", 0x808000},
    {"orange", 0xffa500},   {"purple", 0x800080}, {"red", 0xff0000},    {"silver", 0xc0c0c0},
    {"teal", 0x008080},     {"white", 0xffffff},  {"yellow", 0xffff00},
};

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which
// bytes above 127 would be where char is signed.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Removes one pair of matching quotes. The size test keeps a lone quote, which is both first and
// last character, from counting as a pair.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

enum class Kind { Bold, Italic, Size, Color };

struct Tag {
    Kind kind;
    bool closing = false;
    float size = 0;
    Color color;
};

// A well-formed known tag between '<' and '>' (exclusive), or nothing.
std::optional<Tag> ReadTag(std::string_view inside) {
    Tag tag{};
    if (!inside.empty() && inside.front() == '/') {
        tag.closing = true;
        inside.remove_prefix(1);
    }
    std::string_view name = inside, value;
    if (auto eq = inside.find('='); eq != std::string_view::npos) {
        name = inside.substr(0, eq);
        value = Unquote(inside.substr(eq + 1));
    }
    std::string key = Lower(name);
    // Asked separately from the value, since "b=" and "b" both leave the value empty, yet only the
    // second is a tag.
    bool hasValue = inside.find('=') != std::string_view::npos;
    if (key == "b" || key == "i") {
        if (hasValue) return std::nullopt;
        tag.kind = key == "b" ? Kind::Bold : Kind::Italic;
        return tag;
    }
    if (key == "size") {
        tag.kind = Kind::Size;
        // A closing tag carries only its kind, so "/size" is accepted and "/size=20" is not.
        if (tag.closing) return hasValue ? std::nullopt : std::optional<Tag>(tag);
        float size = 0;
        auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
        // The whole value must be a number, so "20px" is refused. Writing the test as !(size > 0)
        // also refuses NaN, for which every ordered comparison is false.
        if (error != std::errc() || end != value.data() + value.size() || !(size > 0) || size > 1000) return std::nullopt;
        tag.size = size;
        return tag;
    }
    if (key == "color" || key == "colour") {
        tag.kind = Kind::Color;
        if (tag.closing) return hasValue ? std::nullopt : std::optional<Tag>(tag);
        auto color = RichText::ParseColor(value);
        if (!color) return std::nullopt;
        tag.color = *color;
        return tag;
    }
    return std::nullopt;
}

// Succeeds only when every character is a hex digit and the number fits in an unsigned. Empty
// input fails, and so does a "0x" prefix, because from_chars stops at the x.
std::optional<unsigned> Hex(std::string_view digits) {
    unsigned value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}
}  // namespace

std::optional<Color> RichText::ParseColor(std::string_view value) {
    if (value.empty()) return std::nullopt;
    if (value.front() == '#') {
        std::string_view digits = value.substr(1);
        auto number = Hex(digits);
        if (!number) return std::nullopt;
        unsigned v = *number;
        switch (digits.size()) {
        // One hex digit per channel, scaled by 15: #f80 gives 15/15, 8/15 and 0/15, so about 1,
        // 0.53 and 0.
        case 3: return Color{((v >> 8) & 0xf) / 15.f, ((v >> 4) & 0xf) / 15.f, (v & 0xf) / 15.f, 1};
        case 6: return Color::Hex(v);
        // The low byte is alpha and the rest is the colour: #ff000080 splits into ff0000 and
        // 128/255, about 0.5.
        case 8: return Color::Hex(v >> 8, (v & 0xff) / 255.f);
        default: return std::nullopt;
        }
    }
    std::string name = Lower(value);
    for (const auto& named : kNamedColors) {
        if (name == named.name) return Color::Hex(named.rgb);
    }
    return std::nullopt;
}

std::vector<TextRun> RichText::Parse(std::string_view markup, const TextStyle& base) {
    std::vector<TextRun> runs;
    std::vector<Tag> open;  // innermost last
    TextStyle style = base;
    std::string pending;

    // Rebuilds the style from the base instead of undoing one tag, so closing a tag brings back
    // whatever the remaining ones say. Later entries overwrite earlier ones: after
    // <size=20><size=30>a</size>, the text that follows has size 20 again.
    auto restyle = [&] {
        style = base;
        for (const Tag& tag : open) {
            if (tag.kind == Kind::Bold) style.bold = true;
            if (tag.kind == Kind::Italic) style.italic = true;
            if (tag.kind == Kind::Size) style.size = tag.size;
            if (tag.kind == Kind::Color) {
                style.color = tag.color;
                style.customColor = true;
            }
        }
    };
    // Must run before the style changes, because the pending text belongs to the old one. Text
    // whose style equals that of the last run joins it, so "a<b></b>c" yields a single run "ac".
    auto flush = [&] {
        if (pending.empty()) return;
        if (!runs.empty() && runs.back().style == style) runs.back().text += pending;
        else runs.push_back({pending, style});
        pending.clear();
    };

    std::size_t i = 0;
    while (i < markup.size()) {
        if (markup[i] == '<') {
            std::size_t close = markup.find('>', i + 1);
            std::size_t nextOpen = markup.find('<', i + 1);
            // A '<' starts a tag only if its '>' comes before any other '<'. In "1 < 2 <b>x" the
            // first '<' therefore stays text and the bold tag is still found.
            if (close != std::string_view::npos && (nextOpen == std::string_view::npos || close < nextOpen)) {
                auto tag = ReadTag(markup.substr(i + 1, close - i - 1));
                if (tag && tag->closing) {
                    // Close the innermost open tag of that kind; with none open it is plain text.
                    auto match = std::find_if(open.rbegin(), open.rend(), [&](const Tag& t) { return t.kind == tag->kind; });
                    if (match == open.rend()) tag.reset();
                    else {
                        flush();
                        // A reverse iterator's base() is one element further on, so stepping once
                        // before converting lands on the matched tag itself. Only that tag goes:
                        // in "<b><i>x</b>y" the y stays italic.
                        open.erase(std::next(match).base());
                        restyle();
                    }
                } else if (tag) {
                    flush();
                    open.push_back(*tag);
                    restyle();
                }
                if (tag) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // Also reached by a '<' that began no accepted tag. Only that one character is added, and
        // the scan goes on right behind it.
        pending += markup[i];
        ++i;
    }
    flush();
    return runs;
}

std::string RichText::Strip(std::string_view markup) {
    std::string out;
    for (const TextRun& run : Parse(markup, {})) out += run.text;
    return out;
}

}  // namespace engine::ui
