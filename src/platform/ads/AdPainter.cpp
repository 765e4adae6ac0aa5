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

const Glyph* Find(char character) {
    char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
    for (const Glyph& glyph : kGlyphs) {
        if (glyph.character == upper) return &glyph;
    }
    return nullptr;
}

constexpr float kAdvance = 6;  // dots per character, one of them spacing

}  // namespace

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
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    renderer_.DrawTriangles(nullptr, vertices, indices);
}

void AdPainter::Frame(const PixelRect& rect, float thickness, engine::Color color) {
    Fill({rect.x, rect.y, rect.width, thickness}, color);
    Fill({rect.x, rect.y + rect.height - thickness, rect.width, thickness}, color);
    Fill({rect.x, rect.y, thickness, rect.height}, color);
    Fill({rect.x + rect.width - thickness, rect.y, thickness, rect.height}, color);
}

void AdPainter::Text(std::string_view text, float x, float y, float scale, engine::Color color) {
    if (!renderer_.rasterizes()) return;  // a line of dots nobody would see
    // One batch for the whole line: a quad per lit dot.
    std::vector<engine::Vertex> vertices;
    std::vector<int> indices;
    float penX = x;
    for (char character : text) {
        if (const Glyph* glyph = Find(character)) {
            for (int row = 0; row < 7; ++row) {
                for (int column = 0; column < 5; ++column) {
                    if (glyph->rows[row][column] != '#') continue;
                    float left = (penX + column * scale) * scaleX_;
                    float top = (y + row * scale) * scaleY_;
                    // A hair wider than a dot, so neighbouring dots join without seams.
                    float right = left + scale * scaleX_ + 0.4f;
                    float bottom = top + scale * scaleY_ + 0.4f;
                    int base = static_cast<int>(vertices.size());
                    vertices.push_back({{left, top}, color, {0, 0}});
                    vertices.push_back({{right, top}, color, {1, 0}});
                    vertices.push_back({{right, bottom}, color, {1, 1}});
                    vertices.push_back({{left, bottom}, color, {0, 1}});
                    for (int corner : {0, 1, 2, 0, 2, 3}) indices.push_back(base + corner);
                }
            }
        }
        penX += kAdvance * scale;
    }
    if (!indices.empty()) renderer_.DrawTriangles(nullptr, vertices, indices);
}

void AdPainter::TextCentered(std::string_view text, const PixelRect& box, float scale, engine::Color color) {
    float x = box.x + (box.width - TextWidth(text, scale)) * 0.5f;
    float y = box.y + (box.height - TextHeight(scale)) * 0.5f;
    Text(text, x, y, scale, color);
}

float AdPainter::TextWidth(std::string_view text, float scale) {
    if (text.empty()) return 0;
    return (kAdvance * static_cast<float>(text.size()) - 1) * scale;
}

bool AdPainter::PressedAt(engine::Vec2& where) {
    // The ad covers the game, so it reads the pointer the held game does not see.
    const engine::Input& input = engine::World::Current().input();
    if (!input.pressedThisFrame()) return false;
    engine::Vec2 screen = input.position();
    where = {screen.x, engine::Screen::height() - screen.y};
    return true;
}

}  // namespace platform
