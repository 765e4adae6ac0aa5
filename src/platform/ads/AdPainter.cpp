/*
 * Draws flat rectangles and dot-matrix text through the renderer, and reports where the pointer
 * was pressed. Callers work in screen pixels from the top-left; the scales set in the constructor
 * turn these into renderer output pixels just before vertices are made. Text looks up each
 * character in the glyph table and gathers the whole line into one draw call. Opaque text uses
 * glyph shapes merged into larger blocks, worked out once for the whole table, while translucent
 * text goes dot by dot.
 */
#include "platform/ads/AdPainter.h"

#include <array>
#include <cctype>
#include <vector>

#include "engine/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/World.h"

namespace platform {

namespace {

// Each row must hold at least five characters, because the drawing loops read columns 0 to 4
// without checking the length.
struct Glyph {
    char character;
    std::array<const char*, 7> rows;
};

// 5x7 dots per character, '#' lit.
const Glyph kGlyphs[] = {
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
    {'C', {" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "}},
    {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
    {'G', {" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"}},
    {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'I', {" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'J', {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "}},
    {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
    {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
    {'N', {"#   #", "#   #", "##  #", "# # #", "#  ##", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "# # #", " # # "}},
    {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
    {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'3', {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "}},
    {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
    {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
    {'6', {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "}},
    {'7', {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}},
    {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
    {'9', {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "}},
    {'.', {"     ", "     ", "     ", "     ", "     ", " ##  ", " ##  "}},
    {',', {"     ", "     ", "     ", "     ", " ##  ", "  #  ", " #   "}},
    {':', {"     ", " ##  ", " ##  ", "     ", " ##  ", " ##  ", "     "}},
    {'!', {"  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "     ", "  #  "}},
    {'?', {" ### ", "#   #", "    #", "   # ", "  #  ", "     ", "  #  "}},
    {'-', {"     ", "     ", "     ", "#####", "     ", "     ", "     "}},
    {'+', {"     ", "  #  ", "  #  ", "#####", "  #  ", "  #  ", "     "}},
    {'$', {"  #  ", " ####", "# #  ", " ### ", "  # #", "#### ", "  #  "}},
    {'/', {"     ", "    #", "   # ", "  #  ", " #   ", "#    ", "     "}},
    {'*', {"     ", "# # #", " ### ", "#####", " ### ", "# # #", "     "}},
};

// Folds lower case to upper case before a linear search, so 'a' finds the glyph of 'A'. The cast
// to unsigned char is needed because toupper is undefined for negative values other than EOF.
// Returns null for a character with no glyph.
const Glyph* Find(char character) {
    char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
    for (const Glyph& glyph : kGlyphs) {
        if (glyph.character == upper) return &glyph;
    }
    return nullptr;
}

constexpr float kAdvance = 6;  // dots per character, one of them spacing

// A block of lit dots, columns c0..c1 and rows r0..r1 (inclusive).
struct DotBlock {
    int c0, r0, c1, r1;
};

// A glyph's lit dots as few blocks: runs along each row, then runs of the same columns in the rows
// below joined into one.
std::vector<DotBlock> Blocks(const Glyph& glyph) {
    // For 'T', the top bar covers columns 0 to 4 and the stem column 2 only, so the bar closes
    // after row 0 and the stem in rows 1 to 6 becomes one block: two blocks for eleven dots.
    std::vector<DotBlock> blocks;
    std::vector<DotBlock> open;  // blocks that may still grow down
    for (int row = 0; row < 7; ++row) {
        std::vector<DotBlock> next;
        for (int column = 0; column < 5;) {
            if (glyph.rows[row][column] != '#') {
                ++column;
                continue;
            }
            // The end is inclusive: a row of "## ##" gives the runs 0..1 and 3..4.
            int end = column;
            while (end + 1 < 5 && glyph.rows[row][end + 1] == '#') ++end;
            DotBlock block{column, row, end, row};
            // A run extends a block from the row above only if both edges match. It takes over
            // that block's top row, and the old entry is removed so that the shape isn't also
            // emitted in its shorter form. The loop must stop after the erase, which invalidates
            // the iterator.
            for (auto it = open.begin(); it != open.end(); ++it) {
                if (it->c0 == column && it->c1 == end) {
                    block.r0 = it->r0;
                    open.erase(it);
                    break;
                }
            }
            next.push_back(block);
            column = end + 1;
        }
        // Whatever is still open here found no matching run in this row, so it can't grow any
        // further and is finished.
        blocks.insert(blocks.end(), open.begin(), open.end());
        open = std::move(next);
    }
    // Blocks that reach the bottom row have no later row to close them, so they are added here.
    blocks.insert(blocks.end(), open.begin(), open.end());
    return blocks;
}

// The glyph must be an element of kGlyphs itself, not a copy, since its index comes from its
// address. The block lists are built in table order on the first call, so that index fits both.
const std::vector<DotBlock>& BlocksOf(const Glyph& glyph) {
    static const std::vector<std::vector<DotBlock>> all = [] {
        std::vector<std::vector<DotBlock>> made;
        for (const Glyph& each : kGlyphs) made.push_back(Blocks(each));
        return made;
    }();
    return all[static_cast<std::size_t>(&glyph - kGlyphs)];
}

}  // namespace

// An output 540 wide for a screen 1080 wide gives a scale of 0.5. A screen size of zero leaves the
// scale at 1 and avoids a division by zero. The renderer is kept by reference and must outlive the
// painter.
AdPainter::AdPainter(engine::Renderer& renderer) : renderer_(renderer) {
    if (engine::Screen::width() > 0) scaleX_ = renderer.width() / static_cast<float>(engine::Screen::width());
    if (engine::Screen::height() > 0) scaleY_ = renderer.height() / static_cast<float>(engine::Screen::height());
}

void AdPainter::Fill(const PixelRect& rect, engine::Color color) {
    float left = rect.x * scaleX_, top = rect.y * scaleY_;
    float right = (rect.x + rect.width) * scaleX_, bottom = (rect.y + rect.height) * scaleY_;
    engine::Vertex vertices[4] = {
        {{left, top}, color, {0, 0}},
        {{right, top}, color, {1, 0}},
        {{right, bottom}, color, {1, 1}},
        {{left, bottom}, color, {0, 1}},
    };
    // Two triangles share the diagonal from the top-left to the bottom-right corner.
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    renderer_.DrawTriangles(nullptr, vertices, indices);
}

// The four bars lie inside the rectangle, so a frame never reaches past its outer edge while the
// thickness fits within it.
void AdPainter::Frame(const PixelRect& rect, float thickness, engine::Color color) {
    Fill({rect.x, rect.y, rect.width, thickness}, color);
    Fill({rect.x, rect.y + rect.height - thickness, rect.width, thickness}, color);
    Fill({rect.x, rect.y, thickness, rect.height}, color);
    Fill({rect.x + rect.width - thickness, rect.y, thickness, rect.height}, color);
}

void AdPainter::Text(std::string_view text, float x, float y, float scale, engine::Color color) {
    if (!renderer_.rasterizes()) return;  // a line of dots nobody would see
    // One batch for the whole line: a quad per lit dot, each a hair wider than a dot so that
    // neighbours join without seams. Opaque dots that overlap paint what one quad over them all
    // paints, so an opaque line takes a quad per block of dots instead.
    static thread_local std::vector<engine::Vertex> vertices;  // reused: no allocation per line
    static thread_local std::vector<int> indices;
    vertices.clear();
    indices.clear();
    auto quad = [&](float left, float top, float right, float bottom) {
        // Taken before the corners are added, so the indices point at this quad within the shared
        // batch: the third quad has base 8 and uses 8, 9, 10, 8, 10, 11.
        int base = static_cast<int>(vertices.size());
        vertices.push_back({{left, top}, color, {0, 0}});
        vertices.push_back({{right, top}, color, {1, 0}});
        vertices.push_back({{right, bottom}, color, {1, 1}});
        vertices.push_back({{left, bottom}, color, {0, 1}});
        for (int corner : {0, 1, 2, 0, 2, 3}) indices.push_back(base + corner);
    };
    // The dot's edges, worked out the same way for a lone dot and a block's corner dots.
    auto dotLeft = [&](float penX, int column) { return (penX + column * scale) * scaleX_; };
    auto dotTop = [&](int row) { return (y + row * scale) * scaleY_; };
    // The extra 0.4 is added after scaling, so the overlap stays 0.4 output pixels at every text
    // size. At scale 4 and scaleX_ 1, the first dot ends at 4.4 while the next begins at 4.
    auto dotRight = [&](float penX, int column) { return dotLeft(penX, column) + scale * scaleX_ + 0.4f; };
    auto dotBottom = [&](int row) { return dotTop(row) + scale * scaleY_ + 0.4f; };
    // Below full alpha the overlapping strips blend twice, which a single quad per block would not
    // reproduce, so those lines keep one quad per dot.
    const bool opaque = color.a >= 1;
    float penX = x;
    for (char character : text) {
        if (const Glyph* glyph = Find(character)) {
            if (opaque) {
                for (const DotBlock& b : BlocksOf(*glyph))
                    quad(dotLeft(penX, b.c0), dotTop(b.r0), dotRight(penX, b.c1), dotBottom(b.r1));
            } else {
                for (int row = 0; row < 7; ++row) {
                    for (int column = 0; column < 5; ++column) {
                        if (glyph->rows[row][column] == '#')
                            quad(dotLeft(penX, column), dotTop(row), dotRight(penX, column), dotBottom(row));
                    }
                }
            }
        }
        // The pen also moves for characters without a glyph, which keeps them as blanks and keeps
        // the line in step with TextWidth. It moves once per byte, so a multi-byte UTF-8 character
        // leaves several blanks.
        penX += kAdvance * scale;
    }
    if (!indices.empty()) renderer_.DrawTriangles(nullptr, vertices, indices);
}

// Four characters at scale 2 are 46 wide, so in a box 200 wide the text starts 77 from the left
// edge. Text larger than the box gets a negative offset and sticks out equally on both sides.
void AdPainter::TextCentered(std::string_view text, const PixelRect& box, float scale, engine::Color color) {
    float x = box.x + (box.width - TextWidth(text, scale)) * 0.5f;
    float y = box.y + (box.height - TextHeight(scale)) * 0.5f;
    Text(text, x, y, scale, color);
}

// The spacing after the last character is not counted: four characters at scale 2 give (6 * 4 - 1)
// * 2 = 46. Without the early return, an empty text would get a negative width.
float AdPainter::TextWidth(std::string_view text, float scale) {
    if (text.empty()) return 0;
    return (kAdvance * static_cast<float>(text.size()) - 1) * scale;
}

// The output is written only when the result is true; otherwise the caller's value stays as it
// was.
bool AdPainter::PressedAt(engine::Vec2& where) {
    // The ad covers the game, so it reads the pointer the held game does not see.
    const engine::Input& input = engine::World::Current().input();
    if (!input.pressedThisFrame()) return false;
    // The input position counts up from the bottom, so y is flipped: on a screen 1920 high, 1900
    // becomes 20.
    engine::Vec2 screen = input.position();
    where = {screen.x, engine::Screen::height() - screen.y};
    return true;
}

}  // namespace platform
