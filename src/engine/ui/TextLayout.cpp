/*
 * Breaks styled runs into lines and positions their segments in pixels. Split cuts the runs into
 * words, spaces and newlines, Build measures them, and Builder gathers them into lines, wrapping
 * between words or, for a word wider than a line, between characters. Build then walks the
 * finished lines, merges neighbours of one style and sets their offsets and heights. Measuring and
 * metrics both go through Face, so they use the same rounded font size.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/FontLibrary.h"

namespace engine::ui {

namespace {
enum class PieceKind { Word, Space, Newline };

// A stretch of one kind and one style. Its width stays 0 until Build measures it, which must
// happen before Builder sees it.
struct Piece {
    std::string text;
    TextStyle style;
    PieceKind kind;
    float width = 0;
};

int PixelSize(const TextStyle& style, float pixelsPerUnit) {
    return std::max(1, static_cast<int>(std::lround(style.size * pixelsPerUnit)));
}

FontFace Face(const TextStyle& style, const TextLayoutSettings& settings) {
    return FontLibrary::Find(settings.font, PixelSize(style, settings.pixelsPerUnit), style.bold, style.italic);
}

float Measure(const std::string& text, const TextStyle& style, const TextLayoutSettings& settings) {
    return static_cast<float>(FontLibrary::MeasureWidth(Face(style, settings), text));
}

// "ab  c" gives the word "ab", one piece of two spaces and the word "c". Going byte by byte keeps
// UTF-8 intact, since no byte of a multi-byte character equals a space or newline.
std::vector<Piece> Split(const std::vector<TextRun>& runs) {
    std::vector<Piece> pieces;
    for (const TextRun& run : runs) {
        for (char c : run.text) {
            PieceKind kind = c == '\n' ? PieceKind::Newline : c == ' ' ? PieceKind::Space : PieceKind::Word;
            // Dropping carriage returns makes "\r\n" a single break.
            if (c == '\r') continue;
            // Newlines never merge, so two in a row leave an empty line between them.
            bool extend = !pieces.empty() && pieces.back().kind == kind && kind != PieceKind::Newline &&
                          pieces.back().style == run.style;
            if (extend) pieces.back().text += c;
            else pieces.push_back({kind == PieceKind::Newline ? std::string() : std::string(1, c), run.style, kind});
        }
    }
    return pieces;
}

// Reads the length from the lead byte: 0xC3 gives 2. An unexpected byte counts as 1 and the result
// is cut at the string's end, so for a valid index callers always advance without overrunning.
std::size_t CodePointLength(const std::string& s, std::size_t at) {
    unsigned char c = static_cast<unsigned char>(s[at]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 1;
    return std::min(n, s.size() - at);
}

// Here lines and widths grow together, one width per line, and start with one empty line so that
// line() always has something to return.
struct Builder {
    const TextLayoutSettings& settings;
    std::vector<std::vector<Piece>> lines{{}};
    std::vector<float> widths{0};

    std::vector<Piece>& line() { return lines.back(); }
    void NewLine() {
        // Spaces at a wrapped line's end take no room.
        while (!line().empty() && line().back().kind == PieceKind::Space) {
            widths.back() -= line().back().width;
            line().pop_back();
        }
        lines.emplace_back();
        widths.push_back(0);
    }
    void Add(Piece piece) {
        widths.back() += piece.width;
        line().push_back(std::move(piece));
    }
    // Without wrapping everything fits. The half pixel allows for rounding: at a maximum of 300, a
    // total of 300.4 still fits.
    bool Fits(float width) const { return !settings.wrap || widths.back() + width <= settings.maxWidth + 0.5f; }

    // A word (possibly several styles) too wide for an empty line is broken between characters.
    void AddBroken(std::vector<Piece> word) {
        for (Piece& piece : word) {
            std::string rest = piece.text;
            while (!rest.empty()) {
                std::size_t take = 0;
                float takenWidth = 0;
                // Measures the whole prefix each time instead of adding up characters, since glyph
                // widths can depend on their neighbours.
                for (std::size_t next = CodePointLength(rest, 0);; next += CodePointLength(rest, next)) {
                    float w = Measure(rest.substr(0, next), piece.style, settings);
                    if (!Fits(w)) break;
                    take = next;
                    takenWidth = w;
                    if (next >= rest.size()) break;
                }
                // Not even one character fits. On a line with content, start a new one and retry;
                // on an empty line, take one anyway, or the loop would never end.
                if (take == 0) {
                    if (!line().empty()) {
                        NewLine();
                        continue;
                    }
                    take = CodePointLength(rest, 0);
                    takenWidth = Measure(rest.substr(0, take), piece.style, settings);
                }
                Add({rest.substr(0, take), piece.style, PieceKind::Word, takenWidth});
                rest.erase(0, take);
                // No break follows the last part, so the word's next style carries on along the
                // same line.
                if (!rest.empty()) NewLine();
            }
        }
    }

    // Takes all of a word's styles together, so a colour change inside it is no place to wrap.
    // With 250 of 300 pixels used, an 80 wide word moves down whole, while a 350 wide one is then
    // broken.
    void AddWord(std::vector<Piece> word) {
        float width = 0;
        for (auto& piece : word) width += piece.width;
        if (!Fits(width) && !line().empty()) NewLine();
        if (!Fits(width)) {
            AddBroken(std::move(word));
            return;
        }
        for (auto& piece : word) Add(std::move(piece));
    }
};
}  // namespace

TextLayout TextLayout::Build(const std::vector<TextRun>& runs, const TextLayoutSettings& settings) {
    std::vector<Piece> pieces = Split(runs);
    for (Piece& piece : pieces) piece.width = Measure(piece.text, piece.style, settings);

    Builder builder{settings};
    std::vector<Piece> word;
    // Words are held back until a space, a newline or the end of the text shows that they are
    // complete.
    auto flushWord = [&] {
        if (!word.empty()) builder.AddWord(std::move(word));
        word.clear();
    };
    for (Piece& piece : pieces) {
        if (piece.kind == PieceKind::Word) {
            word.push_back(std::move(piece));
            continue;
        }
        flushWord();
        if (piece.kind == PieceKind::Newline) {
            // An explicit break bypasses NewLine, so spaces before it keep their width.
            builder.lines.emplace_back();
            builder.widths.push_back(0);
        } else {
            builder.Add(std::move(piece));
        }
    }
    flushWord();

    // The base style sizes empty lines.
    TextStyle baseStyle = runs.empty() ? TextStyle{} : runs.front().style;
    TextLayout layout;
    float top = 0;
    for (std::size_t i = 0; i < builder.lines.size(); ++i) {
        auto& pieces = builder.lines[i];
        TextLine line;
        line.top = top;
        // Seeds the maxima from the first piece, or from the base style so that an empty line
        // still has height.
        FontMetrics tallest = FontLibrary::Metrics(Face(pieces.empty() ? baseStyle : pieces.front().style, settings));
        for (const Piece& piece : pieces) {
            FontMetrics m = FontLibrary::Metrics(Face(piece.style, settings));
            tallest.ascent = std::max(tallest.ascent, m.ascent);
            tallest.lineSkip = std::max(tallest.lineSkip, m.lineSkip);
        }
        // Merge neighbours of one style into one segment: one texture each.
        float x = 0;
        for (std::size_t p = 0; p < pieces.size(); ++p) {
            std::string text = pieces[p].text;
            while (p + 1 < pieces.size() && pieces[p + 1].style == pieces[p].style) text += pieces[++p].text;
            const TextStyle& style = pieces[p].style;
            FontMetrics m = FontLibrary::Metrics(Face(style, settings));
            // The vertical offset puts all styles on one baseline: with ascents of 30 and 20, the
            // smaller text starts 10 pixels lower. The width is measured again because merged text
            // can differ from the sum of its pieces.
            TextSegment segment{text, style, PixelSize(style, settings.pixelsPerUnit), x,
                                top + static_cast<float>(tallest.ascent - m.ascent), Measure(text, style, settings),
                                static_cast<float>(m.lineSkip)};
            x += segment.width;
            line.segments.push_back(std::move(segment));
        }
        line.width = x;
        line.height = static_cast<float>(tallest.lineSkip);
        layout.width = std::max(layout.width, line.width);
        // Spacing counts between lines but not after the last: two lines of 40 at spacing 1.5 have
        // tops at 0 and 60 and a total height of 100.
        layout.height = top + line.height;
        top += line.height * settings.lineSpacing;
        layout.lines.push_back(std::move(line));
    }
    return layout;
}

}  // namespace engine::ui
